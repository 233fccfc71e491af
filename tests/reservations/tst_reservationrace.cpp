#include "ReservationTestData.h"

#include "DeskRace.h"

using namespace ReservationTestData;

// Two desks book the same staff member for overlapping times at the same moment, many times
// over, each answering No to the double-booking question: every time exactly one reservation
// is written and the other desk is asked (and refused), never both written unseen.
class tst_ReservationRace : public QObject
{
    Q_OBJECT

private slots:
    void twoDesksBookOneStaffMember()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        addStaff(fx, 1, QStringLiteral("Elif"));
        const int rounds = 20;
        const QStringList args{fx.folder(), QStringLiteral("1"), QString::number(rounds)};
        DeskRace race(QStringLiteral(RESERVATION_WORKER), {args, args});
        QVERIFY2(race.ready(), qPrintable(race.error()));
        const QDate first = QDate::currentDate().addDays(1);
        for (int round = 0; round < rounds; ++round) {
            const QDate day = first.addDays(round);
            const QByteArray times[2] = {
                QDateTime(day, QTime(10, 0)).toString(Qt::ISODate).toLatin1() + ' '
                    + QDateTime(day, QTime(11, 0)).toString(Qt::ISODate).toLatin1(),
                QDateTime(day, QTime(10, 30)).toString(Qt::ISODate).toLatin1() + ' '
                    + QDateTime(day, QTime(11, 30)).toString(Qt::ISODate).toLatin1()};
            const QList<QByteArray> answers = race.round(QList<QByteArray>{times[round % 2], times[(round + 1) % 2]});
            QVERIFY2(answers.count("ok") == 1 && answers.count("refused") == 1, answers.join(' ').constData());
            const SqlDialect &d = fx.db().dialect();
            QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE START>=%1 AND START<%2")
                                   .arg(d.dateLiteral(day), d.dateLiteral(day.addDays(1))))
                         .toInt(),
                     1);
        }
        QVERIFY(race.finished());
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt(), rounds);
    }
};

QTEST_MAIN(tst_ReservationRace)
#include "tst_reservationrace.moc"
