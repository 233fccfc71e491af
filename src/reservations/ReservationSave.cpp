/*
 * Runs the save, delete and cancel paths of an AJANDA row. beforePost applies the Ajanda refusals,
 * copies the time boxes into START and FINISH, asks about overlapping staff and place bookings and
 * rebuilds CAPTION. beforeWrite then runs inside the write: it locks staff before place and
 * compares a second overlap lookup with the ids the desk accepted. m_askedStaff and m_askedPlace
 * carry those ids from askConflicts to beforeWrite, so askConflicts must run first for the same
 * row. attach wires both steps into the row, and post() retries the whole post while
 * EConflictsChanged keeps undoing it.
 */
#include "reservations/ReservationSave.h"

#include "reservations/ReservationCaption.h"
#include "reservations/ReservationConflicts.h"
#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "core/SqlDialect.h"
#include "security/PasswordPrompts.h"
#include "session/TFSDM.h"

const QString ReservationSave::PostedRowRefused = QStringLiteral("Folyoya İşlenmiş Kayıt Değiştirilemez.");
const QString ReservationSave::CancelReasonNeeded = QStringLiteral("İptal Açıklaması Zorunludur !");
const QString ReservationSave::OldRowRefused = QStringLiteral("Konfigurasyna gore eski tarihli islemler degisemez");
const QString ReservationSave::StaffTaken = QStringLiteral(
    "Girilen tarih aralığında %s isimli personel için başka bir rezervasyon var. \r\n\r\nDevam etmek "
    "istediğinizden emin misiniz ?");
const QString ReservationSave::PlaceTaken = QStringLiteral(
    "Girilen tarih aralığında %s isimli mekan için başka bir rezervasyon var. \r\n\r\nDevam etmek "
    "istediğinizden emin misiniz ?");
const QString ReservationSave::Stopped = QStringLiteral("İşlem durduruldu.");
const QString ReservationSave::UnpostedQuestion = QStringLiteral("İşlem Folyoya Aktarılmamış ! Emin misiniz ?");
const QString ReservationSave::CancelInsteadOfDelete =
    QStringLiteral("Konfigurasyona Gore Silme Yerine İptal Yapabilirsiniz.");
const QString ReservationSave::PostedRowNoDelete = QStringLiteral("Folyoya İşlenmiş Kayıt Silinemez !");
const QString ReservationSave::CheckExistsNoDelete = QStringLiteral("Adisyon Var  Kayıt Silinemez !");
const QString ReservationSave::OnlyTodayCancel = QStringLiteral("Sadece Günlük İşlemler İptal Edilebilir !");
const QString ReservationSave::CancelQuestion =
    QStringLiteral("Seçtiğiniz Rezervasyon İptal Edilecektir ; Emin misiniz ?");
const QString ReservationSave::Cancelled = QStringLiteral("Rezervasyon İptal Edildi İlgili Folyo İşlem Silindi.");

namespace {

// A write undone for a new reservation is tried again this often before the desk is left to
// press save once more.
constexpr int WriteAttempts = 5;

// Reads a field as a 64-bit id. A null or non-numeric value gives 0 through toLongLong, and every
// caller here treats 0 as "nothing chosen" or "not posted".
qint64 idOf(const TDDSet &row, const char *field)
{
    return row.value(QLatin1String(field)).toLongLong();
}

// Parses a date-time field with the SQL dialect's parser; cancel checks isValid on the result
// before comparing it with today.
QDateTime timeOf(const TDDSet &row, const char *field)
{
    return SqlDialect::parseDateTime(row.value(QLatin1String(field)));
}

} // namespace

ReservationSave::ReservationSave(TFSDM &sdm)
    : m_sdm(sdm)
{
}

// Each switch is read through isOn with "1" as its third argument; checkDelete makes the same call
// directly for its cancel-instead-of-delete switch.
bool ReservationSave::on(const QString &section, const QString &key)
{
    return m_sdm.settings().isOn(section, key, QStringLiteral("1"));
}

