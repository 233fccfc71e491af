#pragma once

#include <QDateTime>
#include <QString>

// The program's fixed date and time texts, written digit by digit: formatting through
// QDateTime::toString parses its pattern and asks the calendar on every call, which the change
// log and the statement texts pay for each date of each row. Same texts as toString with the
// pattern named; years outside 1..9999 go through toString.
namespace DateTexts {

QString dayMonthYear(const QDate &date);              // "dd.MM.yyyy"
QString hourMinuteSecond(const QTime &time);          // "HH:mm:ss"
QString dayMonthYearTime(const QDateTime &dateTime);  // "dd.MM.yyyy HH:mm:ss"
QString isoDateTime(const QDateTime &dateTime);       // "yyyy-MM-dd HH:mm:ss"
// The same from a day and a time of day, without making a local date-time of them (which asks
// the system's time zone).
QString isoDateTime(const QDate &date, const QTime &time);

// A local day and time of day (no time zone attached).
struct WallTime
{
    QDate date;
    QTime time;
};
// The local day and time at a moment (milliseconds since the epoch, UTC). The offset from UTC is
// asked of the system once per minute of UTC at most (making a local date-time reads the time
// zone every time): offsets change only at whole minutes.
WallTime localAt(qint64 utcMsecs);
WallTime localNow();

} // namespace DateTexts
