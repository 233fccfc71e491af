/*
 * Runs two desk workers as separate processes through DeskRace on one agenda row per round, then
 * reads the row back from AJANDA. Each round books a new one-hour reservation and sends both
 * workers the same line from shown(). It collects one answer per worker, in the order the workers
 * were listed. rowOf then reads the stored start, staff and folio counter. The answers decide
 * which of the allowed end states the row must be in.
 */
#include "ReservationTestData.h"

#include "DeskRace.h"

#include <QSqlQuery>

using namespace ReservationTestData;

// Desks in separate processes acting on one agenda event at the same moment, many times over:
// a posted event is never moved after its posting, and of two desks moving it exactly one
// wins while the other is told; nothing is overwritten unseen.
namespace {

// Stored state of one AJANDA row. FOLYOCOUNTER is read through COALESCE, so a row never posted
// gives counter 0.
struct Row
{
    QDateTime start;
    qint64 staff = 0;
    int counter = 0;
};

// A failed query or a missing row ends the whole test process through qFatal instead of returning
// an empty Row.
Row rowOf(TestFixture &fx, qint64 id)
{
    QSqlQuery q = fx.db().query();
    if (!fx.db().exec(
            q,
            QStringLiteral("SELECT START,GOREVLIID,COALESCE(FOLYOCOUNTER,0) FROM AJANDA WHERE ID=")
                + QString::number(id))
        || !q.next())
        qFatal("row %lld: %s", id, qPrintable(fx.db().lastError().text()));
    return {SqlDialect::parseDateTime(q.value(0)), q.value(1).toLongLong(), q.value(2).toInt()};
}

// Builds the line sent to both workers: id, start, start plus one hour, and a trailing 1 that
// matches the staff id given to addReservation. It therefore describes the row exactly as it was
// just written.
QByteArray shown(qint64 id, const QDateTime &start)
{
    return QByteArray::number(id) + ' ' + start.toString(Qt::ISODate).toLatin1() + ' '
        + start.addSecs(3600).toString(Qt::ISODate).toLatin1() + " 1";
}

} // namespace

class tst_AgendaRace : public QObject
{
    Q_OBJECT

private slots:
    void moveWhilePosting()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        const int rounds = 20;
        // Each worker gets the fixture folder, its role and the round count. The answers come back
        // in this list's order, so index 0 is the mover and index 1 is the poster.
        DeskRace race(QStringLiteral(AGENDA_WORKER),
                      {{fx.folder(), QStringLiteral("move2"), QString::number(rounds)},
                       {fx.folder(), QStringLiteral("post"), QString::number(rounds)}});
        QVERIFY2(race.ready(), qPrintable(race.error()));
        int moved = 0;
        for (int round = 0; round < rounds; ++round) {
            // Each round books a different day, so no two rounds share a slot.
            const QDateTime start(QDate::currentDate().addDays(1 + round), QTime(10, 0));
            const qint64 id = addReservation(fx, start, start.addSecs(3600), 1);
            const QList<QByteArray> answers = race.round(shown(id, start));
            QCOMPARE(answers.value(1), QByteArray("posted"));
            const Row r = rowOf(fx, id);
            // Whichever desk went first, the poster answers posted and the row ends with counter
            // 7.
            QCOMPARE(r.counter, 7);
            // The race order is not fixed, so both outcomes are accepted. A move that lands shifts
            // the start by two hours and the staff to 2. A refused move leaves the row as booked.
            if (answers.value(0) == "moved") {
                ++moved; // moved first, posted after: the posting holds the new time
                QCOMPARE(r.start, start.addSecs(7200));
                QCOMPARE(r.staff, 2);
            } else {
                QCOMPARE(answers.value(0), QByteArray("refused-posted"));
                QCOMPARE(r.start, start);
                QCOMPARE(r.staff, 1);
            }
        }
        qInfo("moved before the posting in %d of %d rounds", moved, rounds);
        // The worker processes must have ended after the last round.
        QVERIFY(race.finished());
    }

    void twoDesksMoveOneEvent()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        const int rounds = 20;
        DeskRace race(QStringLiteral(AGENDA_WORKER),
                      {{fx.folder(), QStringLiteral("move1"), QString::number(rounds)},
                       {fx.folder(), QStringLiteral("move3"), QString::number(rounds)}});
        QVERIFY2(race.ready(), qPrintable(race.error()));
        for (int round = 0; round < rounds; ++round) {
            const QDateTime start(QDate::currentDate().addDays(1 + round), QTime(10, 0));
            const qint64 id = addReservation(fx, start, start.addSecs(3600), 1);
            const QList<QByteArray> answers = race.round(shown(id, start));
            // Exactly one mover wins; the other gets refused-changed. The joined answers are
            // printed when this fails.
            QVERIFY2(answers.count("moved") == 1 && answers.count("refused-changed") == 1,
                     answers.join(' ').constData());
            // move1 shifts the start by one hour and move3 by three. If index 0 (move1) answered
            // moved, the start is start plus 3600 s; otherwise it is start plus 10800 s.
            const int hours = answers.value(0) == "moved" ? 1 : 3;
            QCOMPARE(rowOf(fx, id).start, start.addSecs(3600 * hours));
        }
        QVERIFY(race.finished());
    }
};

QTEST_MAIN(tst_AgendaRace)
#include "tst_agendarace.moc"
