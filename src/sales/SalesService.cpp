/*
 * Holds the rules of the member transaction entry and writes its rows to UYEISLEM. newEntry gives
 * the defaults. The list and lookup methods read ISLEMTIP, UYEKART, UYEGELIS and the user table.
 * save calls refusal on the entry as typed, then prepared to set the sign, bonus and description
 * length, then asks confirmation, then calls write. write puts the sale row and the payment row
 * into one transaction, opening its own only when none is already open.
 */
#include "sales/SalesService.h"

#include "sales/Balances.h"
#include "session/TFSDM.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"
#include "core/Messages.h"

#include <QLocale>
#include <QSqlQuery>

const QString SalesService::NoMember = QStringLiteral("Lütfen Üyeyi Seçiniz");
const QString SalesService::NoAmount = QStringLiteral("Lütfen Tutarı Yazınız");
const QString SalesService::NoPaymentChosen = QStringLiteral("Lütfen Ödemeyi Seçiniz");
const QString SalesService::NoSaleType = QStringLiteral("Sadece Ödeme Değilse Lütfen İşlemi Seçiniz");
const QString SalesService::CardNotRealised = QStringLiteral("KK İşlemini bu şekilde kaydedemezsiniz !");
const QString SalesService::NoPayment = QStringLiteral("YAPILMADI");
const QString SalesService::CreditCard = QStringLiteral("KK");
const QString SalesService::DocumentCounter = QStringLiteral("UYEISLEMENO");
const QString SalesService::Income = QStringLiteral("GELIR");
const QString SalesService::Collection = QStringLiteral("TAHSILAT");
const QString SalesService::Expense = QStringLiteral("GIDER");
const QString SalesService::Refund = QStringLiteral("PARA IADE");

