#pragma once

#include "reservations/ReservationRules.h"
#include "reservations/ResourceKind.h"
#include "core/EException.h"

#include <QList>

class TDDSet;
class TFSDM;

// Saving, deleting and cancelling a reservation row (AJANDA), with the refusals of the "Ajanda"
// settings, the double-booking question for the staff member and the place, and the caption.
//
// Double bookings: the question is asked before anything is written (no lock is held while
// the desk thinks); the write then runs in one transaction that first takes a lock on the
// staff member and the place, looks again, and writes only when no reservation appeared that
// the desk was not asked about. Otherwise the transaction is undone (ConflictsChanged) and
// the question comes again with what is there now. Two desks booking one staff member at one
// time therefore never both pass unseen.
//
//   ReservationSave save(sdm);
//   save.attach(row, [&] { return boxes; }); // BeforePost and BeforeWrite of the row
//   save.post(row);                          // true when written; refusals throw EException
class ReservationSave
{
public:
    static const QString PostedRowRefused;   // "Folyoya İşlenmiş Kayıt Değiştirilemez."
    static const QString CancelReasonNeeded; // "İptal Açıklaması Zorunludur !"
    static const QString OldRowRefused;      // "Konfigurasyna gore eski tarihli islemler degisemez"
    static const QString StaffTaken;         // "Girilen tarih aralığında %s isimli personel ..."
    static const QString PlaceTaken;         // "Girilen tarih aralığında %s isimli mekan ..."
    static const QString Stopped;            // "İşlem durduruldu."
    static const QString UnpostedQuestion;   // "İşlem Folyoya Aktarılmamış ! Emin misiniz ?"
    static const QString CancelInsteadOfDelete; // "Konfigurasyona Gore Silme Yerine İptal Yapabilirsiniz."
    static const QString PostedRowNoDelete;  // "Folyoya İşlenmiş Kayıt Silinemez !"
    static const QString CheckExistsNoDelete; // "Adisyon Var  Kayıt Silinemez !"
    static const QString OnlyTodayCancel;    // "Sadece Günlük İşlemler İptal Edilebilir !"
    static const QString CancelQuestion;     // "Seçtiğiniz Rezervasyon İptal Edilecektir ; Emin misiniz ?"
    static const QString Cancelled;          // "Rezervasyon İptal Edildi İlgili Folyo İşlem Silindi."

    // The cancel reason is missing: the window puts the focus on it.
    class ECancelReasonNeeded : public EException
    {
    public:
        ECancelReasonNeeded() : EException(CancelReasonNeeded) {}
    };
    // A reservation the desk was not asked about appeared between the question and the write;
    // the write was undone. Silent like EAbort for the standard save paths, which keep the
    // row in edit; post() asks again.
    class EConflictsChanged : public EAbort
    {
    };

    explicit ReservationSave(TFSDM &sdm);

    // Whether the spa invoice window is open (a posted row may be saved from there).
    std::function<bool()> spaInvoiceOpen;

    // Save steps 1 to 3: the posted row, the cancel reason, the old date. Throw EException.
    void checkRules(const TDDSet &row);
    // Step 5: the double-booking questions for the staff member, then the place; No throws
    // EException(Stopped). Remembers what was asked about.
    void askConflicts(const TDDSet &row);
    // Step 6: CAPTION rebuilt when "Bilgiyi Otomatik Olustur" is on.
    void applyCaption(TDDSet &row);
    // Steps 1 to 6 in order (step 4 from the boxes): the row's BeforePost.
    void beforePost(TDDSet &row, const ReservationRules::TimeBoxes &boxes);
    // Inside the write's transaction: the locks, and the second look (throws
    // EConflictsChanged). Does nothing when the row is being deleted.
    void beforeWrite(TDDSet &row);

    // Sets the row's BeforePost and BeforeWrite to the steps above.
    void attach(TDDSet &row, const std::function<ReservationRules::TimeBoxes()> &boxes);
    // Posts the row, asking again while other reservations keep appearing in between. True
    // when written; refusals (EException) pass through.
    bool post(TDDSet &row);
    // Whether the last write was undone for a reservation that appeared in between.
    bool conflictsChanged() const { return m_conflictsChanged; }

    // The save command's question: a room chosen (KNO) but nothing posted to the folio.
    // False when the desk says No.
    bool confirmUnposted(const TDDSet &row);

    // The delete refusals in order (old date, cancel instead, posted, check issued); throw.
    void checkDelete(const TDDSet &row);

    // "İptal Et": today's reservation (or later) that is not posted to the folio gets DURUM 9
    // and the automatic reason, after the question. False when the desk says No.
    bool cancel(const TDDSet &row);

private:
    bool on(const QString &section, const QString &key);
    bool startsBeforeToday(const QVariant &start) const;
    QString nameOf(ResourceKind kind, qint64 id);
    QList<qint64> conflictsOf(const TDDSet &row, ResourceKind kind);

    TFSDM &m_sdm;
    QList<qint64> m_askedStaff, m_askedPlace; // what the desk said Yes to
    bool m_conflictsChanged = false;
};
