/*
 * Applies the reservation form's rules to an AJANDA row: defaults for a new row, values taken from
 * the open agenda with a busy check, the start and finish from a day and two times, the service's
 * length and price, the member's details, and the VAT, balance and history shown for it. Price
 * steps go through the ReservationPricing member built on the same database. Database errors come
 * out as exceptions, and a busy place or staff member is refused with its message.
 */
#include "reservations/ReservationRules.h"

#include "reservations/AgendaSelection.h"
#include "reservations/ReservationConflicts.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "session/TFSDM.h"

#include <QSqlQuery>

const QString ReservationRules::PlaceBusy = QStringLiteral("Seçilen Bu Saatlerde Mekan Doludur");
const QString ReservationRules::StaffBusy = QStringLiteral("Seçilen Bu Saatlerde Görevli Doludur");
const QString ReservationRules::NoHistory = QStringLiteral("Üye Geçmişi Yok !");
const QString ReservationRules::PaymentRoomCredit = QStringLiteral("ODA KREDI");

ReservationRules::ReservationRules(TFSDM &sdm, ReservationPricing::RateLookup rate)
    : m_sdm(sdm)
    , m_pricing(sdm.DB, std::move(rate))
{
}

void ReservationRules::applyNewRowDefaults(TDDSet &row)
{
    row.setValue(QStringLiteral("ODEMES"), PaymentRoomCredit);
    row.setValue(QStringLiteral("TYPE"), 0);
    row.setValue(QStringLiteral("DURUM"), 0);
    row.setValue(QStringLiteral("LABELCOLOR"), NewRowColour);
}

void ReservationRules::applyAgenda(TDDSet &row, const AgendaSelection *agenda)
{
    if (!agenda)
        return;
    const QDateTime at = agenda->selectionStart();
    // An invalid selection start leaves START and FINISH as the row has them, and the busy test
    // below uses those.
    if (at.isValid()) {
        // the length comes from the service
        row.setValue(QStringLiteral("START"), at);
        row.setValue(QStringLiteral("FINISH"), at);
    }
    if (const qint64 service = agenda->selector(ResourceKind::Service))
        row.setValue(QStringLiteral("HIZMETID"), service);

    if (const std::optional<ResourceKind> grouping = agenda->grouping()) {
        const qint64 resource = agenda->resourceUnderSelection();
        const QDateTime start = SqlDialect::parseDateTime(row.value(QStringLiteral("START")));
        const QDateTime finish = SqlDialect::parseDateTime(row.value(QStringLiteral("FINISH")));
        // Only place and staff groupings are tested for a clash. The throw comes after START,
        // FINISH and HIZMETID may already have been set.
        if (*grouping == ResourceKind::Place || *grouping == ResourceKind::Staff) {
            if (ReservationConflicts::busy(m_sdm.DB, *grouping, resource, start, finish))
                throw EException(*grouping == ResourceKind::Place ? PlaceBusy : StaffBusy);
        }
        // A Service grouping writes no column here; its value comes from the Service selector
        // above.
        if (*grouping != ResourceKind::Service && resource != 0)
            row.setValue(ResourceKinds::keyColumn(*grouping), resource);
    }
    // The selectors run last, so a non-empty selector overrides the resource under the selection
    // for the same column.
    for (const ResourceKind kind : {ResourceKind::Place, ResourceKind::Staff, ResourceKind::Device}) {
        if (const qint64 id = agenda->selector(kind))
            row.setValue(ResourceKinds::keyColumn(kind), id);
    }
}

ReservationRules::TimeBoxes ReservationRules::boxesOf(const TDDSet &row)
{
    const QDateTime start = SqlDialect::parseDateTime(row.value(QStringLiteral("START")));
    const QDateTime finish = SqlDialect::parseDateTime(row.value(QStringLiteral("FINISH")));
    TimeBoxes b;
    b.day = start.date();
    // An invalid START also gives an invalid day, which makes applyBoxes do nothing.
    b.start = start.isValid() ? start.time() : QTime();
    b.end = finish.isValid() ? finish.time() : QTime();
    return b;
}

void ReservationRules::applyBoxes(TDDSet &row, const TimeBoxes &boxes)
{
    if (!boxes.day.isValid())
        return;
    if (row.state() == TDDSet::State::Browse)
        row.edit();
    // A missing start counts as midnight and a missing end as the start. Rebuilding each QTime
    // from hours, minutes and seconds drops milliseconds.
    const QTime start = boxes.start.isValid() ? boxes.start : QTime(0, 0);
    const QTime end = boxes.end.isValid() ? boxes.end : start;
    row.setValue(QStringLiteral("START"), QDateTime(boxes.day, QTime(start.hour(), start.minute(), start.second())));
    row.setValue(QStringLiteral("FINISH"), QDateTime(boxes.day, QTime(end.hour(), end.minute(), end.second())));
}

