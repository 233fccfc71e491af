/*
 * Writes fixed date and time layouts digit by digit into a QString of known length, and hands
 * invalid dates, years outside 1..9999 and invalid times to QDateTime::toString with the matching
 * pattern. The public formatters pick day-first "dd.MM.yyyy" or ISO "yyyy-MM-dd" for the date part
 * through putDate. localAt keeps a per-thread cache of the UTC offset, keyed by the UTC minute,
 * and applies it to a UTC date-time to get the local wall time.
 */
#include "DateTexts.h"

#include <limits>

namespace DateTexts {
namespace {

bool plainYear(const QDate &date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// Fills exactly `width` characters from the right, so short values get leading zeros (7 with width
// 2 gives "07") and only the lowest `width` digits are kept; plainYear keeps years to four digits.
QChar *digits(QChar *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QLatin1Char(char('0' + value % 10));
        value /= 10;
    }
    return out + width;
}

// Either order gives 10 characters, which is the length dayMonthYear allocates.
QChar *putDate(QChar *out, const QDate &date, bool dayFirst)
{
    const QLatin1Char sep(dayFirst ? '.' : '-');
    if (dayFirst) {
        out = digits(out, date.day(), 2);
        *out++ = sep;
        out = digits(out, date.month(), 2);
        *out++ = sep;
        return digits(out, date.year(), 4);
    }
    out = digits(out, date.year(), 4);
    *out++ = sep;
    out = digits(out, date.month(), 2);
    *out++ = sep;
    return digits(out, date.day(), 2);
}

QChar *putTime(QChar *out, const QTime &time)
{
    out = digits(out, time.hour(), 2);
    *out++ = QLatin1Char(':');
    out = digits(out, time.minute(), 2);
    *out++ = QLatin1Char(':');
    return digits(out, time.second(), 2);
}

QString dateAndTime(const QDate &date, const QTime &time, bool dayFirst, const QString &pattern)
{
    if (!plainYear(date) || !time.isValid())
        return QDateTime(date, time).toString(pattern);
    // 19 characters: 10 for the date, 1 for the space, 8 for the time.
    QString text(19, Qt::Uninitialized);
    QChar *out = putDate(text.data(), date, dayFirst);
    *out++ = QLatin1Char(' ');
    putTime(out, time);
    return text;
}

// The same fallback test is done here so that toString gets the whole QDateTime rather than a
// date-time rebuilt from its date and time.
QString dateAndTime(const QDateTime &dateTime, bool dayFirst, const QString &pattern)
{
    if (!plainYear(dateTime.date()) || !dateTime.time().isValid())
        return dateTime.toString(pattern);
    return dateAndTime(dateTime.date(), dateTime.time(), dayFirst, pattern);
}

} // namespace

QString dayMonthYear(const QDate &date)
{
    if (!plainYear(date))
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    QString text(10, Qt::Uninitialized);
    putDate(text.data(), date, true);
    return text;
}

QString hourMinuteSecond(const QTime &time)
{
    if (!time.isValid())
        return time.toString(QStringLiteral("HH:mm:ss"));
    QString text(8, Qt::Uninitialized);
    putTime(text.data(), time);
    return text;
}

QString dayMonthYearTime(const QDateTime &dateTime)
{
    return dateAndTime(dateTime, true, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString isoDateTime(const QDateTime &dateTime)
{
    return dateAndTime(dateTime, false, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString isoDateTime(const QDate &date, const QTime &time)
{
    return dateAndTime(date, time, false, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

WallTime localAt(qint64 utcMsecs)
{
    // per thread: the minute whose offset is known, and that offset
    static thread_local qint64 knownMinute = std::numeric_limits<qint64>::min();
    static thread_local qint64 offsetMsecs = 0;
    // Floor division, so moments before the epoch do not share minute 0: -1 ms gives (-1 - 59999)
    // / 60000 = -1.
    const qint64 minute = utcMsecs >= 0 ? utcMsecs / 60000 : (utcMsecs - 59999) / 60000;
    if (minute != knownMinute) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMsecs, Qt::LocalTime);
        // offsetFromUtc is in seconds and is turned into milliseconds here.
        offsetMsecs = qint64(local.offsetFromUtc()) * 1000;
        knownMinute = minute;
    }
    // a UTC date-time shifted by the offset reads as the local wall time, without the zone
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(utcMsecs + offsetMsecs, Qt::UTC);
    return {wall.date(), wall.time()};
}

WallTime localNow()
{
    return localAt(QDateTime::currentMSecsSinceEpoch());
}

} // namespace DateTexts
