/*
 * Builds SQL tests for AJANDA rows that hold one resource during a time: overlapCondition pairs
 * the kind's key column with timesOverlap, overlapping lists the matching ids, and busy only asks
 * whether any exist. A resource id of 0 means none and returns no conflict without a query. lock
 * passes the kind plus one and the id to the dialect's lock statement.
 */
#include "reservations/ReservationConflicts.h"

#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"

#include <QSqlQuery>

namespace ReservationConflicts {

namespace {

QString overlapCondition(TMorvaniDB &db, ResourceKind kind, qint64 resourceId, const QDateTime &start,
                         const QDateTime &finish)
{
    return ResourceKinds::keyColumn(kind) + QStringLiteral("=") + QString::number(resourceId)
           + QStringLiteral(" AND ") + timesOverlap(db.dialect(), start, finish);
}

} // namespace

QString timesOverlap(const SqlDialect &d, const QDateTime &start, const QDateTime &finish)
{
    return QStringLiteral("START<") + d.dateTimeLiteral(finish) + QStringLiteral(" AND FINISH>")
           + d.dateTimeLiteral(start);
}

QList<qint64> overlapping(TMorvaniDB &db, ResourceKind kind, qint64 resourceId, const QDateTime &start,
                          const QDateTime &finish, qint64 ownId)
{
    QList<qint64> ids;
    if (resourceId == 0)
        return ids;
    const QString sql = QStringLiteral("SELECT ID FROM AJANDA WHERE DURUM<9 AND ")
                        + overlapCondition(db, kind, resourceId, start, finish) + QStringLiteral(" AND ID<>")
                        + QString::number(ownId) + QStringLiteral(" ORDER BY ID");
    QSqlQuery q = db.query();
    if (!db.exec(q, sql))
        throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

bool busy(TMorvaniDB &db, ResourceKind kind, qint64 resourceId, const QDateTime &start, const QDateTime &finish)
{
    if (resourceId == 0)
        return false;
    // Only DURUM 9 is left out here, and the limit stops at the first row; a valid scalar means a
    // row came back.
    return db
        .scalar(QStringLiteral("SELECT ID FROM AJANDA WHERE DURUM<>9 AND ")
                + overlapCondition(db, kind, resourceId, start, finish) + SqlDialect::limit(1))
        .isValid();
}

void lock(TMorvaniDB &db, ResourceKind kind, qint64 resourceId)
{
    db.execOrThrow(db.dialect().resourceLockSql(QStringLiteral("AJANDA"), int(kind) + 1, int(resourceId)));
}

} // namespace ReservationConflicts
