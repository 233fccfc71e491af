// The digit-by-digit date texts give what QDateTime::toString gives for their patterns.
#include "core/DateTexts.h"

#include <QTest>

#include <ctime>

class TstDateTexts : public QObject
{
    Q_OBJECT
private slots:
    void sameAsToString_data()
    {
        // Each row is one date-time, and the test compares every DateTexts function with the
        // matching Qt pattern, so a row needs no expected text of its own.
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("ordinary") << QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
        QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        // The milliseconds lie outside every pattern, so they must be dropped and must not carry
        // the seconds over.
        QTest::newRow("last second") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999));
        // Years under four digits, at four digits, above four and at or below zero make the texts
        // match whatever padding and sign toString gives them.
        QTest::newRow("year 1") << QDateTime(QDate(1, 2, 3), QTime(4, 5, 6));
        QTest::newRow("three-digit year") << QDateTime(QDate(999, 10, 11), QTime(12, 13, 14));
        QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(1, 2, 3));
        // This is the day on which time-only values come back as date-times, as the data-set tests
        // show for a time column.
        QTest::newRow("time-only day") << QDateTime(QDate(1899, 12, 30), QTime(7, 0));
        QTest::newRow("year 0 and before") << QDateTime(QDate(-5, 6, 7), QTime(8, 9, 10));
        QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 2), QTime(3, 4, 5));
        // For an invalid date or time Qt's toString gives empty text, so every DateTexts function
        // must give empty text too.
        QTest::newRow("invalid") << QDateTime();
    }
    void sameAsToString()
    {
        QFETCH(QDateTime, value);
        QCOMPARE(DateTexts::dayMonthYear(value.date()), value.date().toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(DateTexts::hourMinuteSecond(value.time()), value.time().toString(QStringLiteral("HH:mm:ss")));
        QCOMPARE(DateTexts::dayMonthYearTime(value), value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        QCOMPARE(DateTexts::isoDateTime(value), value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // The overload that takes date and time apart must agree with the one that takes the whole
        // date-time.
        QCOMPARE(DateTexts::isoDateTime(value.date(), value.time()), DateTexts::isoDateTime(value));
    }

    // The local day and time, its offset asked once a minute, is what a local date-time gives:
    // moments in one minute, in the next, and either side of summer time starting and ending.
    void localAtIsTheLocalTime()
    {
        // The zone is saved before it is forced and put back at the end. isNull tells an unset
        // variable from an empty one.
        const QByteArray savedTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library read TZ again; without it, local-time conversion keeps the
        // zone it loaded first.
        tzset();
        // Each moment is built from UTC parts, so it stays the same whatever zone is set.
        const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
        };
        // The last two moments give a negative count and a zero count of milliseconds.
        const QList<qint64> moments = {
            utc(2026, 12, 15, 9, 5, 7, 0),    utc(2026, 12, 15, 9, 5, 59, 999), // the same minute
            utc(2026, 12, 15, 9, 6, 0, 0),    utc(2026, 3, 29, 0, 59, 59, 500), // summer time begins
            utc(2026, 3, 29, 1, 0, 0, 0),     utc(2026, 3, 29, 1, 0, 30, 0),
            utc(2026, 10, 25, 0, 59, 59, 0),  utc(2026, 10, 25, 1, 0, 0, 0), // and ends
            utc(1969, 12, 31, 23, 59, 30, 0), utc(1970, 1, 1, 0, 0, 0, 0),
        };
        for (const qint64 ms : moments) {
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
            // The check is against Qt's own local conversion of the same milliseconds, so an
            // offset kept past its minute or past a change shows up as a wrong hour or minute.
            const DateTexts::WallTime wall = DateTexts::localAt(ms);
            QCOMPARE(wall.date, local.date());
            QCOMPARE(wall.time, local.time());
        }
        const DateTexts::WallTime now = DateTexts::localNow();
        const QDateTime local = QDateTime::currentDateTime();
        // The two clocks are read one after the other, so a few seconds of difference is allowed
        // instead of equality.
        QVERIFY(qAbs(QDateTime(now.date, now.time).secsTo(local)) < 5);
        // Unsetting TZ when there was none, rather than setting it empty, leaves the environment
        // as it was.
        if (savedTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedTz);
        tzset();
    }
};

QTEST_GUILESS_MAIN(TstDateTexts)
#include "tst_datetexts.moc"
