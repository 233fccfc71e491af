#include "ReservationTestData.h"

#include <QProcess>

#include <memory>
#include <vector>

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
        std::vector<std::unique_ptr<QProcess>> desks;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(RESERVATION_WORKER), {fx.folder(), QStringLiteral("1"), QString::number(rounds)});
            QVERIFY2(p->waitForStarted(10000), qPrintable(p->errorString()));
            desks.push_back(std::move(p));
        }
        auto readLine = [](QProcess &p) {
            while (!p.canReadLine() && p.state() == QProcess::Running)
                p.waitForReadyRead(30000);
            return p.readLine().trimmed();
        };
        for (auto &p : desks)
            QCOMPARE(readLine(*p), QByteArray("ready"));
        const QDate first = QDate::currentDate().addDays(1);
        for (int round = 0; round < rounds; ++round) {
            const QDate day = first.addDays(round);
            const QByteArray times[2] = {
                QDateTime(day, QTime(10, 0)).toString(Qt::ISODate).toLatin1() + ' '
                    + QDateTime(day, QTime(11, 0)).toString(Qt::ISODate).toLatin1(),
                QDateTime(day, QTime(10, 30)).toString(Qt::ISODate).toLatin1() + ' '
                    + QDateTime(day, QTime(11, 30)).toString(Qt::ISODate).toLatin1()};
            for (int i = 0; i < 2; ++i)
                desks[i]->write("go " + times[(i + round) % 2] + '\n');
            for (auto &p : desks)
                QVERIFY(p->waitForBytesWritten(10000));
            QList<QByteArray> answers;
            for (auto &p : desks)
                answers << readLine(*p);
            QVERIFY2(answers.count("ok") == 1 && answers.count("refused") == 1, answers.join(' ').constData());
            const SqlDialect &d = fx.db().dialect();
            QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE START>=%1 AND START<%2")
                                   .arg(d.dateLiteral(day), d.dateLiteral(day.addDays(1))))
                         .toInt(),
                     1);
        }
        for (auto &p : desks) {
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitCode(), 0);
        }
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA")).toInt(), rounds);
    }
};

QTEST_MAIN(tst_ReservationRace)
#include "tst_reservationrace.moc"