int ReservationRules::preparationMinutes()
{
    bool ok = false;
    const int minutes = m_sdm.ConfigRead(QStringLiteral("Rezervasyon"), QStringLiteral("Hazirlanma Süreci"),
                                         QStringLiteral("10"))
                            .trimmed()
                            .toInt(&ok);
    // The default is 10 minutes when the setting is absent, but a setting that is not a whole
    // number gives 0.
    return ok ? minutes : 0;
}

bool ReservationRules::serviceChosen(TDDSet &row, TimeBoxes &boxes)
{
    // The price is read before the length, so it is set even when the service has no length and
    // false is returned with the times unchanged.
    m_pricing.readPrice(row);
    const qint64 service = row.value(QStringLiteral("HIZMETID")).toLongLong();
    const int duration = m_sdm.DB.scalar(QStringLiteral("SELECT SURE FROM KRHIZMET WHERE HIZMETID=")
                                         + QString::number(service))
                             .toInt();
    if (duration == 0)
        return false;
    const QTime start = boxes.start.isValid() ? boxes.start : QTime(0, 0);
    // For example, start 09:30, SURE 45 and preparation 10 give an end of 09:30 plus 55 minutes,
    // which is 10:25.
    boxes.end = start.addSecs(60 * (duration + preparationMinutes()));
    applyBoxes(row, boxes);
    return true;
}

void ReservationRules::memberChosen(TDDSet &row)
{
    const qint64 member = row.value(QStringLiteral("UYEID")).toLongLong();
    if (member == 0)
        return;
    QSqlQuery q = m_sdm.DB.query();
    if (!m_sdm.DB.exec(q, QStringLiteral("SELECT ADI,SOYADI,TEL,NOTLAR FROM UYEKART WHERE UYEID=")
                              + QString::number(member)))
        throw EDatabaseError(m_sdm.DB.lastError().text(), m_sdm.DB.lastErrorClass());
    // No member row leaves ADSOYAD, IRTTEL and MESSAGE as they were; otherwise they are cut to 65,
    // 30 and 255 characters.
    if (!q.next())
        return;
    row.setValue(QStringLiteral("ADSOYAD"),
                 (q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString()).left(65));
    row.setValue(QStringLiteral("IRTTEL"), q.value(2).toString().left(30));
    row.setValue(QStringLiteral("MESSAGE"), q.value(3).toString().left(255));
}

double ReservationRules::vatOf(const TDDSet &row)
{
    // The percent comes from "Hotel"/"SPA FAT KDV Oran", and is 18 when that setting is absent or
    // not a whole number; the result is the VAT contained in UCRET.
    const int percent = ReservationPricing::vatPercent(
        m_sdm.ConfigRead(QStringLiteral("Hotel"), QStringLiteral("SPA FAT KDV Oran"), QStringLiteral("18")));
    return ReservationPricing::containedVat(row.value(QStringLiteral("UCRET")).toDouble(), percent);
}

double ReservationRules::remainingOf(const TDDSet &row)
{
    // This is negative when more than UCRET has been paid.
    return row.value(QStringLiteral("UCRET")).toDouble() - row.value(QStringLiteral("ODEME")).toDouble();
}

QStringList ReservationRules::history(qint64 memberId, const QString &guestName)
{
    QStringList lines;
    QSqlQuery q = m_sdm.DB.query();
    // Matches by member id or by guest name, newest first, with at most HistoryLines rows. Each
    // line is the start as dd.MM.yyyy HH:mm:ss, a blank, and the caption.
    const QString sql = QStringLiteral("SELECT START,CAPTION FROM AJANDA WHERE UYEID=") + QString::number(memberId)
                        + QStringLiteral(" OR ADSOYAD=") + SqlDialect::quote(guestName)
                        + QStringLiteral(" ORDER BY START DESC") + SqlDialect::limit(HistoryLines);
    if (!m_sdm.DB.exec(q, sql))
        throw EDatabaseError(m_sdm.DB.lastError().text(), m_sdm.DB.lastErrorClass());
    while (q.next()) {
        const QDateTime start = SqlDialect::parseDateTime(q.value(0));
        lines << start.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1Char(' ') + q.value(1).toString();
    }
    return lines;
}