// Compares by date only, against the session's today, so a start late yesterday counts but a start
// today at 00:00 does not. An unparsable start is never before today, so it passes both old-date
// refusals.
bool ReservationSave::startsBeforeToday(const QVariant &start) const
{
    const QDateTime when = SqlDialect::parseDateTime(start);
    return when.isValid() && when.date() < m_sdm.context().today();
}

void ReservationSave::checkRules(const TDDSet &row)
{
    // An inserted row has no stored counter, so storedCounter stays a null QVariant whose
    // toLongLong is 0, and the posted-row refusal cannot fire on insert.
    const bool inserting = row.state() == TDDSet::State::Insert;
    const TField *counter = row.fieldByName(QStringLiteral("FOLYOCOUNTER"));
    const QVariant storedCounter = inserting ? QVariant() : counter->oldValue();
    // The stored counter decides, not the edited one. A posted row is let through only while
    // spaInvoiceOpen is set and returns true; an unset function counts as closed.
    if (on(QStringLiteral("Ajanda"), QStringLiteral("Folyoya Islenmis Kayit Degistirilemez"))
        && !(spaInvoiceOpen && spaInvoiceOpen()) && storedCounter.toLongLong() != 0)
        throw EException(PostedRowRefused);
    // DURUM 9 is the value cancel() writes. With the switch on, an IPTALACIKLAMA that is empty or
    // only spaces throws ECancelReasonNeeded.
    if (on(QStringLiteral("Ajanda"), QStringLiteral("Iptal Aciklamasi Zorunlu")) && idOf(row, "DURUM") == 9
        && row.value(QStringLiteral("IPTALACIKLAMA")).toString().trimmed().isEmpty())
        throw ECancelReasonNeeded();
    // Uses START's stored value. An old reservation moved to today is still refused, but a current
    // one moved into the past is not caught by this check.
    if (on(QStringLiteral("Ajanda"), QStringLiteral("Eski tarihli islemler degismesin")) && !inserting
        && startsBeforeToday(row.fieldByName(QStringLiteral("START"))->oldValue()))
        throw EException(OldRowRefused);
}

// Builds the lookup from the naming rule: (Staff, 12) gives SELECT GOREVLIADI FROM KRGOREVLI WHERE
// GOREVLIID=12.
QString ReservationSave::nameOf(ResourceKind kind, qint64 id)
{
    return m_sdm.DB
        .scalar(QStringLiteral("SELECT ") + ResourceKinds::nameColumn(kind) + QStringLiteral(" FROM ")
                + ResourceKinds::table(kind) + QStringLiteral(" WHERE ") + ResourceKinds::keyColumn(kind)
                + QLatin1Char('=') + QString::number(id))
        .toString();
}

// Picks the staff or place id by kind and passes START, FINISH and the row's own ID, which idOf
// gives as 0 for a row without one.
QList<qint64> ReservationSave::conflictsOf(const TDDSet &row, ResourceKind kind)
{
    return ReservationConflicts::overlapping(m_sdm.DB, kind, idOf(row, kind == ResourceKind::Staff ? "GOREVLIID"
                                                                                                  : "MEKANID"),
                                             timeOf(row, "START"), timeOf(row, "FINISH"), idOf(row, "ID"));
}

void ReservationSave::askConflicts(const TDDSet &row)
{
    // Cleared first, so a No, or a kind with no overlaps now, leaves no accepted ids from an
    // earlier attempt for beforeWrite to compare against.
    m_askedStaff.clear();
    m_askedPlace.clear();
    const CoreServices &services = m_sdm.services();
    // Staff is asked before place. A kind's ids are stored only after Yes, and a kind without
    // overlaps keeps its empty list.
    for (const ResourceKind kind : {ResourceKind::Staff, ResourceKind::Place}) {
        const QList<qint64> found = conflictsOf(row, kind);
        if (found.isEmpty())
            continue;
        const QString id = kind == ResourceKind::Staff ? QStringLiteral("GOREVLIID") : QStringLiteral("MEKANID");
        // The translated text gets the resource's name in place of %s; replace changes every
        // occurrence.
        const QString text = services.tr(kind == ResourceKind::Staff ? StaffTaken : PlaceTaken)
                                 .replace(QStringLiteral("%s"), nameOf(kind, row.value(id).toLongLong()));
        // a double booking is on the desk's word: Enter keeps it from being made by accident
        if (!m_sdm.ui().confirm(text, UiSeam::Default::No))
            throw EException(Stopped);
        (kind == ResourceKind::Staff ? m_askedStaff : m_askedPlace) = found;
    }
}

