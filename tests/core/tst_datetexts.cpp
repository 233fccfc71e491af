// The digit-by-digit date texts give what QDateTime::toString gives for their patterns.
#include "core/DateTexts.h"

#include <QTest>

class TstDateTexts : public QObject
{
    Q_OBJECT
private slots:
    void sameAsToString_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("ordinary") << QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
        QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        QTest::newRow("last second") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999));
        QTest::newRow("year 1") << QDateTime(QDate(1, 2, 3), QTime(4, 5, 6));
        QTest::newRow("three-digit year") << QDateTime(QDate(999, 10, 11), QTime(12, 13, 14));
        QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(1, 2, 3));
        QTest::newRow("time-only day") << QDateTime(QDate(1899, 12, 30), QTime(7, 0));
        QTest::newRow("year 0 and before") << QDateTime(QDate(-5, 6, 7), QTime(8, 9, 10));
        QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 2), QTime(3, 4, 5));
        QTest::newRow("invalid") << QDateTime();
    }
    void sameAsToString()
    {
        QFETCH(QDateTime, value);
        QCOMPARE(DateTexts::dayMonthYear(value.date()), value.date().toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(DateTexts::hourMinuteSecond(value.time()), value.time().toString(QStringLiteral("HH:mm:ss")));
        QCOMPARE(DateTexts::dayMonthYearTime(value), value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        QCOMPARE(DateTexts::isoDateTime(value), value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(DateTexts::isoDateTime(value.date(), value.time()), DateTexts::isoDateTime(value));
    }
};

QTEST_GUILESS_MAIN(TstDateTexts)
#include "tst_datetexts.moc"
