#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

class TDDSet;
class TFSDM;

// The member card's rules without its window: new-member defaults, the card number (default and
// uniqueness), posting the membership fee to the account ("Hesaba Aktar"), the visit frequency
// ("Hesapla"), the age and the new cards of a member's spouse and children. The window calls
// these from its data set hooks and buttons; messages go through the dialog seam.
//
// Card numbers: members (rows with a person type in UYEKISITIPI) never share a non-empty
// KARTNO, which the database enforces with a partial unique index, so two desks saving the same
// number at once cannot both succeed. Spa guests are stored in UYEKART too, with the room number
// as KARTNO and no person type; guests of one room share its number, so the index leaves them
// out. The check on entering a number still refuses any other row holding it.
class MemberCardService
{
public:
    static const QString CardInUse;       // "Bu Kartno Kullanılmaktadır"
    static const QString StartUnknown;    // "Uyelik Başlama Tarihi Belirsiz."
    static const QString TypeUnknown;     // "Uyelik Tipi Belirsiz."
    static const QString FeeAlreadyPosted; // "Bu Tarihler Arasında Bir Üyelik Ücreti Eklenmiş ..."
    static const QString MemberNotSaved;  // "Üye Kartını Kaydetmeden İşlem Yapamazsınız"
    static const QString AmountInvalid;   // "Tutar Geçersiz : " (followed by the text)
    static const QString MainMember;      // "Asil"
    static const QString Spouse;          // "Eş"
    static const QString Child;           // "Çocuk"
    static const qint64 CardNumberBase = 100000;

    explicit MemberCardService(TFSDM &sdm);

    // --- new member
    struct Defaults {
        QString active;    // AKTIF "A"
        QDate start, end;  // UYEBAS today, UYEBITIS today + 30 days
        QTime dayStart;    // BASSAAT: "Uye Kart"/"Standart Başlama Saati" (invalid: left empty)
        QTime dayEnd;      // BITISSAAT: "Uye Kart"/"Standart Bitiş Saati"
        QString personType; // UYEKISITIPI "Asil"
    };
    Defaults newMemberDefaults() const;
    // Writes the defaults into the new row of the member data set (after it got its id).
    void applyNewMemberDefaults(TDDSet &member) const;

    // --- card number
    // "100000" plus the id, as a decimal number.
    static QString defaultCardNumber(qint64 memberId);
    // Whether a row other than the member holds the card number ("" is never in use).
    bool cardNumberInUse(qint64 memberId, const QString &card);
    // Throws EException(CardInUse) when another row holds the card number.
    void checkCardNumber(qint64 memberId, const QString &card);
    // Before saving: an empty KARTNO becomes the default number, then the number is checked.
    void beforeSave(TDDSet &member);
    // Saves the member row: beforeSave, then post. A card number taken by another desk a moment
    // ago (refused by the database) throws EException(CardInUse); the row stays in edit.
    void save(TDDSet &member);

    // --- "Hesaba Aktar": the membership fee (and the payment) into the member's account
    struct Fee {
        qint64 memberId = 0;
        QVariant start, end; // UYEBAS, UYEBITIS
        QVariant typeId;     // UTIPID
        QString personType;  // UYEKISITIPI
        QVariant fee;        // UYETUTAR: a number, or a typed text ("1.250,50")
        QVariant paid;       // ODENEN: likewise
    };
    static Fee feeOf(const TDDSet &member);
    struct Posted {
        QString description;
        QString feeDocument;     // EVRAKNO of the fee row
        QString paymentDocument; // EVRAKNO of the payment row ("" when nothing was paid)
    };
    // Posts the fee and, when something was paid, the payment, both numbered from the counter
    // "UYEISLEMENO", in one transaction: both rows or neither. Throws EException with
    // StartUnknown, TypeUnknown, MemberNotSaved (the member row is not in the table yet),
    // FeeAlreadyPosted (a fee of the type is already dated inside the period) or AmountInvalid;
    // database failures throw EDatabaseError with nothing written. Posts for one member take
    // turns (the member's row is locked first), so two desks cannot both post the same fee.
    // The stored description is cut to the column's 100 characters.
    // Shows description + " Gelir Eklendi." and description + " Ödemesi Eklendi." once written.
    Posted postMembershipFee(const Fee &fee);
    // The fee row's description: type, period, person type and fee as the card shows them.
    static QString feeDescription(const QString &typeName, const QDate &start, const QDate &end,
                                  const QString &personType, double fee);

    // --- "Hesapla": visit frequency over a period
    struct Frequency {
        int count = 0;        // entries ("GIRIS") from `from` through `to`
        int days = 0;         // days of the period
        QString countText;    // "Geliş Sayısı"
        QString intervalText; // "Geliş Aralığı"
    };
    Frequency visitFrequency(qint64 memberId, const QDate &from, const QDate &to);
    static QString intervalText(int days, int count);
    static int periodDays(const QDate &from, const QDate &to);

    // --- age
    // Whole years from the birth date to today; nullopt without a birth date.
    static std::optional<int> ageOn(const QDate &birth, const QDate &today);
    // The age button: 1 January of the current year minus the number typed (not a number: 0).
    static QDate birthDateForAge(const QString &typed, const QDate &today);
    // Asks "Üyenin Yaşını Giriniz" and sets DTARIHI (the row goes into edit); false on cancel.
    bool askAge(TDDSet &member);
    // The computed columns of the member data set: UYEYASI, ADISOYADI, CDOGUMAY (those the
    // data set declares).
    void calcFields(TDDSet &member) const;

    // --- "Yeni Kart Aç" for the spouse and the children
    enum class Relative { Spouse, FirstChild, SecondChild };
    // Starts a new member card in the data set for the name in the relative's field: ASILUYEID
    // the current member, ADI the name, SOYADI the member's surname, the person type the
    // relative's, with the new-member defaults. False (nothing started) when the name is empty.
    bool startRelativeCard(TDDSet &member, Relative relative);

    // The member's total balance as the "Hesap" tab shows it (blank without account rows).
    QString balanceText(qint64 memberId);

private:
    double amountOf(const QVariant &value) const;
    QString typeName(const QVariant &typeId);

    TFSDM &m_sdm;
};
