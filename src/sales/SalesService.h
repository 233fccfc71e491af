#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class SqlDialect;
class TFSDM;

// The transaction entry's rules without its window: the new row's defaults, the lists of sale
// types and payment kinds, the type's price and kind, the bonus, the five refusals, the
// question asked before writing, and the account rows themselves (UYEISLEM).
//
// A sale and the payment taken with it are two rows with one document number, written in one
// transaction: both rows or neither. A payment alone is one row. Every value goes into the
// statements through the literal builders.
//
//   SalesService sales(sdm);
//   SalesService::Entry e = sales.newEntry();  // EVRAKNO from the counter "UYEISLEMENO"
//   e.memberId = 12; e.type = "MASAJ"; e.amount = sales.typePrice("MASAJ");
//   e.payment = "NAKIT";
//   sales.save(e);                             // refusals, question, rows
class SalesService
{
public:
    // --- texts of the entry
    static const QString NoMember;        // "Lütfen Üyeyi Seçiniz"
    static const QString NoAmount;        // "Lütfen Tutarı Yazınız"
    static const QString NoPaymentChosen; // "Lütfen Ödemeyi Seçiniz"
    static const QString NoSaleType;      // "Sadece Ödeme Değilse Lütfen İşlemi Seçiniz"
    static const QString CardNotRealised; // "KK İşlemini bu şekilde kaydedemezsiniz !"
    static const QString NoPayment;       // "YAPILMADI": the payment choice "no payment"
    static const QString CreditCard;      // "KK"
    static const QString DocumentCounter; // "UYEISLEMENO"

    // --- kinds of transaction types (ISLEMTIP.TIPI)
    static const QString Income;     // "GELIR"
    static const QString Collection; // "TAHSILAT"
    static const QString Expense;    // "GIDER"
    static const QString Refund;     // "PARA IADE"
    static QStringList typeKinds(); // the four, in this order

    // --- kinds of account rows (UYEISLEM.ISLEMTIPI)
    enum RowKind { Extra = 0, Membership = 1 };

    // The row being entered.
    struct Entry
    {
        qint64 memberId = 0;          // UYEID (0: none chosen)
        QDate date;                   // TARIH
        QString document;             // EVRAKNO
        QString description;          // ACIKLAMA
        QString type;                 // ISLEM: the sale or expense type ("" none)
        double amount = 0;            // GELIR
        QString payment = NoPayment;  // the payment kind, or "YAPILMADI"
        bool paymentOnly = false;     // "Sadece Ödeme"
        QString user;                 // YETKILI
        bool realised = true;         // GERCEK
        int kind = Extra;             // ISLEMTIPI
        double bonus = 0;             // BONUS (earned with this row)
    };

    enum class Outcome {
        Refused,  // one of the five refusals was shown; nothing written
        Declined, // the question was answered no; nothing written
        Failed,   // the database refused; the error was shown; nothing written
        Saved,
    };

    explicit SalesService(TFSDM &sdm);

    // A new row: EVRAKNO the next "UYEISLEMENO" (the counter moves on even when the row is
    // dropped), realised, the logged-in user's code, today, kind 0.
    Entry newEntry();

    // --- lists
    // "YAPILMADI" followed by the names of the collection types ("TAHSILAT"), by name.
    QStringList paymentChoices();
    // The sale and expense types ("GELIR", "GIDER"), by name.
    QStringList saleTypes();
    // The members as the drop-down shows them: "ADI SOYADI" and the id, by name.
    struct MemberItem
    {
        QString name;
        qint64 id = 0;
    };
    QList<MemberItem> members();
    // The codes of the users (table "USER").
    QStringList userCodes();

    // --- a type
    // FIYAT of the type (0 when the type has none or does not exist).
    double typePrice(const QString &type);
    // TIPI of the type ("" when the type does not exist).
    QString typeKind(const QString &type);

    // --- amounts
    // A typed amount: "12,5", "12.5" and "1.234,50"; an empty text or one that is no number
    // counts as 0 (and is then refused by the save).
    static double amountOf(const QString &typed);
    // The setting "Bonus" / "Bonus Kazanma Yuzdesi" (default "1") as a number; not a number: 0.
    double bonusPercent();
    // The bonus earned with an amount: amount × percent / 100.
    double bonusFor(double amount);
    // An amount as the question writes it: decimal comma, no grouping ("12,5").
    static QString amountText(double amount);

    // --- members
    // The member whose KARTNO is the text (none for an empty text or an unknown card).
    std::optional<qint64> memberByCard(const QString &card);
    // The member whose ANAHTARNO is the key; when no member card holds it, the member of the
    // open visit (no exit time) that holds the key.
    std::optional<qint64> memberByKey(const QString &key);
    // "ADI SOYADI" of the member ("" for an unknown one).
    QString memberName(qint64 memberId);
    // "Bakiye Borç : " followed by the member's total balance (nothing after it for a member
    // without account rows).
    QString balanceLabel(qint64 memberId);
    static QString initialBalanceLabel(); // "Bakiye : 0 "
    // The member's bonus total (0 without rows).
    double bonusTotal(qint64 memberId);

    // --- saving
    // The first refusal that applies, in this order: no member, amount 0, payment only without a
    // payment, no sale type unless payment only, "KK" not realised. "" when none applies.
    static QString refusal(const Entry &e);
    // The entry as it is written: a payment alone carries no sale type; the amount of an expense
    // type ("GIDER") is negative; the bonus follows the amount.
    Entry prepared(const Entry &e);
    // The question asked before writing (member's name, amount, type, payment).
    static QString confirmation(const Entry &e, const QString &memberName);
    // The whole save: refusals (shown as errors), the question, then the rows. `e` becomes the
    // entry as written (negated expense, bonus) when it was saved.
    Outcome save(Entry &e);
    // Writes the rows of a prepared entry in one transaction. Throws EDatabaseError (nothing
    // written) when the database refuses a row.
    void write(const Entry &e);

    // The statements of the two rows.
    static QString saleStatement(const Entry &e, const SqlDialect &d);
    static QString paymentStatement(const Entry &e, const SqlDialect &d);

private:
    std::optional<qint64> memberWhere(const QString &sql);

    TFSDM &m_sdm;
};