namespace {

constexpr int DescriptionLength = 100; // UYEISLEM.ACIKLAMA

// GERCEK is written as 1 or 0.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QStringList SalesService::typeKinds()
{
    return {Income, Collection, Expense, Refund};
}

SalesService::SalesService(TFSDM &sdm)
    : m_sdm(sdm)
{
}

SalesService::Entry SalesService::newEntry()
{
    Entry e;
    // The counter moves on as soon as the entry is created, before anything is saved.
    e.document = QString::number(m_sdm.counters().NextNumber(DocumentCounter));
    e.realised = true;
    e.user = m_sdm.User;
    e.date = m_sdm.context().today();
    e.kind = Extra;
    return e;
}

// ------------------------------------------------------------------ lists

QStringList SalesService::paymentChoices()
{
    // "YAPILMADI" comes first, matching the default payment of a new Entry.
    QStringList out {NoPayment};
    QSqlQuery q = m_sdm.DB.query();
    // A failed query throws EDatabaseError carrying the connection's error class.
    if (!m_sdm.DB.exec(q, QStringLiteral("SELECT ISLEMADI FROM ISLEMTIP WHERE TIPI=") + SqlDialect::quote(Collection)
                              + QStringLiteral(" ORDER BY ISLEMADI")))
        throw EDatabaseError(q.lastError().text(), m_sdm.DB.lastErrorClass());
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList SalesService::saleTypes()
{
    QStringList out;
    QSqlQuery q = m_sdm.DB.query();
    if (!m_sdm.DB.exec(q, QStringLiteral("SELECT ISLEMADI FROM ISLEMTIP WHERE TIPI=") + SqlDialect::quote(Income)
                              + QStringLiteral(" OR TIPI=") + SqlDialect::quote(Expense)
                              + QStringLiteral(" ORDER BY ISLEMADI")))
        throw EDatabaseError(q.lastError().text(), m_sdm.DB.lastErrorClass());
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QList<SalesService::MemberItem> SalesService::members()
{
    QList<MemberItem> out;
    QSqlQuery q = m_sdm.DB.query();
    // COALESCE keeps the name from turning NULL when only the first name or only the last name is
    // missing.
    if (!m_sdm.DB.exec(q, QStringLiteral("SELECT COALESCE(ADI,'') || ' ' || COALESCE(SOYADI,'') AS ADSOYAD, UYEID "
                                         "FROM UYEKART ORDER BY ADI,SOYADI")))
        throw EDatabaseError(q.lastError().text(), m_sdm.DB.lastErrorClass());
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toLongLong()});
    return out;
}

QStringList SalesService::userCodes()
{
    QStringList out;
    QSqlQuery q = m_sdm.DB.query();
    if (!m_sdm.DB.exec(q, QStringLiteral("SELECT KODU FROM \"USER\" ORDER BY KODU")))
        throw EDatabaseError(q.lastError().text(), m_sdm.DB.lastErrorClass());
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// ------------------------------------------------------------------ a type

double SalesService::typePrice(const QString &type)
{
    const QVariant v = m_sdm.DB.scalar(QStringLiteral("SELECT FIYAT FROM ISLEMTIP WHERE ISLEMADI=") + SqlDialect::quote(type));
    // Both an invalid result and a NULL price give 0.
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

QString SalesService::typeKind(const QString &type)
{
    const QVariant v = m_sdm.DB.scalar(QStringLiteral("SELECT TIPI FROM ISLEMTIP WHERE ISLEMADI=") + SqlDialect::quote(type));
    // Trimmed before prepared compares it with the kind constants.
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

// ------------------------------------------------------------------ amounts

double SalesService::amountOf(const QString &typed)
{
    double value = 0;
    // Blank or unparsable text gives 0, which refusal then turns down with NoAmount.
    if (typed.trimmed().isEmpty() || !TurkishText::parseNumber(typed.trimmed(), &value))
        return 0;
    return value;
}

double SalesService::bonusPercent()
{
    double p = 0;
    // With the default "1", bonusFor(250) gives 250 × 1 / 100 = 2.5.
    const QString text = m_sdm.ConfigRead(QStringLiteral("Bonus"), QStringLiteral("Bonus Kazanma Yuzdesi"),
                                          QStringLiteral("1"));
    if (!TurkishText::parseNumber(text.trimmed(), &p))
        return 0;
    return p;
}

double SalesService::bonusFor(double amount)
{
    return amount * bonusPercent() / 100.0;
}

QString SalesService::amountText(double amount)
{
    // Shortest round-trip form, then the dot becomes a comma: 12.5 gives "12.5", then "12,5";
    // 1234.5 gives "1234,5" with no grouping.
    QString text = QString::number(amount, 'g', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// ------------------------------------------------------------------ members

std::optional<qint64> SalesService::memberWhere(const QString &sql)
{
    // The limit keeps the lookup to a single row when several rows match.
    const QVariant v = m_sdm.DB.scalar(sql + SqlDialect::limit(1));
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

std::optional<qint64> SalesService::memberByCard(const QString &card)
{
    // An empty card or key never reaches the database.
    if (card.isEmpty())
        return std::nullopt;
    return memberWhere(QStringLiteral("SELECT UYEID FROM UYEKART WHERE KARTNO=") + SqlDialect::quote(card));
}

std::optional<qint64> SalesService::memberByKey(const QString &key)
{
    if (key.isEmpty())
        return std::nullopt;
    // The member card is checked first; an open visit is searched only when no card holds the key.
    if (auto id = memberWhere(QStringLiteral("SELECT UYEID FROM UYEKART WHERE ANAHTARNO=") + SqlDialect::quote(key)))
        return id;
    // the locker key handed out at check-in is kept on the open visit
    return memberWhere(QStringLiteral("SELECT UYEID FROM UYEGELIS WHERE CIKISSAAT IS NULL AND ANAHTARNO=")
                       + SqlDialect::quote(key));
}

QString SalesService::memberName(qint64 memberId)
{
    const QVariant v = m_sdm.DB.scalar(QStringLiteral("SELECT COALESCE(ADI,'') || ' ' || COALESCE(SOYADI,'') FROM UYEKART "
                                                      "WHERE UYEID=")
                                       + QString::number(memberId));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString SalesService::balanceLabel(qint64 memberId)
{
    const Balances::MemberBalances b = Balances::memberBalances(m_sdm.DB, memberId);
    // Nothing follows the colon when the member has no account rows.
    return QStringLiteral("Bakiye Borç : ") + Balances::balanceText(b.total);
}

QString SalesService::initialBalanceLabel()
{
    return QStringLiteral("Bakiye : 0 ");
}

double SalesService::bonusTotal(qint64 memberId)
{
    return Balances::memberBalances(m_sdm.DB, memberId).bonus.value_or(0.0);
}

// ------------------------------------------------------------------ saving

QString SalesService::refusal(const Entry &e)
{
    // The checks run in order and the first one that fails wins; with no member and amount 0 the
    // message is NoMember. Only an amount of exactly 0 is refused, so negative amounts pass.
    if (e.memberId <= 0)
        return NoMember;
    if (e.amount == 0)
        return NoAmount;
    // Payment only with no payment would give write nothing to insert.
    if (e.paymentOnly && e.payment == NoPayment)
        return NoPaymentChosen;
    if (!e.paymentOnly && e.type.trimmed().isEmpty())
        return NoSaleType;
    // A credit-card payment may not be marked as not realised.
    if (!e.realised && e.payment == CreditCard)
        return CardNotRealised;
    return {};
}

SalesService::Entry SalesService::prepared(const Entry &in)
{
    Entry e = in;
    // a payment alone is no sale: a type left in the hidden drop-down must not turn it round
    if (e.paymentOnly)
        e.type.clear();
    // Only a non-negative amount is negated, so an expense of 50 becomes -50 and -50 stays -50.
    // The bonus below then follows the sign: -50 × 1 / 100 = -0.5.
    if (!e.type.isEmpty() && typeKind(e.type) == Expense && e.amount >= 0)
        e.amount = -e.amount;
    e.bonus = bonusFor(e.amount);
    // Cut to the width of UYEISLEM.ACIKLAMA.
    e.description = e.description.left(DescriptionLength);
    return e;
}

QString SalesService::confirmation(const Entry &e, const QString &memberName)
{
    QString text;
    // A payment-only question carries no sale line and begins with the line break.
    if (!e.paymentOnly)
        text = memberName + QStringLiteral(" İçin ") + amountText(e.amount) + QStringLiteral(" Tutarındaki ") + e.type
               + QStringLiteral(" İşlemi Hesabına Yazılacaktır. ");
    text += QLatin1Char('\n');
    if (e.payment != NoPayment)
        text += QStringLiteral("Ödeme ") + e.payment + QStringLiteral(" Olarak Alınacaktır");
    else
        text += QStringLiteral("Ödemesi Yapılmamıştır");
    text += QLatin1Char('\n');
    text += QStringLiteral("Lütfen Onaylayınız");
    return text;
}

SalesService::Outcome SalesService::save(Entry &entry)
{
    // The refusals check the entry as typed, before prepared changes the sign or clears the type.
    const QString refused = refusal(entry);
    if (!refused.isEmpty()) {
        Messages::Error(refused);
        return Outcome::Refused;
    }
    Entry e = prepared(entry);
    // The question uses the member's name; an unknown member gives an empty name.
    if (!Messages::Confirm(confirmation(e, memberName(e.memberId))))
        return Outcome::Declined;
    try {
        // Any std::exception that write throws is shown and reported as Failed, and the caller's
        // entry is left as it was.
        write(e);
    } catch (const std::exception &error) {
        Messages::Error(QString::fromUtf8(error.what()));
        return Outcome::Failed;
    }
    // The caller sees the negated amount and the bonus only after a successful write.
    entry = e;
    return Outcome::Saved;
}

void SalesService::write(const Entry &e)
{
    TMorvaniDB &db = m_sdm.DB;
    const SqlDialect &d = db.dialect();
    // An open outer transaction is joined rather than nested, so its owner keeps control of commit
    // and rollback.
    const bool own = !db.inTransaction();
    if (own && !db.transaction())
        throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    try {
        // The sale row is written before the payment row, and both are in the same transaction.
        if (!e.paymentOnly)
            db.execOrThrow(saleStatement(e, d));
        if (e.payment != NoPayment)
            db.execOrThrow(paymentStatement(e, d));
        // A failed commit throws into the catch below, so the rows are rolled back there as well.
        if (own && !db.commit())
            throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    } catch (...) {
        // Rolls back only a transaction this method opened; rethrowing leaves an outer transaction
        // to its owner.
        if (own)
            db.rollback();
        throw;
    }
}

QString SalesService::saleStatement(const Entry &e, const SqlDialect &d)
{
    // The amount goes to GELIR with TAHSILAT 0, so a sale raises the balance, which is GELIR minus
    // TAHSILAT.
    return QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,EVRAKNO,ACIKLAMA,ISLEM,GELIR,TAHSILAT,YETKILI,GERCEK,"
                          "ISLEMTIPI,BONUS) VALUES (")
           + QString::number(e.memberId) + QLatin1Char(',') + d.dateLiteral(e.date) + QLatin1Char(',')
           + SqlDialect::quote(e.document) + QLatin1Char(',') + SqlDialect::quote(e.description) + QLatin1Char(',')
           + SqlDialect::quote(e.type) + QLatin1Char(',') + SqlDialect::numberLiteral(e.amount) + QStringLiteral(",0,")
           + SqlDialect::quote(e.user) + QLatin1Char(',') + flag(e.realised) + QLatin1Char(',')
           + QString::number(e.kind) + QLatin1Char(',') + SqlDialect::numberLiteral(e.bonus) + QLatin1Char(')');
}

QString SalesService::paymentStatement(const Entry &e, const SqlDialect &d)
{
    // The payment row puts the amount in TAHSILAT with GELIR 0 and writes no BONUS. A sale of 250
    // paid in cash gives GELIR 250 on one row and TAHSILAT 250 on the other, so the member's total
    // balance is unchanged.
    const QString description = e.document + QStringLiteral(" NOLU ") + e.type + QStringLiteral(" OTOMATIK ODEMESİ");
    return QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,EVRAKNO,ACIKLAMA,ISLEM,GELIR,TAHSILAT,YETKILI,GERCEK,"
                          "ISLEMTIPI) VALUES (")
           + QString::number(e.memberId) + QLatin1Char(',') + d.dateLiteral(e.date) + QLatin1Char(',')
           + SqlDialect::quote(e.document) + QLatin1Char(',')
           + SqlDialect::quote(description.left(DescriptionLength)) + QLatin1Char(',') + SqlDialect::quote(e.payment)
           + QStringLiteral(",0,") + SqlDialect::numberLiteral(e.amount) + QLatin1Char(',') + SqlDialect::quote(e.user)
           + QLatin1Char(',') + flag(e.realised) + QLatin1Char(',') + QString::number(e.kind) + QLatin1Char(')');
}
