/*
 * Builds and runs the SQL that lists the resources of one kind still open to a reservation.
 * selectSql() wraps condition(), which ANDs four parts: links to the resources already chosen, off
 * times, other bookings in AJANDA, and, when the setting read by workingTimeOn() is on, the
 * working day and hours at the start. A part that does not apply yields the always-true text.
 * items() hands the statement to run(), which turns ID and AD into Items; the static builders need
 * no database.
 */
#include "ResourcePicker.h"
#include "ReservationConflicts.h"

#include "ResourceLinks.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "session/TFSDM.h"

#include <QSqlQuery>

const QString ResourcePicker::WorkingTimeSection = QStringLiteral("Rezervasyon");
const QString ResourcePicker::WorkingTimeKey = QStringLiteral("Aktif Çalışma Günü ve Saat Aralığına Bak");

namespace {

// Always-true filter, padded with spaces so it joins cleanly between ANDs.
const QString Always = QStringLiteral(" 1=1 ");

constexpr ResourceKind AllKinds[] = {ResourceKind::Place, ResourceKind::Service, ResourceKind::Device,
                                     ResourceKind::Staff};

} // namespace

ResourcePicker::ResourcePicker(TFSDM &sdm)
    : m_sdm(sdm)
{
}

bool ResourcePicker::workingTimeOn() const
{
    // An unset entry reads as "1", so the check is on by default; any other stored text turns it
    // off.
    return m_sdm.ConfigRead(WorkingTimeSection, WorkingTimeKey, QStringLiteral("1")) == QLatin1String("1");
}

QString ResourcePicker::selectSql(ResourceKind kind, const Reservation &r) const
{
    return selectSql(m_sdm.DB.dialect(), kind, r, workingTimeOn());
}

QList<ResourcePicker::Item> ResourcePicker::items(ResourceKind kind, const Reservation &r) const
{
    return run(m_sdm.DB, selectSql(kind, r));
}

QString ResourcePicker::selectSql(const SqlDialect &d, ResourceKind kind, const Reservation &r,
                                  bool workingTime)
{
    const QString key = ResourceKinds::keyColumn(kind);
    const QString name = ResourceKinds::nameColumn(kind);
    // Ordering by name and then key gives equal names a fixed order.
    return QStringLiteral("SELECT ") + key + QStringLiteral(" AS ID,") + name + QStringLiteral(" AS AD FROM ")
           + ResourceKinds::table(kind) + QStringLiteral(" WHERE ") + condition(d, kind, r, workingTime)
           + QStringLiteral(" ORDER BY ") + name + QLatin1Char(',') + key;
}

QString ResourcePicker::condition(const SqlDialect &d, ResourceKind kind, const Reservation &r,
                                  bool workingTime)
{
    return linkCondition(kind, r) + QStringLiteral(" AND ") + offTimeCondition(d, kind, r)
           + QStringLiteral(" AND ") + busyCondition(d, kind, r) + QStringLiteral(" AND ")
           + (workingTime ? workingTimeCondition(d, r.start) : Always);
}

QString ResourcePicker::linkCondition(ResourceKind kind, const Reservation &r)
{
    const QString key = ResourceKinds::keyColumn(kind);
    QStringList parts;
    // One IN subquery for each other kind with a nonzero choice. Example: picking Staff with
    // Service 4 chosen requires the key to appear in linkTable(Staff, Service) beside service key
    // 4. With nothing else chosen the result is the always-true text.
    for (ResourceKind other : AllKinds) {
        if (other == kind || r[other] == 0)
            continue;
        parts << QLatin1Char(' ') + key + QStringLiteral(" IN (SELECT ") + key + QStringLiteral(" FROM ")
                     + ResourceLinks::linkTable(kind, other) + QStringLiteral(" WHERE ")
                     + ResourceKinds::keyColumn(other) + QLatin1Char('=') + QString::number(r[other])
                     + QLatin1Char(')');
    }
    return parts.isEmpty() ? Always : parts.join(QStringLiteral(" AND "));
}

QString ResourcePicker::offTimeCondition(const SqlDialect &d, ResourceKind kind, const Reservation &r)
{
    // Without both ends there is no interval to test, so nothing is hidden.
    if (!r.start.isValid() || !r.finish.isValid())
        return Always;
    // IS NOT NULL keeps nulls out of the NOT IN list, where a single NULL would let no resource
    // through.
    const QString key = ResourceKinds::keyColumn(kind);
    // strict on both ends: an off time that ends as the reservation starts does not hide it
    return QLatin1Char(' ') + key + QStringLiteral(" NOT IN (SELECT ") + key + QStringLiteral(" FROM ")
           + ResourceKinds::offTable(kind) + QStringLiteral(" WHERE ") + key + QStringLiteral(" IS NOT NULL AND ")
           + d.combineDateTime(QStringLiteral("STARIH"), QStringLiteral("SSAAT")) + QStringLiteral(" > ")
           + d.dateTimeLiteral(r.start) + QStringLiteral(" AND ")
           + d.combineDateTime(QStringLiteral("BTARIH"), QStringLiteral("BSAAT")) + QStringLiteral(" < ")
           + d.dateTimeLiteral(r.finish) + QLatin1Char(')');
}

QString ResourcePicker::busyCondition(const SqlDialect &d, ResourceKind kind, const Reservation &r)
{
    // Services are never filtered out as busy.
    if (kind == ResourceKind::Service || !r.start.isValid() || !r.finish.isValid())
        return Always;
    // ID<> the reservation's own id stops its saved row from blocking its own resources.
    const QString key = ResourceKinds::keyColumn(kind);
    // cancelled rows count: their time stays taken in the pickers
    return QLatin1Char(' ') + key + QStringLiteral(" NOT IN (SELECT ") + key
           + QStringLiteral(" FROM AJANDA WHERE ") + key + QStringLiteral(" IS NOT NULL AND ")
           + ReservationConflicts::timesOverlap(d, r.start, r.finish) + QStringLiteral(" AND ID<>") + QString::number(r.id) + QLatin1Char(')');
}

QString ResourcePicker::workingTimeCondition(const SqlDialect &d, const QDateTime &start)
{
    if (!start.isValid())
        return Always;
    // AKTIF null counts as active, and TGUNU null or 0 as no rest day. The start must lie strictly
    // between ASAAT and KSAAT, so a start exactly at opening time fails.
    const QString time = d.timeOfDayLiteral(start.time());
    // a day of rest left empty counts as none
    return QStringLiteral(" (AKTIF<>0 OR AKTIF IS NULL) AND (COALESCE(TGUNU,0)=0 OR TGUNU<>")
           + QString::number(restDayNumber(start.date())) + QStringLiteral(") AND ")
           + d.timeText(QStringLiteral("ASAAT")) + QLatin1Char('<') + time + QStringLiteral(" AND ")
           + d.timeText(QStringLiteral("KSAAT")) + QLatin1Char('>') + time;
}

int ResourcePicker::restDayNumber(const QDate &date)
{
    // Worked numbers: Sunday 7 % 7 + 1 = 1, Monday 1 + 1 = 2, Saturday 6 + 1 = 7.
    return date.dayOfWeek() % 7 + 1; // Qt: 1 Monday .. 7 Sunday
}

QList<ResourcePicker::Item> ResourcePicker::run(TMorvaniDB &db, const QString &sql)
{
    QSqlQuery q = db.query();
    // A failure throws before any row is read, so callers never get a partial list.
    if (!db.exec(q, sql))
        throw EException(db.lastError().text());
    QList<Item> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}
