/*
 * Sums debit and credit amounts either row by row over a loaded data set (sumRows) or with SELECT
 * SUM statements on a table (sqlSum), and writes balances as Turkish number text. Both paths turn
 * every value into a double through amountOf. Numbers stored as text in the Turkish format
 * therefore sum like real numbers, and any other text throws. The public services differ only in
 * which sums they subtract and how they write the result.
 */
#include "DataSetTotals.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/TurkishText.h"

#include <QSqlQuery>
#include <cmath>

namespace {

// Numeric and bool values convert directly, true counting as 1. Other types, such as text, are
// trimmed and read with TurkishText::parseNumber, so "1.234,50" gives 1234.5. An empty text gives
// 0, and an unreadable one throws an EException naming the text and the field.
double amountOf(const QVariant &v, const QString &field)
{
    if (v.isNull())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        break;
    }
    const QString text = v.toString().trimmed();
    double d = 0;
    if (text.isEmpty())
        return 0;
    if (!TurkishText::parseNumber(text, &d))
        throw EException(QStringLiteral("'%1' %2 alanı için geçerli bir sayı değil").arg(text, field));
    return d;
}

// Walks every row of the data set (opened when closed, closed again after) and adds up the
// columns; the current row is not moved, so nothing attached to the data set scrolls.
struct Sums
{
    double debit = 0;
    double debitNotA = 0; // over the rows whose DEPTTUR is not "A"
    double credit = 0;
};

Sums sumRows(TDDSet &ds, const QString &debitField, const QString &creditField)
{
    const bool wasClosed = !ds.isActive();
    if (wasClosed)
        ds.open();
    Sums s;
    try {
        const TField *debit = debitField.isEmpty() ? nullptr : ds.fieldByName(debitField);
        const TField *credit = creditField.isEmpty() ? nullptr : ds.fieldByName(creditField);
        const TField *side = ds.findField(QStringLiteral("DEPTTUR"));
        for (int row = 0; row < ds.recordCount(); ++row) {
            if (debit) {
                const double d = amountOf(ds.rowValue(row, debit->index()), debit->fieldName);
                s.debit += d;
                // The trimmed text is compared case-sensitively: a DEPTTUR of " A " is left out of
                // debitNotA, while "a" is counted.
                if (!side
                    || ds.rowValue(row, side->index()).toString().trimmed()
                        != QLatin1String("A"))
                    s.debitNotA += d;
            }
            if (credit)
                s.credit += amountOf(ds.rowValue(row, credit->index()), credit->fieldName);
        }
    } catch (...) {
        if (wasClosed)
            ds.close();
        throw;
    }
    if (wasClosed)
        ds.close();
    return s;
}

double sqlSum(TMorvaniDB &db, const QString &table, const QString &field,
              const QString &condition)
{
    // An empty column name sends nothing to the database.
    if (field.trimmed().isEmpty())
        return 0;
    QSqlQuery q = db.query();
    const QString sql = QStringLiteral("SELECT SUM(") + field + QStringLiteral(") AS TUTAR FROM ")
        + table + QLatin1Char(' ') + condition;
    if (!db.exec(q, sql))
        throw EException(db.lastError().text());
    // SUM over no rows gives NULL, which amountOf turns into 0; a text result is read in the
    // Turkish format.
    return q.next() ? amountOf(q.value(0), field) : 0;
}

} // namespace

namespace DataSetTotals {

bool isZeroAt(double amount, int decimals)
{
    // Half a unit of the last decimal: with 2 decimals anything under 0.005 in magnitude is zero,
    // so 0.004 is zero and 0.005 is not. Negative decimals count as 0, giving a limit of 0.5.
    return std::fabs(amount) < 0.5 * std::pow(10.0, -std::max(decimals, 0));
}

QString numberText(double value, int decimals)
{
    return TurkishText::formatNumber(value, decimals);
}

QString currencyText(double value, int decimals)
{
    return numberText(value, decimals) + QStringLiteral(" TL");
}

QString signedAmountText(double amount, int decimals)
{
    // Example: -1234.5 with 2 decimals gives "1.234,50 (A)", and 0.001 gives "0,00 (-)".
    if (isZeroAt(amount, decimals))
        return numberText(0, decimals) + QStringLiteral(" (-)");
    return numberText(std::fabs(amount), decimals)
        + (amount > 0 ? QStringLiteral(" (B)") : QStringLiteral(" (A)"));
}

double BakiyeHesapla(TDDSet &ds, const QString &debitField, const QString &creditField)
{
    const Sums s = sumRows(ds, debitField, creditField);
    return s.debit - s.credit;
}

QString BABHesapla(TDDSet &ds, const QString &debitField, const QString &creditField)
{
    const Sums s = sumRows(ds, debitField, creditField);
    // Example: debit 150 and credit 50 give "Borç :150,00 TL  Alacak :50,00 TL  Bakiye :100,00
    // TL".
    return QStringLiteral("Borç :") + currencyText(s.debit, 2) + QStringLiteral("  Alacak :")
        + currencyText(s.credit, 2) + QStringLiteral("  Bakiye :")
        + currencyText(s.debit - s.credit, 2);
}

double BorcHesapla(TDDSet &ds, const QString &debitField, const QString &creditField)
{
    const Sums s = sumRows(ds, debitField, creditField);
    return s.debitNotA - s.credit;
}

QString BorcHesapla2(TDDSet &ds, const QString &debitField, const QString &creditField)
{
    return QStringLiteral("Bakiye : ") + currencyText(BorcHesapla(ds, debitField, creditField), 2);
}

double SQLBakiyeHesapla(TMorvaniDB &db, const QString &table, const QString &debitField,
                        const QString &creditField, const QString &condition)
{
    // Two separate statements with the same condition; if either one fails, the call throws.
    return sqlSum(db, table, debitField, condition) - sqlSum(db, table, creditField, condition);
}

QString SQLBakiyeHesaplaBA(TMorvaniDB &db, const QString &table, const QString &debitField,
                           const QString &creditField, const QString &condition)
{
    const double b = SQLBakiyeHesapla(db, table, debitField, creditField, condition);
    // Zero is judged at 2 decimals and written as "0,00 " with no side mark, unlike
    // signedAmountText.
    if (isZeroAt(b, 2))
        return numberText(0, 2) + QLatin1Char(' ');
    return numberText(std::fabs(b), 2) + (b > 0 ? QStringLiteral(" (B)") : QStringLiteral(" (A)"));
}

} // namespace DataSetTotals
