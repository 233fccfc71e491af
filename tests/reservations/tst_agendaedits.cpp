/*
 * Tests AgendaEdits (block, remove, move, resize, assign and the day report SQL) against a live
 * database built by TestFixture. Each test adds AJANDA rows with the ReservationTestData helpers,
 * runs an edit on an Event built by shown() the way the calendar loaded it, and reads the row back
 * through stored(). OtherDesk writes from a second connection to act as another desk changing or
 * posting the row after the load. The edit's Result (done plus a message constant) and the stored
 * columns are both checked, so a refused edit must also leave the row as it was.
 */
#include "ReservationTestData.h"

#include "session/TFDM.h"

#include "core/MorvaniDB.h"
#include "reservations/AgendaEdits.h"

#include <QSqlQuery>
#include <QTest>

using namespace ReservationTestData;
using AgendaQuery::Mode;

// The agenda's writes on both engines: each change is refused for a posted row and for a row
// another desk changed after the load, and the second staff member's copy moves GOREVLIID2.
namespace {

// Two days ahead, so no edit is refused for lying in the past. Finish is one hour after Start.
const QDateTime Start(QDate::currentDate().addDays(2), QTime(10, 0));
const QDateTime Finish = Start.addSecs(3600);

// The event as the calendar would hold it after the load: Start to Finish, staff mode, and the
// FOLYOCOUNTER value it had when read. A null QVariant counter is used in moveAndResize for a NULL
// column.
AgendaEdits::Event shown(qint64 id, qint64 staff = 1, const QVariant &counter = 0)
{
    AgendaEdits::Event e;
    e.id = id;
    e.start = Start;
    e.finish = Finish;
    e.mode = Mode::Staff;
    e.resource = staff;
    e.folioCounter = counter;
    return e;
}

// exists stays false when no row with the id is found, and the other fields then keep their
// defaults.
struct Stored
{
    QDateTime start, finish;
    qint64 staff = 0, staff2 = 0, place = 0;
    bool exists = false;
};

// A failed query aborts the whole test run through qFatal. A missing row returns a default Stored.
// NULL id columns read as 0 through toLongLong.
Stored stored(TestFixture &fx, qint64 id)
{
    QSqlQuery q = fx.db().query();
    if (!fx.db().exec(
            q,
            QStringLiteral("SELECT START,FINISH,GOREVLIID,GOREVLIID2,MEKANID FROM AJANDA WHERE ID=")
                + QString::number(id)))
        qFatal("%s", qPrintable(fx.db().lastError().text()));
    Stored s;
    if (!q.next())
        return s;
    s = {SqlDialect::parseDateTime(q.value(0)),
         SqlDialect::parseDateTime(q.value(1)),
         q.value(2).toLongLong(),
         q.value(3).toLongLong(),
         q.value(4).toLongLong(),
         true};
    return s;
}

// Another desk on a connection of its own.
class OtherDesk
{
public:
    // Uses its own TMorvaniDB with the fixture's connection string, so its statements come from a
    // second connection, as another desk's would.
    explicit OtherDesk(TestFixture &fx)
        : m_db(QStringLiteral("otherdesk"))
    {
        m_db.setConnectionString(fx.connectionString());
        m_db.open();
    }
    void run(const QString &sql) { m_db.execOrThrow(sql); }

private:
    TMorvaniDB m_db;
};

} // namespace

