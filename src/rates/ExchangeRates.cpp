/*
 * Looks up and writes the daily rates of DOVIZISL and seeds DOVIZ. rate builds a SELECT whose
 * column has passed checkedType, which falls back to standardType, and whose date and code go
 * through SQLDate and SQLQuote. The SQL builders wrap each insert in the dialect's
 * conflict-ignoring form, so an existing day and code keep their row. The only state is the TFSDM
 * reference; holdMainCurrencyRate also writes into the program context.
 */
#include "rates/ExchangeRates.h"

#include "session/TFSDM.h"
#include "core/TurkishText.h"

namespace {

const QString kDefaultType = QStringLiteral("KUR3");

} // namespace

ExchangeRates::ExchangeRates(TFSDM &sdm)
    : m_sdm(sdm)
{
}

const QStringList &ExchangeRates::rateTypes()
{
    static const QStringList types = {QStringLiteral("KUR1"), QStringLiteral("KUR2"),
                                      QStringLiteral("KUR3"), QStringLiteral("KUR4")};
    return types;
}

QString ExchangeRates::standardType()
{
    // Upper-cased with the program's Turkish rules so that "kur2" is accepted.
    const QString setting = TurkishText::upper(
        m_sdm.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), kDefaultType)
            .trimmed());
    return rateTypes().contains(setting) ? setting : kDefaultType;
}

QString ExchangeRates::checkedType(const QString &type)
{
    // Examples: "" gives "KUR3" directly, "kur2" gives "KUR2", and "KUR9" gives the standard type.
    if (type.isEmpty())
        return kDefaultType;
    const QString upper = TurkishText::upper(type);
    // the name becomes a column of the statement: only the four columns pass
    return rateTypes().contains(upper) ? upper : standardType();
}

double ExchangeRates::rate(const QString &code, const QString &type, const QDate &day)
{
    if (code.isEmpty())
        return 1.0;
    const QString sql = QStringLiteral("SELECT ") + checkedType(type)
                        + QStringLiteral(" AS SONUC FROM DOVIZISL WHERE TARIH=") + m_sdm.SQLDate(day)
                        + QStringLiteral(" AND KODU=") + m_sdm.SQLQuote(code);
    // Any result that reads as 0 becomes 1 on the last line, the same as a failing query.
    double value = 0;
    try {
        value = m_sdm.DB.scalar(sql).toDouble();
    } catch (const EException &e) {
        // the conversion goes on in the listed currency
        m_sdm.ErrorReport(QStringLiteral("Query Calismadi : ") + e.message());
        return 1.0;
    }
    return value == 0 ? 1.0 : value;
}

QString ExchangeRates::copyDaySql(const QDate &from, const QDate &to) const
{
    // NULL codes are kept out of the NOT IN list because a single NULL there would make NOT IN
    // match no row at all.
    const QString target = m_sdm.SQLDate(to);
    return m_sdm.DB.dialect().insertIgnoringConflicts(
        QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1,KUR2,KUR3,KUR4)  SELECT ") + target
        + QStringLiteral(",KODU,KUR1,KUR2,KUR3,KUR4 FROM DOVIZISL WHERE TARIH=") + m_sdm.SQLDate(from)
        + QStringLiteral(" AND KODU NOT IN (SELECT KODU FROM DOVIZISL WHERE TARIH=") + target
        + QStringLiteral(" AND KODU IS NOT NULL)"));
}

int ExchangeRates::copyDay(const QDate &from, const QDate &to)
{
    // Invalid dates or the same day return 0 without touching the database.
    if (!from.isValid() || !to.isValid() || from == to)
        return 0;
    DbStep step(m_sdm.DB);
    const int rows = m_sdm.DB.execOrThrow(copyDaySql(from, to));
    step.commit();
    return rows;
}

QString ExchangeRates::insertRateSql(const QDate &day, const QString &code, double kur1,
                                     double kur2, double kur3, double kur4) const
{
    return m_sdm.DB.dialect().insertIgnoringConflicts(
        QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1,KUR2,KUR3,KUR4) VALUES (")
        + m_sdm.SQLDate(day) + QLatin1Char(',') + m_sdm.SQLQuote(code) + QLatin1Char(',')
        + SqlDialect::numberLiteral(kur1) + QLatin1Char(',') + SqlDialect::numberLiteral(kur2)
        + QLatin1Char(',') + SqlDialect::numberLiteral(kur3) + QLatin1Char(',')
        + SqlDialect::numberLiteral(kur4) + QLatin1Char(')'));
}

QStringList ExchangeRates::seedCodes()
{
    return {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"), QStringLiteral("GBP")};
}

bool ExchangeRates::seedCurrencies()
{
    // Only an entirely empty table is seeded; any existing row, whatever its code, gives false.
    if (m_sdm.DB.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ")).toInt() > 0)
        return false;
    DbStep step(m_sdm.DB);
    for (const QString &code : seedCodes()) {
        m_sdm.DB.execOrThrow(m_sdm.DB.dialect().insertIgnoringConflicts(
            QStringLiteral("INSERT INTO DOVIZ (KODU) VALUES (") + m_sdm.SQLQuote(code) + QLatin1Char(')')));
    }
    step.commit();
    return true;
}

double ExchangeRates::holdMainCurrencyRate()
{
    ProgramContext &c = m_sdm.context();
    // Taken from today's row of the standard type; with no row, the held value is 1.
    c.mainCurrencyRate = rate(c.mainCurrency, standardType(), c.today());
    return c.mainCurrencyRate;
}

QString ExchangeRates::rateText(double value)
{
    // Zeros are cut only after the comma: "1,94170" becomes "1,9417", and "2,00000" also loses the
    // comma, giving "2". A text without a comma is returned unchanged.
    QString text = TurkishText::formatNumber(value, 5);
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        int end = text.size();
        while (end > comma + 1 && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end == comma + 1)
            end = comma;
        text.truncate(end);
    }
    return text;
}
