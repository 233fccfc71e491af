#pragma once

#include "reservations/ResourceKind.h"

#include <QDateTime>
#include <QList>

class SqlDialect;
class TMorvaniDB;

// Which reservations hold a resource (a staff member, a place...) during a time. Two
// reservations overlap when each starts before the other ends: touching ends do not.
namespace ReservationConflicts {

// "START<finish AND FINISH>start": a row of AJANDA that overlaps the time (touching ends do not).
QString timesOverlap(const SqlDialect &d, const QDateTime &start, const QDateTime &finish);

// The ids of the reservations other than ownId (0 for a new row) that hold the resource
// between start and finish; cancelled ones (DURUM 9 and above) do not count.
QList<qint64> overlapping(TMorvaniDB &db, ResourceKind kind, qint64 resourceId, const QDateTime &start,
                          const QDateTime &finish, qint64 ownId);

// Whether a reservation that is not cancelled holds the resource between start and finish
// (the agenda's busy test for a new row).
bool busy(TMorvaniDB &db, ResourceKind kind, qint64 resourceId, const QDateTime &start, const QDateTime &finish);

// Serialises the writers of one resource until the open transaction ends.
void lock(TMorvaniDB &db, ResourceKind kind, qint64 resourceId);

} // namespace ReservationConflicts