void ReservationSave::applyCaption(TDDSet &row)
{
    const QString section = QStringLiteral("Rezervasyon");
    if (!on(section, QStringLiteral("Bilgiyi Otomatik Olustur")))
        return;
    ReservationCaption::Parts parts;
    parts.guest = row.value(QStringLiteral("ADSOYAD")).toString();
    parts.note = row.value(QStringLiteral("MESSAGE")).toString();
    // A zero id gives an empty part without running a query.
    const auto name = [this, &row](ResourceKind kind, const char *field) {
        const qint64 id = idOf(row, field);
        return id == 0 ? QString() : nameOf(kind, id);
    };
    parts.service = name(ResourceKind::Service, "HIZMETID");
    parts.place = name(ResourceKind::Place, "MEKANID");
    parts.staff = name(ResourceKind::Staff, "GOREVLIID");
    // Every part is filled regardless of the switches; which parts appear is decided by
    // ReservationCaption::build from these flags.
    ReservationCaption::Switches shown;
    shown.guest = on(section, QStringLiteral("AdiSoyadi Goster"));
    shown.note = on(section, QStringLiteral("Mesajı Goster"));
    shown.service = on(section, QStringLiteral("Hizmeti Goster"));
    shown.place = on(section, QStringLiteral("Yeri Goster"));
    shown.staff = on(section, QStringLiteral("Gorevliyi Goster"));
    row.setValue(QStringLiteral("CAPTION"), ReservationCaption::build(parts, shown));
}

void ReservationSave::beforePost(TDDSet &row, const ReservationRules::TimeBoxes &boxes)
{
    checkRules(row);
    // The boxes go into START and FINISH before askConflicts, so the overlap lookup sees the
    // edited times, not the stored ones.
    ReservationRules::applyBoxes(row, boxes);
    askConflicts(row);
    applyCaption(row);
}

void ReservationSave::beforeWrite(TDDSet &row)
{
    // Reset on every call, so conflictsChanged() describes only the latest write.
    m_conflictsChanged = false;
    // A delete, or any state other than insert or edit, takes no locks and no second look.
    if (row.state() != TDDSet::State::Insert && row.state() != TDDSet::State::Edit)
        return;
    // locks in one order (staff before place) so that two desks never wait for each other
    const qint64 staff = idOf(row, "GOREVLIID");
    const qint64 place = idOf(row, "MEKANID");
    // A zero id is not locked, but conflictsOf still runs for it below.
    if (staff != 0)
        ReservationConflicts::lock(m_sdm.DB, ResourceKind::Staff, staff);
    if (place != 0)
        ReservationConflicts::lock(m_sdm.DB, ResourceKind::Place, place);
    // True when the current lookup holds any id the desk did not accept. With accepted {4}, a
    // lookup of {4, 7} gives true; {4} or {} gives false.
    const auto unseen = [](const QList<qint64> &now, const QList<qint64> &asked) {
        for (const qint64 id : now) {
            if (!asked.contains(id))
                return true;
        }
        return false;
    };
    if (unseen(conflictsOf(row, ResourceKind::Staff), m_askedStaff)
        || unseen(conflictsOf(row, ResourceKind::Place), m_askedPlace)) {
        m_conflictsChanged = true;
        throw EConflictsChanged();
    }
}

