#pragma once

#include <QDateTime>
#include <QString>

class SqlDialect;

// The statements of the front desk. Balances are never stored: every statement that reads a
// member computes them from the member's account rows (UYEISLEM), so a window that re-reads
// shows current values. A member without account rows has no balance (NULL, shown blank).
namespace FrontDeskSql {

// The visitor list: every visit without an exit time, whatever its day, newest first, with the
// visitor's membership, extra and total balances (UYELIKBORCU, EXTRABORCU, TOPLAMBORCU).
QString visitorList();

// The important-days list for a choice of the main window's list (-1: no choice, all members;
// the window reads nothing then): 0 memberships ended, 1 ending within seven days, 2 birthday
// today, 3 wedding anniversary today. `now` is the program clock.
QString importantDays(const SqlDialect &d, int choice, const QDateTime &now);

// One member with its membership type: every UYEKART column and UYETIPI, GIRISSAYISI,
// ONCEKIGELIS (0 here), BORCU (total balance) and EXTRABORCU. `condition` is a complete WHERE
// condition built by the caller from literals (e.g. "UYEKART.KARTNO='12'").
QString memberLookup(const QString &condition);

// Distinct days on which a member visited between two days (both included).
QString visitedDays(const SqlDialect &d, qint64 memberId, const QDate &from, const QDate &to);

} // namespace FrontDeskSql
