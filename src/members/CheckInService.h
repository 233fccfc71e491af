#pragma once

#include "core/EException.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>

class TDDSet;
class TFSDM;
class TMorvaniDB;

// The front desk's card reading: check-in and check-out of members and hotel guests, and the
// checks of the check-in window (membership period, entry quota, debt, locker key). Windows
// call this service; it talks to people only through the dialog seam of the core services.
//
// Locker keys: an open visit's key is unique in the database, so two desks handing out the same
// key at the same moment cannot both succeed; the loser gets "Bu Anahtar Kullanılmakta ".
class CheckInService
{
public:
    static const QString KeyInUse;        // "Bu Anahtar Kullanılmakta "
    static const QString QuotaUsedUp;     // "Üyelik Süresi İçerisinde Geliş Sayınız Tükenmiştir !"
    static const QString MembershipEnded; // "Üyeliğiniz Bitmiştir ; Lütfen Yeniletiniz."
    static const QString CardNotFound;    // " Nolu  Kart Bulunamadı" (after the card text)
    static const int KeyLength = 15;

    // The "Giris" and "HOTEL" settings, read when a card is read.
    struct Settings {
        bool hotelActive = true;  // "Otel Spa Girisi Aktif"
        bool askKey = false;      // "Giriste Anahtar Nosu Sor"
        bool keyRequired = true;  // "Giriste Anahtar Nosu Zorunlu"
        bool warnExpired = false; // "Üyeligi Bitmisse Uyar"
        bool askPayment = false;  // "Borcu Varsa Odeme Sor"
        QString hotelDatabase;    // "HOTEL Database Adı" ("" switches the hotel branch off)
    };

    // The member shown by the check-in window.
    struct Member {
        bool found = false;
        // every UYEKART column, UYETIPI, GIRISSAYISI, ONCEKIGELIS, BORCU, EXTRABORCU (a card
        // read's own member: the columns its entry copies)
        QVariantMap row;
        QDate start, end;     // the membership period the quota is counted in
        bool expired = false; // now is later than the end
        QVariantMap lastVisit; // the member's newest visit (empty when none)
        qint64 id() const { return row.value(QStringLiteral("UYEID")).toLongLong(); }
        double extraBalance() const { return row.value(QStringLiteral("EXTRABORCU")).toDouble(); }
    };

    enum class Outcome {
        CheckedOut,     // an open visit of the member got its exit time (here, or at another
                        // desk between this read's look and its write)
        CheckedIn,      // a member's visit was opened
        GuestCheckedIn, // a hotel guest's visit was opened (an open one was closed first)
        NotFound,       // nothing recorded: unknown card, or the check-in window was left
    };
    struct ReadResult {
        Outcome outcome = Outcome::NotFound;
        qint64 visitId = 0;
        QString name; // CheckedOut: who left (ADISOYADI of the visit)
        QString key;  // CheckedOut: the locker key to take back ("" when none was handed out)
    };
    // A visit as it was closed.
    struct ClosedVisit {
        qint64 id = 0;
        QString name;
        QString key;
    };

    // Records the entry with a key ("" for none). Throws EException(KeyInUse) when another open
    // visit holds the key; nothing is recorded then.
    using RecordEntry = std::function<void(const QString &key)>;
    // The check-in window for a card: shown modally, it reads the member (lookupCard; an
    // EException from it, such as QuotaUsedUp, goes through readCard to the desk) and calls
    // `record` when completed, staying open when that throws. Returns whether it recorded.
    using KeyPrompt = std::function<bool(const QString &card, const RecordEntry &record)>;

    explicit CheckInService(TFSDM &sdm, TMorvaniDB *hotel = nullptr);

    Settings readSettings() const;

    // A card read at the desk. With the key question on, `prompt` shows the check-in window
    // (without a prompt the card is treated as if the window was left). Throws EException with
    // QuotaUsedUp when the member's entries are used up (nothing recorded).
    ReadResult readCard(const QString &card, const KeyPrompt &prompt = {});

    // The check-in window's card lookup. Not found: `found` false. Shows the expiry warning when
    // configured; throws EQuotaUsedUp (an EException) when the member has visited on as many days of
    // the period as the membership type allows, unless one of them is today.
    Member lookupCard(const QString &card);
    // The same member re-read by id (after a payment), without the quota check.
    Member lookupMember(qint64 memberId);

    // Whether the payment question is due for the member ("Borcu Varsa Odeme Sor", extra > 0.01).
    bool paymentQuestionDue(const Member &m) const;
    // The payment question's text; the amount is written plainly ("1234,5", "250").
    static QString paymentQuestion(double amount);
    // The status bar text of a check-out: who left and which key to take back.
    QString checkOutNotice(const QString &name, const QString &key) const;

    // The key as handed out: the first 15 characters of what was typed.
    static QString keyOf(const QString &typed);
    // Throws EException(KeyInUse) when an open visit holds the key ("" is never in use).
    void checkKeyFree(const QString &key);

    // Records a member's entry; throws EException(KeyInUse) when the key is taken.
    qint64 recordEntry(const Member &m, const QString &key);
    // Closes an open visit (exit time now, "CIKTI"); false when it was already closed or is gone,
    // also when another desk closed it between the read and the write (its exit time stays).
    // `closed` receives the visit's name and key.
    bool checkOut(qint64 visitId, ClosedVisit *closed = nullptr);

    // Closes the newest open visit of a card; false when the card had none. A visit another desk
    // closed between the look and the write counts as closed (its exit time stays).
    bool checkOutCard(const QString &card, ClosedVisit *closed = nullptr);

private:
    Member readMember(const QString &sql);
    Member readCardMember(const QString &sql);
    void fillPeriod(Member &m);
    int countVisitedDays(const Member &m);
    bool visitedToday(const Member &m);
    bool readHotelGuest(const QString &card, ReadResult &result);
    // Closes the open visit the data set holds; false when it is no longer open.
    bool closeVisit(TDDSet &visit, ClosedVisit *closed);

    TFSDM &m_sdm;
    TMorvaniDB *m_hotel;
};

// The refusal of a member whose entries are used up. It carries the member as read, so that the
// check-in window can show the counts beside the message.
class EQuotaUsedUp : public EException
{
public:
    EQuotaUsedUp(const QString &message, CheckInService::Member member)
        : EException(message)
        , m_member(std::move(member))
    {
    }
    const CheckInService::Member &member() const { return m_member; }

private:
    CheckInService::Member m_member;
};