void ReservationSave::attach(TDDSet &row, const std::function<ReservationRules::TimeBoxes()> &boxes)
{
    // The box getter is called at every BeforePost, so the boxes as they stand at post time are
    // used. Both handlers capture this, so the ReservationSave must outlive them.
    row.BeforePost = [this, boxes](TDDSet &ds) { beforePost(ds, boxes()); };
    row.BeforeWrite = [this](TDDSet &ds) { beforeWrite(ds); };
}

bool ReservationSave::post(TDDSet &row)
{
    // Only EConflictsChanged is caught, so any other exception leaves the loop at once. After
    // WriteAttempts (5) undone writes in a row, the method returns false.
    for (int attempt = 0; attempt < WriteAttempts; ++attempt) {
        try {
            row.post();
            return true;
        } catch (const EConflictsChanged &) {
            // undone: the question comes again with the reservations there now
        }
    }
    return false;
}

bool ReservationSave::confirmUnposted(const TDDSet &row)
{
    if (!on(QStringLiteral("Ajanda"), QStringLiteral("Islem Folyoya Akatarilmamissa Uyar")))
        return true;
    // No question is asked when no room is chosen (KNO 0) or the row is already posted
    // (FOLYOCOUNTER not 0).
    if (idOf(row, "KNO") == 0 || idOf(row, "FOLYOCOUNTER") != 0)
        return true;
    return Messages::Confirm(UnpostedQuestion);
}

void ReservationSave::checkDelete(const TDDSet &row)
{
    // Unlike checkRules, the delete checks START's current value.
    if (on(QStringLiteral("Ajanda"), QStringLiteral("Eski tarihli islemler degismesin"))
        && startsBeforeToday(row.value(QStringLiteral("START"))))
        throw EException(OldRowRefused);
    if (m_sdm.settings().isOn(QStringLiteral("Ajanda"), QStringLiteral("Silme Yerine İptal Yapılsın"),
                              QStringLiteral("1")))
        throw EException(CancelInsteadOfDelete);
    if (idOf(row, "FOLYOCOUNTER") != 0)
        throw EException(PostedRowNoDelete);
    // ADSTARIH blocks the delete when it holds any non-empty text; invalid, null or empty values
    // let it through.
    const QVariant check = row.value(QStringLiteral("ADSTARIH"));
    if (check.isValid() && !check.isNull() && !check.toString().isEmpty())
        throw EException(CheckExistsNoDelete);
}

bool ReservationSave::cancel(const TDDSet &row)
{
    const QDateTime start = timeOf(row, "START");
    // Compared with today's midnight, so any start from today on passes, and an unparsable START
    // is not refused here.
    if (start.isValid() && start < QDateTime(m_sdm.context().today(), QTime(0, 0)))
        throw EException(OnlyTodayCancel);
    // a posted row's folio line goes with the folio commands; until then it stays as it is
    if (idOf(row, "FOLYOCOUNTER") != 0)
        throw EException(PostedRowRefused);
    // The operation password comes before the question, and either refusal returns false before
    // anything is written.
    if (!PasswordPrompts(m_sdm).askOperationPassword(QStringLiteral("Rezervasyon İptal")))
        return false;
    if (!Messages::ConfirmDestructive(CancelQuestion))
        return false;
    // The reason is built from the user name and the session's now to the second. It is cut to 100
    // characters before quoting.
    const QString reason = QStringLiteral("OTO IPTAL:") + m_sdm.UserName + QLatin1Char(' ')
                           + m_sdm.context().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // Written straight to AJANDA by ID, not through the row, so the const row passed in is left
    // unchanged. Success means exactly one row changed.
    const int changed = m_sdm.DB.execOrThrow(QStringLiteral("UPDATE AJANDA SET DURUM=9,IPTALACIKLAMA=")
                                             + SqlDialect::quote(reason.left(100)) + QStringLiteral(" WHERE ID=")
                                             + QString::number(idOf(row, "ID")));
    if (changed == 1)
        Messages::ShowMessage(Cancelled);
    return changed == 1;
}