class tst_AgendaEdits : public QObject
{
    Q_OBJECT

private slots:
    // block must write one row for staff 4 with DURUM 2, a null PARENTID and MEKANID, fixed
    // caption and message text, and a fixed label colour. All of these are checked column by
    // column.
    void blockRow()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        AgendaEdits edits(fx.sdm());
        const QDateTime from(QDate::currentDate(), QTime(14, 0));
        const qint64 id = edits.block(Mode::Staff, 4, from, from.addSecs(3600));
        QVERIFY(id > 0);
        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(
            q,
            QStringLiteral("SELECT PARENTID,TYPE,DURUM,START,FINISH,OPTIONS,CAPTION,MESSAGE,"
                           "LABELCOLOR,GOREVLIID,MEKANID FROM AJANDA WHERE ID=")
                + QString::number(id)));
        QVERIFY(q.next());
        QVERIFY(q.value(0).isNull());
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), 2);
        QCOMPARE(SqlDialect::parseDateTime(q.value(3)), from);
        QCOMPARE(SqlDialect::parseDateTime(q.value(4)), from.addSecs(3600));
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toString(), QStringLiteral("O F F   Z A M A N"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("O F F   Z A M A N"));
        QCOMPARE(q.value(8).toInt(), 0x808080);
        QCOMPARE(q.value(9).toInt(), 4);
        QVERIFY(q.value(10).isNull());
    }

    // The setting is written to the config only when it is not empty. An unset setting and "1"
    // both refuse the delete. "0" allows it, unless the row is posted (counter 12).
    void deleteRules_data()
    {
        QTest::addColumn<QString>("setting"); // empty: not written (default)
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("default: refused") << QString() << 0 << false;
        QTest::newRow("cancel instead: refused") << QStringLiteral("1") << 0 << false;
        QTest::newRow("deleting allowed") << QStringLiteral("0") << 0 << true;
        QTest::newRow("deleting allowed, posted") << QStringLiteral("0") << 12 << false;
    }
    void deleteRules()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(QString, setting);
        QFETCH(int, counter);
        QFETCH(bool, deleted);
        TestFixture fx;
        if (!setting.isEmpty())
            fx.sdm().ConfigWrite(AgendaEdits::CancelInsteadSection, AgendaEdits::CancelInsteadKey,
                                 setting);
        const qint64 id = addReservation(fx, Start, Finish, 1);
        // The same counter goes into the stored row and into the shown event, so the loaded event
        // and the row agree.
        fx.exec(
            QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER=%1 WHERE ID=%2").arg(counter).arg(id));
        AgendaEdits edits(fx.sdm());
        const AgendaEdits::Result r = edits.remove(shown(id, 1, counter));
        QCOMPARE(r.done, deleted);
        // Both reasons for refusing give the same DeleteRefused message.
        QCOMPARE(r.message, deleted ? QString() : AgendaEdits::DeleteRefused);
        QCOMPARE(stored(fx, id).exists, !deleted);
    }

    // posted before the load (the calendar refuses at once) and after it (another desk posted
    // the row: the conditioned write finds nothing)
    void postedRefused_data()
    {
        QTest::addColumn<bool>("resize");
        QTest::addColumn<bool>("postedAfterLoad");
        QTest::addColumn<QString>("message");
        QTest::newRow("move, posted") << false << false << AgendaEdits::MovePosted;
        QTest::newRow("resize, posted") << true << false << AgendaEdits::ResizePosted;
        QTest::newRow("move, posted by another desk") << false << true << AgendaEdits::MovePosted;
        QTest::newRow("resize, posted by another desk")
            << true << true << AgendaEdits::ResizePosted;
    }
    void postedRefused()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(bool, resize);
        QFETCH(bool, postedAfterLoad);
        QFETCH(QString, message);
        TestFixture fx;
        const qint64 id = addReservation(fx, Start, Finish, 1);
        OtherDesk other(fx);
        // The other desk posts the row (FOLYOCOUNTER 5, KNO 301) before the edit in every case.
        other.run(QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER=5,KNO=301 WHERE ID=")
                  + QString::number(id));
        AgendaEdits edits(fx.sdm());
        // With postedAfterLoad false the event already carries counter 5, so it shows as posted.
        // With it true the event carries 0, the value before the other desk's write.
        const AgendaEdits::Event e = shown(id, 1, postedAfterLoad ? QVariant(0) : QVariant(5));
        // The resize adds 30 minutes to the finish. The move shifts the row by two hours and hands
        // it to staff 2.
        const AgendaEdits::Result r = resize
            ? edits.resize(e, Start, Finish.addSecs(1800))
            : edits.move(e, Start.addSecs(7200), Finish.addSecs(7200), 2);
        QVERIFY(!r.done);
        QCOMPARE(r.message, message);
        // Whichever way the edit was refused, the start, the finish and the staff member must be
        // the ones the row was added with.
        const Stored s = stored(fx, id);
        QCOMPARE(s.start, Start);
        QCOMPARE(s.finish, Finish);
        QCOMPARE(s.staff, 1);
    }

    // another desk changed the row after the load: nothing is overwritten
    void changedSinceLoad_data()
    {
        QTest::addColumn<QString>("change");
        // START=FINISH moves the start, GOREVLIID=3 reassigns the row, and an empty change deletes
        // it.
        QTest::newRow("moved") << QStringLiteral("START=FINISH");
        QTest::newRow("other staff") << QStringLiteral("GOREVLIID=3");
        QTest::newRow("deleted") << QString();
    }
    void changedSinceLoad()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(QString, change);
        TestFixture fx;
        const qint64 id = addReservation(fx, Start, Finish, 1);
        OtherDesk other(fx);
        other.run(change.isEmpty()
                      ? QStringLiteral("DELETE FROM AJANDA WHERE ID=") + QString::number(id)
                      : QStringLiteral("UPDATE AJANDA SET ") + change + QStringLiteral(" WHERE ID=")
                          + QString::number(id));
        // Read after the other desk's write, so the check shows that the refused move itself wrote
        // nothing. In the deleted case both before and after are the default Stored.
        const Stored before = stored(fx, id);
        AgendaEdits edits(fx.sdm());
        // shown(id) still carries the original times and staff 1, so it no longer matches the
        // stored row.
        const AgendaEdits::Result r = edits.move(shown(id), Start.addDays(1), Finish.addDays(1), 2);
        QVERIFY(!r.done);
        QCOMPARE(r.message, AgendaEdits::Changed);
        const Stored after = stored(fx, id);
        QCOMPARE(after.start, before.start);
        QCOMPARE(after.staff, before.staff);
    }

    void moveAndResize()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        const qint64 id = addReservation(fx, Start, Finish, 1, 6);
        // A NULL FOLYOCOUNTER, loaded as a null QVariant, is accepted as not posted.
        fx.exec(QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER=NULL WHERE ID=")
                + QString::number(id));
        AgendaEdits edits(fx.sdm());
        AgendaEdits::Event e = shown(id, 1, QVariant());
        // 10:00 to 11:00 becomes 11:00 to 12:00 under staff 2. MEKANID 6 is not touched.
        QVERIFY(edits.move(e, Start.addSecs(3600), Finish.addSecs(3600), 2).done);
        Stored s = stored(fx, id);
        QCOMPARE(s.start, Start.addSecs(3600));
        QCOMPARE(s.staff, 2);
        QCOMPARE(s.place, 6);
        // The event takes on the stored values, as after a reload. Left stale, it would hit the
        // changed-since-load refusal that changedSinceLoad shows.
        e.start = s.start;
        e.finish = s.finish;
        e.resource = 2;
        QVERIFY(edits.resize(e, s.start, s.finish.addSecs(1800)).done);
        // 12:00 plus 30 minutes: the finish is now Finish plus 5400 seconds.
        QCOMPARE(stored(fx, id).finish, Finish.addSecs(3600 + 1800));
        // by place: the place column moves, the staff member stays
        AgendaEdits::Event byPlace = e;
        byPlace.mode = Mode::Place;
        byPlace.resource = 6;
        // The finish is brought up to the resized value so that the loaded event matches the row
        // again.
        byPlace.finish = Finish.addSecs(3600 + 1800);
        QVERIFY(edits.move(byPlace, Start, Finish, 7).done);
        s = stored(fx, id);
        QCOMPARE(s.place, 7);
        QCOMPARE(s.staff, 2);
    }

    // the copy in the second staff member's column stands for GOREVLIID2
    void secondStaffMove_data()
    {
        QTest::addColumn<qint64>("shownStaff");
        QTest::addColumn<qint64>("staff");
        QTest::addColumn<qint64>("staff2");
        // A copy shown under staff 1 rewrites GOREVLIID (1 to 5) and keeps GOREVLIID2 at 2. A copy
        // shown under staff 2 keeps GOREVLIID at 1 and rewrites GOREVLIID2 (2 to 5).
        QTest::newRow("first staff member's copy") << qint64(1) << qint64(5) << qint64(2);
        QTest::newRow("second staff member's copy") << qint64(2) << qint64(1) << qint64(5);
    }
    void secondStaffMove()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(qint64, shownStaff);
        QFETCH(qint64, staff);
        QFETCH(qint64, staff2);
        TestFixture fx;
        const qint64 id = addReservation(fx, Start, Finish, 1);
        fx.exec(QStringLiteral("UPDATE AJANDA SET GOREVLIID2=2 WHERE ID=") + QString::number(id));
        AgendaEdits edits(fx.sdm());
        AgendaEdits::Event e = shown(id, shownStaff);
        // With twoStaffView set, the shown resource decides which of the two staff columns the
        // move rewrites.
        e.twoStaffView = true;
        QVERIFY(edits.move(e, Start.addSecs(1800), Finish.addSecs(1800), 5).done);
        const Stored s = stored(fx, id);
        QCOMPARE(s.staff, staff);
        QCOMPARE(s.staff2, staff2);
        QCOMPARE(s.start, Start.addSecs(1800));
    }

    void assign_data()
    {
        // mode 1 assigns by staff and 0 by place. dayOffset counts days from today at 23:00.
        // finishMinutes is the expected length. caption is the expected CAPTION text.
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("finishMinutes");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("caption");
        const QString longName = QStringLiteral("Uzun İsimli Bakım Uygulaması Sıcak Taş ile");
        // With SURE set to 45, the row gets 45 minutes and the caption "service / staff name".
        QTest::newRow("45 minutes, staff")
            << 45 << 1 << 1 << QString() << 45 << QStringLiteral("Masaj")
            << QStringLiteral("Masaj / Elif");
        // A service with SURE 0 gets a one-hour slot.
        QTest::newRow("no duration: one hour")
            << 0 << 1 << 1 << QString() << 60 << QStringLiteral("Masaj")
            << QStringLiteral("Masaj / Elif");
        QTest::newRow("by place: MEKANID")
            << 30 << 0 << 0 << QString() << 30 << QStringLiteral("Masaj")
            << QStringLiteral("Masaj / Oda 4");
        // A 41-character service name plus " / Elif" comes to 48 characters, still within the
        // 50-character cut, so this row checks that the text is kept whole.
        QTest::newRow("caption cut at 50") << 30 << 1 << 0 << QString() << 30 << longName
                                           << (longName + QStringLiteral(" / Elif")).left(50);
        // Yesterday is refused with PastRefused, and no time is written.
        QTest::newRow("past day refused") << 30 << 1 << -1 << AgendaEdits::PastRefused << 0
                                          << QStringLiteral("Masaj") << QString();
    }
    void assign()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(int, minutes);
        QFETCH(int, mode);
        QFETCH(int, dayOffset);
        QFETCH(QString, message);
        QFETCH(int, finishMinutes);
        QFETCH(QString, service);
        QFETCH(QString, caption);
        TestFixture fx;
        addService(fx, 3, service, 100, {}, minutes);
        addStaff(fx, 4, QStringLiteral("Elif"));
        addPlace(fx, 4, QStringLiteral("Oda 4"));
        // A line with a service (3) and a member (9) but no time, staff or place, waiting to be
        // assigned.
        fx.exec(QStringLiteral("INSERT INTO AJANDA (TYPE,HIZMETID,UYEID,DURUM) VALUES (0,3,9,0)"));
        const qint64 line = fx.scalar(QStringLiteral("SELECT MAX(ID) FROM AJANDA")).toLongLong();
        const QDateTime at(QDate::currentDate().addDays(dayOffset), QTime(23, 0));
        AgendaEdits edits(fx.sdm());
        // The question text is checked exactly, trailing space included.
        QCOMPARE(AgendaEdits::assignQuestion(QStringLiteral("Masaj")),
                 QStringLiteral("Masaj İçin Tarih ve Kaynak Ataması Yapılacaktır "));
        const AgendaEdits::Result r = edits.assign(line, Mode(mode), 4, at);
        QCOMPARE(r.message, message);
        const Stored s = stored(fx, line);
        // A refused assign leaves START unset.
        if (!message.isEmpty()) {
            QVERIFY(!s.start.isValid());
            return;
        }
        QCOMPARE(s.start, at);
        QCOMPARE(s.finish, at.addSecs(60 * finishMinutes));
        // Staff and place both use id 4, so the caption shows which name was picked. The column
        // that was not chosen stays NULL, which reads as 0.
        QCOMPARE(mode == 0 ? s.place : s.staff, 4);
        QCOMPARE(mode == 0 ? s.staff : s.place, 0);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT CAPTION FROM AJANDA WHERE ID=")
                           + QString::number(line))
                     .toString(),
                 caption);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT LABELCOLOR FROM AJANDA WHERE ID=")
                           + QString::number(line))
                     .toInt(),
                 0x00ffff);
    }

    // a move, a resize and a delete of a shown event are one statement each
    // Each change is one write of the row, and each write has its change-log row (the deleted
    // row whole, so that it can be restored); the delete reads the row first for that.
    void oneWriteEachWithItsLogRow()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        // "0" allows deleting, as in deleteRules. Otherwise the remove below would be refused.
        fx.sdm().ConfigWrite(AgendaEdits::CancelInsteadSection, AgendaEdits::CancelInsteadKey,
                             QStringLiteral("0"));
        const qint64 id = addReservation(fx, Start, Finish, 1);
        // The user code lets the LOG query below pick out only this test's rows.
        fx.db().eUserCode = QStringLiteral("DESK1");
        AgendaEdits edits(fx.sdm());
        QStringList writes;
        // The hook sees every statement. Statements starting with SELECT, and any that do not
        // mention AJANDA, are left out of the count.
        fx.db().onStatementBegin = [&writes](TMorvaniDB &, const QString &sql) {
            if (sql.contains(QStringLiteral("AJANDA")) && !sql.startsWith(QStringLiteral("SELECT")))
                writes << sql;
        };
        AgendaEdits::Event e = shown(id);
        QVERIFY(edits.move(e, Start.addSecs(600), Finish.addSecs(600), 2).done);
        // The event is kept in step with the stored row before each further edit, as in
        // moveAndResize.
        e.start = Start.addSecs(600);
        e.finish = Finish.addSecs(600);
        e.resource = 2;
        // 10:10 to 12:10 shrinks back to 10:10 to 11:00. The staff member stays 2.
        QVERIFY(edits.resize(e, e.start, Finish).done);
        e.finish = Finish;
        QVERIFY(edits.remove(e).done);
        fx.db().onStatementBegin = nullptr;
        // Three statements in all, one for each edit. Only the first (an UPDATE) and the last (a
        // DELETE) have their text checked.
        QCOMPARE(writes.size(), 3);
        QVERIFY(writes.at(0).startsWith(QStringLiteral("UPDATE AJANDA SET START=")));
        QVERIFY(writes.at(2).startsWith(QStringLiteral("DELETE FROM AJANDA WHERE ID=")));
        QVERIFY(!stored(fx, id).exists);

        QSqlQuery q = fx.db().query();
        // TABLE and USER are SQL keywords, so those column names are quoted.
        QVERIFY(fx.db().exec(q, QStringLiteral("SELECT ISLEM,DEGISIKLIK,ICERIK1,KAYITNO FROM LOG WHERE \"TABLE\"='AJANDA' "
                                               "AND \"USER\"='DESK1' ORDER BY LOGID")));
        QStringList kinds;
        QStringList changes;
        QString deleted;
        while (q.next()) {
            kinds << q.value(0).toString();
            changes << q.value(1).toString();
            // Every log row must point at the event through KAYITNO.
            QCOMPARE(q.value(3).toString(), QString::number(id));
            if (q.value(0).toString() == QLatin1String("SIL"))
                deleted = q.value(2).toString();
        }
        QCOMPARE(kinds, (QStringList{"YENILE", "YENILE", "SIL"}));
        // The move records the staff change from 1 to 2. The resize left the staff alone, so
        // GOREVLIID is absent from its change. The deleted row's text shows staff 2, its value
        // after the move.
        QVERIFY2(changes.at(0).contains(QStringLiteral("GOREVLIID:1->2")), qPrintable(changes.at(0)));
        QVERIFY2(!changes.at(1).contains(QStringLiteral("GOREVLIID")), qPrintable(changes.at(1)));
        QVERIFY2(deleted.contains(QStringLiteral("GOREVLIID   : 2")), qPrintable(deleted));
    }

    void assignRefusesPostedAndPastLines()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        // One row is posted through FOLYOCOUNTER 4, and the other lies at 10:00 yesterday.
        const qint64 posted = addReservation(fx, Start, Finish, 1);
        fx.exec(QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER=4 WHERE ID=")
                + QString::number(posted));
        const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(10, 0));
        const qint64 past = addReservation(fx, yesterday, yesterday.addSecs(3600), 1);
        AgendaEdits edits(fx.sdm());
        // The posted line gets MovePosted, and the past line gets PastLineRefused even though its
        // target time is in the future. Neither row's start changes.
        QCOMPARE(edits.assign(posted, Mode::Staff, 2, Start.addDays(1)).message,
                 AgendaEdits::MovePosted);
        QCOMPARE(edits.assign(past, Mode::Staff, 2, Start).message, AgendaEdits::PastLineRefused);
        QCOMPARE(stored(fx, past).start, yesterday);
        QCOMPARE(stored(fx, posted).start, Start);
    }

    // "Yetkili Günlük Raporu": the day of the event's resource by the mode's column
    void dayReport_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("shownResource");
        QTest::addColumn<bool>("twoStaffView");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("staff 1") << 1 << qint64(1) << false << true
                                 << QStringList {"a", "b", "ops"};
        QTest::newRow("staff 1 without optional")
            << 1 << qint64(1) << false << false << QStringList {"a", "b"};
        QTest::newRow("place 6") << 0 << qint64(6) << false << true << QStringList {"a", "c"};
        QTest::newRow("second staff copy")
            << 1 << qint64(2) << true << true << QStringList {"a", "c"};
    }
    void dayReport()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(int, mode);
        QFETCH(qint64, shownResource);
        QFETCH(bool, twoStaffView);
        QFETCH(bool, optional);
        QFETCH(QStringList, expected);
        TestFixture fx;
        TFDM(fx.sdm()).create(); // the views
        QHash<qint64, QString> names;
        // Row a is staff 1, place 6, with GOREVLIID2 2. b is staff 1 at place 7, c is staff 2 at
        // place 6, ops is staff 1 with OPS=1, and the next-day row must never appear.
        const qint64 a = addReservation(fx, Start, Finish, 1, 6);
        names[a] = "a";
        fx.exec(QStringLiteral("UPDATE AJANDA SET GOREVLIID2=2,RESID=99 WHERE ID=")
                + QString::number(a));
        names[addReservation(fx, Start.addSecs(7200), Finish.addSecs(7200), 1, 7)] = "b";
        names[addReservation(fx, Start.addSecs(7200), Finish.addSecs(7200), 2, 6)] = "c";
        const qint64 ops = addReservation(fx, Start.addSecs(3600), Finish.addSecs(3600), 1, 8);
        names[ops] = "ops";
        fx.exec(QStringLiteral("UPDATE AJANDA SET OPS=1 WHERE ID=") + QString::number(ops));
        names[addReservation(fx, Start.addDays(1), Finish.addDays(1), 1, 6)] = "next day";
        AgendaEdits edits(fx.sdm());
        AgendaEdits::Event e = shown(a, shownResource);
        e.mode = Mode(mode);
        e.twoStaffView = twoStaffView;
        QSqlQuery q = fx.db().query();
        // By staff 1 the report gives a, b and ops, with ops only when optional is set. By place 6
        // it gives a and c. The copy under staff 2 with twoStaffView gives a (through GOREVLIID2)
        // and c (through GOREVLIID).
        QVERIFY(fx.db().exec(q, edits.dayReportSql(e, optional)));
        QStringList got;
        while (q.next())
            got << names.value(q.value(QStringLiteral("ID")).toLongLong());
        // Sorted, so the order of the SQL result does not matter.
        got.sort();
        QCOMPARE(got, expected);
    }

    void dayReportNeedsAnEvent()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        AgendaEdits edits(fx.sdm());
        try {
            // An event with id 0 counts as no event. If nothing is thrown, QFAIL ends the test.
            edits.dayReportSql(shown(0), true);
            QFAIL("no event chosen must be refused");
        } catch (const EException &e) {
            QCOMPARE(e.message(), AgendaEdits::NoEventChosen);
        }
    }
};

QTEST_MAIN(tst_AgendaEdits)
#include "tst_agendaedits.moc"
