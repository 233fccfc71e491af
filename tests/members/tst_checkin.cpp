/*
 * Tests the card reading of CheckInService against a TestFixture database whose clock stands at
 * Now: check-in and check-out, the entry window's period, quota, debt and key checks, hotel
 * guests, and a two-process race for one key. Each slot builds its own fixture, seeds it with raw
 * SQL through the static helpers, drives the service, then checks rows of UYEGELIS and LOG with
 * counting queries. The statement tests swap the connection's onStatementBegin hook, either
 * through StatementRecorder or directly, and put the previous hook back before the fixture is
 * checked further. Prompts passed to readCard stand for the check-in window and decide through
 * their RecordEntry callback which key is written.
 */
#include "TestFixture.h"
#include "core/ConnectionSettings.h"
#include "core/ConnectionString.h"
#include "core/EException.h"
#include "core/PasswordDigits.h"
#include "members/CheckInService.h"
#include "members/FrontDeskSql.h"
#include "members/HotelDatabase.h"
#include "StatementRecorder.h"

#include "DeskRace.h"
#include <QRegularExpression>
#include <QSqlQuery>

#include <memory>
#include <vector>

// Card reading at the desk: members in and out, the check-in window's checks (period, quota,
// debt, key), hotel guests, and two desks racing for one locker key.
class tst_CheckIn : public QObject
{
    Q_OBJECT

    static const QDateTime Now; // the fixture's clock

    // Inserts a member with fixed name, phones and VIP 1. The optional extra columns and their
    // values each get a leading comma only when non-empty, so the column list and the value list
    // stay the same length. The card is quoted through SqlDialect::quote, which lets cards such as
    // "O'10" be seeded.
    static void addMember(TestFixture &fx, int id, const QString &card, const QString &extra = {},
                          const QString &extraValues = {})
    {
        // The chained arg calls fill %1 with the extra columns, %2 with the id, %3 with the quoted
        // card and %4 with the extra values, in that order.
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,TEL,CEP,VIP%1) VALUES (%2,'Ayşe','Yılmaz',%3,"
                               "'0212','0532',1%4)")
                    .arg(extra.isEmpty() ? QString() : QLatin1Char(',') + extra)
                    .arg(id)
                    .arg(SqlDialect::quote(card))
                    .arg(extraValues.isEmpty() ? QString() : QLatin1Char(',') + extraValues));
    }
    // Settings go to the "Giris" section. hotelEntryOffSkipsGuests expects a change made between
    // two reads to be seen by the second read.
    static void setting(TestFixture &fx, const QString &key, const QString &value)
    {
        fx.sdm().settings().ConfigWrite(QStringLiteral("Giris"), key, value);
    }
    // Entry is always at 09:00. An open visit has CIKISSAAT NULL and TIP GELDI; a closed one left
    // at 10:00 with TIP CIKTI. With no card given the empty string is quoted, so KARTNO is ''
    // rather than NULL.
    static void addVisit(TestFixture &fx, int member, const QDate &day, bool open = false, const QString &card = {})
    {
        // The dialect gives the date and time literals, so the same inserts work on SQLite and
        // PostgreSQL.
        const SqlDialect &d = fx.db().dialect();
        fx.exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,KARTNO) VALUES (%1,%2,%3,%4,%5,%6)")
                    .arg(member)
                    .arg(d.dateLiteral(day), d.timeLiteral(QTime(9, 0)),
                         open ? QStringLiteral("NULL") : d.timeLiteral(QTime(10, 0)),
                         SqlDialect::quote(open ? QStringLiteral("GELDI") : QStringLiteral("CIKTI")),
                         SqlDialect::quote(card)));
    }
    // The condition is appended unchanged; callers pass "1=1" to count every visit.
    static int count(TestFixture &fx, const QString &where)
    {
        return fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE ") + where).toInt();
    }
    // A prompt that completes the check-in window at once with a key.
    static CheckInService::KeyPrompt completeWith(const QString &key, int *shown = nullptr)
    {
        // The card is ignored. When shown is given it counts how often the window was shown, as
        // keysAreCutUniqueAndOptional checks with exactly one.
        return [key, shown](const QString &, const CheckInService::RecordEntry &record) {
            if (shown)
                ++*shown;
            // record can throw, for example KeyInUse; here a throw leaves the prompt and reaches
            // readCard.
            record(key);
            return true;
        };
    }
    // The hotel connection on a stand-in hotel database: a file beside the program for SQLite,
    // the test's own database for PostgreSQL.
    static std::unique_ptr<TMorvaniDB> hotel(TestFixture &fx)
    {
        // The hotel settings must be written before hotelConnectionString reads them below. For
        // PostgreSQL the user, encoded password and server are copied from the test's own
        // connection string, so the hotel tables live in the test database.
        SettingsStore &st = fx.sdm().settings();
        if (fx.kind() == DbKind::SQLite) {
            st.ConfigWrite(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Database Adı"), QStringLiteral("hotel.db"));
        } else {
            const ConnectionString cs(fx.connectionString());
            st.ConfigWrite(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Database Adı"), fx.databaseName());
            st.ConfigWrite(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Login Name"), cs.userId());
            st.ConfigWrite(QStringLiteral("HOTEL"), QStringLiteral("HOTEL SQL Numeric Pswd Encrypted"),
                           PasswordDigits::EncodePassword(cs.password()));
            st.ConfigWrite(QStringLiteral("Hotel"), QStringLiteral("HOTEL SQL Server Name"), cs.dataSource());
        }
        // The caller owns the returned connection and passes a raw pointer to the service, so it
        // is declared before the service and outlives it.
        auto db = std::make_unique<TMorvaniDB>(QStringLiteral("MorvaniDB1"));
        db->setConnectionString(ConnectionSettings::hotelConnectionString(st, fx.context));
        db->open();
        // Builds the hotel tables on the new connection before any guest is added.
        HotelDatabase::create(*db);
        return db;
    }

    // What a statement of a card read does, to compare reads by their statements.
    static QString kindOf(const QString &sql)
    {
        // Each pattern is compiled per call, matched case-insensitively and with dots crossing
        // line breaks, so statements written over several lines still match.
        auto is = [&sql](const char *pattern) {
            return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption
                                                                       | QRegularExpression::DotMatchesEverythingOption)
                .match(sql)
                .hasMatch();
        };
        // No row of cardReadStatements_data expects "savepoint" or "release", so a savepoint sent
        // during the measured read fails the comparison.
        if (is("^SAVEPOINT "))
            return QStringLiteral("savepoint");
        if (is("^RELEASE SAVEPOINT "))
            return QStringLiteral("release");
        // Only a member lookup by KARTNO counts; a lookup by another column falls through and is
        // returned verbatim.
        if (is("^SELECT .* FROM UYEKART WHERE KARTNO="))
            return QStringLiteral("member");
        // The open-visit lookup must filter on an open exit and the card and end in LIMIT 1 to be
        // named.
        if (is("^SELECT .* FROM UYEGELIS WHERE .*CIKISSAAT IS NULL AND KARTNO=.* LIMIT 1$"))
            return QStringLiteral("open visit");
        // Any insert into UYEGELIS is a new visit, whatever its columns.
        if (is("^INSERT INTO UYEGELIS "))
            return QStringLiteral("insert visit");
        // the exit is written only while the visit is still open
        if (is("^UPDATE UYEGELIS SET .* WHERE UYEGELISID=\\d+ AND CIKISSAAT IS NULL$"))
            return QStringLiteral("close visit");
        // Change-log rows; they appear only because eUserCode is set in cardReadStatements.
        if (is("^INSERT INTO LOG "))
            return QStringLiteral("log");
        // An unrecognised statement is kept whole, so a failed comparison shows exactly what was
        // sent.
        return sql;
    }

private slots:
    // Qt calls init before every test function and every data row, so the check in it runs ahead
    // of each one.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // A card read sends what it needs and no more: the member, the card's open visit, then the
    // new visit or the exit, with its change-log row; an unknown card only the member lookup.
    void cardReadStatements_data()
    {
        // A row names the card read, whether member 30 is inside beforehand, the expected outcome
        // and the statement kinds in order.
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("inside"); // the member has an open visit
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("check-in") << QStringLiteral("1030") << false << int(CheckInService::Outcome::CheckedIn)
                                  << QStringList {"member", "open visit", "insert visit", "log"};
        QTest::newRow("check-out") << QStringLiteral("1030") << true << int(CheckInService::Outcome::CheckedOut)
                                   << QStringList {"member", "open visit", "close visit", "log"};
        // Card 9030 belongs to no member, so the read stops after the lookup and writes nothing.
        QTest::newRow("unknown card") << QStringLiteral("9030") << false << int(CheckInService::Outcome::NotFound)
                                      << QStringList {"member"};
    }
    void cardReadStatements()
    {
        QFETCH(QString, card);
        QFETCH(bool, inside);
        QFETCH(int, outcome);
        QFETCH(QStringList, kinds);
        TestFixture fx;
        fx.db().eUserCode = QStringLiteral("DESK1"); // a user works: the change-log rows are written
        // Member 29 is only for warming the service: its check-in and check-out fill the caches
        // and write two LOG rows for UYEGELIS, which the count at the end includes.
        addMember(fx, 29, QStringLiteral("1029"));
        addMember(fx, 30, QStringLiteral("1030"));
        if (inside)
            addVisit(fx, 30, Now.date(), true, QStringLiteral("1030"));
        // The same service object must be used for the warm-up and the measured read, or its
        // caches would be empty again.
        CheckInService service(fx.sdm());
        // the desk has read cards before: the settings and the column lists are in their caches
        QCOMPARE(service.readCard(QStringLiteral("1029")).outcome, CheckInService::Outcome::CheckedIn);
        QCOMPARE(service.readCard(QStringLiteral("1029")).outcome, CheckInService::Outcome::CheckedOut);

        // Created after the warm-up so only the measured read is captured; its destructor restores
        // the earlier hook at the end of the scope.
        StatementRecorder recorder(fx.db());
        const auto r = service.readCard(card);
        QStringList got;
        for (const QString &sql : std::as_const(recorder.statements))
            got << kindOf(sql);
        // Joining with " | " makes both sequences readable in the failure message.
        QCOMPARE(got.join(QStringLiteral(" | ")), kinds.join(QStringLiteral(" | ")));
        QCOMPARE(int(r.outcome), outcome);
        // After a check-in member 30 has one open visit; after a check-out, or when the card is
        // unknown, none.
        QCOMPARE(count(fx, QStringLiteral("UYEID=30 AND CIKISSAAT IS NULL")), outcome == int(CheckInService::Outcome::CheckedIn) ? 1 : 0);
        // Worked: the two warm-up rows plus one for a check-in or check-out give 3; an unknown
        // card leaves 2.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE \"TABLE\"='UYEGELIS'")).toInt(),
                 2 + (outcome == int(CheckInService::Outcome::NotFound) ? 0 : 1));
    }

    // Another desk closes the visit between this desk's read and its write: the exit it wrote
    // stands, this desk writes nothing (no second change-log row), and the read is the member's
    // leaving, not a new visit.
    void anotherDeskClosedTheVisitFirst()
    {
        // No warm-up here, so the LOG count at the end starts from zero.
        TestFixture fx;
        fx.db().eUserCode = QStringLiteral("DESK1");
        addMember(fx, 31, QStringLiteral("1031"));
        addVisit(fx, 31, Now.date(), true, QStringLiteral("1031"));
        // The id of the only visit, the one opened just above for member 31.
        const qint64 visit = fx.scalar(QStringLiteral("SELECT UYEGELISID FROM UYEGELIS WHERE UYEID=31")).toLongLong();
        // A second connection on the same database stands for the other desk.
        TMorvaniDB other(QStringLiteral("desk2"));
        other.setConnectionString(fx.db().connectionString());
        const SqlDialect &d = fx.db().dialect();
        bool closedThere = false;
        // The hook in place is saved and put back right after the read; the replacement does not
        // pass statements on to it.
        const auto hook = fx.db().onStatementBegin;
        // The lambda captures locals by reference, so it must not stay installed past this
        // function.
        fx.db().onStatementBegin = [&](TMorvaniDB &, const QString &sql) {
            // Fires once, on the first UPDATE of UYEGELIS, which is this desk's own exit write;
            // closedThere keeps later updates from repeating the close.
            if (closedThere || !sql.startsWith(QLatin1String("UPDATE UYEGELIS")))
                return;
            closedThere = true;
            // Runs before this desk's UPDATE is executed, so the visit is already closed at 10:29
            // when that UPDATE, which requires an open exit, reaches the database.
            other.execOrThrow(QStringLiteral("UPDATE UYEGELIS SET CIKISSAAT=") + d.timeLiteral(QTime(10, 29))
                              + QStringLiteral(",TIP='CIKTI' WHERE UYEGELISID=") + QString::number(visit));
        };
        CheckInService service(fx.sdm());
        const auto r = service.readCard(QStringLiteral("1031"));
        fx.db().onStatementBegin = hook;
        QVERIFY(closedThere);
        QCOMPARE(r.outcome, CheckInService::Outcome::CheckedOut);
        // The read reports the existing visit and no second visit row is added, as the count of
        // one below shows.
        QCOMPARE(r.visitId, visit);
        QCOMPARE(count(fx, QStringLiteral("UYEID=31")), 1);
        // The exit written by the other desk, 10:29, stands instead of the fixture's 10:30.
        QCOMPARE(SqlDialect::parseDateTime(fx.scalar(QStringLiteral("SELECT CIKISSAAT FROM UYEGELIS WHERE UYEGELISID=")
                                                     + QString::number(visit))).time(),
                 QTime(10, 29));
        // Zero rows: this desk wrote no exit, and the other desk wrote through raw SQL, which adds
        // no change-log row.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE \"TABLE\"='UYEGELIS'")).toInt(), 0);
        // a manual check-out of a visit closed elsewhere is no check-out either
        QVERIFY(!service.checkOut(visit));
        // The lost race is not reported to the user.
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void readsOpenCloseAndOpenAgain()
    {
        TestFixture fx;
        // A membership type with GIRISSAYISI 0; the test expects the read not to be refused with
        // it.
        fx.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,GIRISSAYISI) VALUES (3,'AYLIK',0)"));
        // The period 2026-12-01 to 2027-01-01 holds Now, so the entry is allowed; the birth date
        // is copied into the visit as DTARIHI.
        addMember(fx, 7, QStringLiteral("1007"), QStringLiteral("UYEBAS,UYEBITIS,DTARIHI,UTIPID"),
                  QStringLiteral("'2026-12-01 00:00:00','2027-01-01 00:00:00','1990-12-15 00:00:00',3"));
        CheckInService service(fx.sdm());

        // No prompt is given, so no key is asked.
        auto first = service.readCard(QStringLiteral("1007"));
        QCOMPARE(first.outcome, CheckInService::Outcome::CheckedIn);
        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(q, QStringLiteral("SELECT UYEID,TARIH,SAAT,CIKISSAAT,TIP,ANAHTARNO,BASLAMA,BITIS,KARTNO,ADISOYADI,"
                                               "TEL,CEP,DTARIHI,VIPSTATU,MID,KNO,ODANO FROM UYEGELIS WHERE UYEGELISID=")
                                    + QString::number(first.visitId)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        // TARIH holds the day at midnight, while SAAT holds only the time, carried on the day
        // 1899-12-30.
        QCOMPARE(SqlDialect::parseDateTime(q.value(1)), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        QCOMPARE(SqlDialect::parseDateTime(q.value(2)), QDateTime(QDate(1899, 12, 30), QTime(10, 30)));
        // An open visit has no exit time.
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toString(), QStringLiteral("GELDI"));
        // No key was asked, so the key reads as empty.
        QCOMPARE(q.value(5).toString(), QString());
        // BASLAMA and BITIS copy the member's period.
        QCOMPARE(SqlDialect::parseDateTime(q.value(6)).date(), QDate(2026, 12, 1));
        QCOMPARE(SqlDialect::parseDateTime(q.value(7)).date(), QDate(2027, 1, 1));
        QCOMPARE(q.value(8).toString(), QStringLiteral("1007"));
        // ADISOYADI joins first name and surname with one space.
        QCOMPARE(q.value(9).toString(), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(q.value(10).toString(), QStringLiteral("0212"));
        QCOMPARE(q.value(11).toString(), QStringLiteral("0532"));
        QCOMPARE(SqlDialect::parseDateTime(q.value(12)).date(), QDate(1990, 12, 15));
        // VIP 1 in the member row becomes the VIPSTATU text VIPUYE in the visit.
        QCOMPARE(q.value(13).toString(), QStringLiteral("VIPUYE"));
        // a member's visit has no hotel guest, reservation or room
        QVERIFY(q.value(14).isNull());
        QVERIFY(q.value(15).isNull());
        QVERIFY(q.value(16).isNull());
        // Releases the open query before the service sends its next statements.
        q.finish();

        // The clock moves to 11:45:10 so the exit time differs from the entry and its seconds can
        // be checked.
        fx.context.clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(11, 45, 10)); };
        auto second = service.readCard(QStringLiteral("1007"));
        QCOMPARE(second.outcome, CheckInService::Outcome::CheckedOut);
        // The check-out closes the visit opened by the first read rather than adding a row.
        QCOMPARE(second.visitId, first.visitId);
        QCOMPARE(second.name, QStringLiteral("Ayşe Yılmaz"));
        // No key was given at entry, so none is to be taken back.
        QCOMPARE(second.key, QString());
        // the check-out's own write leaves the empty numbers empty too
        QVERIFY(fx.scalar(QStringLiteral("SELECT KNO FROM UYEGELIS WHERE UYEGELISID=") + QString::number(first.visitId))
                    .isNull());
        // TIP turns from GELDI to CIKTI on leaving.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT TIP FROM UYEGELIS WHERE UYEGELISID=") + QString::number(first.visitId)).toString(),
                 QStringLiteral("CIKTI"));
        // The exit time keeps its seconds and, like SAAT, sits on the day 1899-12-30.
        QCOMPARE(SqlDialect::parseDateTime(fx.scalar(QStringLiteral("SELECT CIKISSAAT FROM UYEGELIS WHERE UYEGELISID=")
                                                     + QString::number(first.visitId))),
                 QDateTime(QDate(1899, 12, 30), QTime(11, 45, 10)));

        // A read after the exit opens a new visit: two rows for the member, only the newest open.
        auto third = service.readCard(QStringLiteral("1007"));
        QCOMPARE(third.outcome, CheckInService::Outcome::CheckedIn);
        QVERIFY(third.visitId != first.visitId);
        QCOMPARE(count(fx, QStringLiteral("UYEID=7")), 2);
        QCOMPARE(count(fx, QStringLiteral("UYEID=7 AND CIKISSAAT IS NULL")), 1);
        // the visits went through the data set: each has its change-log row when a user works
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void closesAnOpenVisitOfAnEarlierDay()
    {
        TestFixture fx;
        // A member whose visit from 2026-12-14 was never closed.
        addMember(fx, 8, QStringLiteral("1008"));
        addVisit(fx, 8, QDate(2026, 12, 14), true, QStringLiteral("1008"));
        CheckInService service(fx.sdm());
        // Worked: the read on 2026-12-15 closes the earlier day's visit rather than opening a new
        // one, so one row stays and none is open.
        const auto r = service.readCard(QStringLiteral("1008"));
        QCOMPARE(r.outcome, CheckInService::Outcome::CheckedOut);
        QCOMPARE(count(fx, QStringLiteral("UYEID=8 AND CIKISSAAT IS NULL")), 0);
        QCOMPARE(count(fx, QStringLiteral("UYEID=8")), 1);
    }

    // Cards that match no member, including texts made of SQL and the empty card.
    void unknownCardsRecordNothing_data()
    {
        QTest::addColumn<QString>("card");
        QTest::newRow("unknown") << QStringLiteral("999");
        QTest::newRow("sql text") << QStringLiteral("1' OR '1'='1");
        QTest::newRow("statement") << QStringLiteral("1'; DELETE FROM UYEKART; --");
        QTest::newRow("empty") << QString();
    }
    void unknownCardsRecordNothing()
    {
        QFETCH(QString, card);
        TestFixture fx;
        addMember(fx, 9, QStringLiteral("1009"));
        CheckInService service(fx.sdm());
        // Each text is a card number that finds no member.
        QCOMPARE(service.readCard(card).outcome, CheckInService::Outcome::NotFound);
        // No visit is written for any of them.
        QCOMPARE(count(fx, QStringLiteral("1=1")), 0);
        // The one seeded member is still there, so the card text did not run as a statement.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 1);
    }

    void aCardWithAQuoteIsFound()
    {
        TestFixture fx;
        // The apostrophe in the card must survive both the lookup and the visit's KARTNO.
        addMember(fx, 10, QStringLiteral("O'10"));
        CheckInService service(fx.sdm());
        const auto r = service.readCard(QStringLiteral("O'10"));
        QCOMPARE(r.outcome, CheckInService::Outcome::CheckedIn);
        // The second read finds the open visit by the same quoted card and closes it.
        QCOMPARE(service.readCard(QStringLiteral("O'10")).outcome, CheckInService::Outcome::CheckedOut);
    }

    // The quota counts distinct days of the membership period; a day already counted does not
    // use up another entry.
    void entryQuotaCountsDistinctDays_data()
    {
        QTest::addColumn<QList<int>>("daysAgo"); // earlier visits, in days before today
        QTest::addColumn<int>("visitedDays");
        QTest::addColumn<bool>("refused");
        // Eleven entries, of which removeLast drops the 20, leaving ten visits on nine distinct
        // days because day 1 appears twice.
        QList<int> ten {9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 20};
        ten.removeLast(); // 9 days, two visits on one of them
        QTest::newRow("nine days, two visits on one: tenth day in") << ten << 9 << false;
        // Ten distinct days inside the period use up the quota of ten, so an eleventh day is
        // refused.
        QTest::newRow("ten days: eleventh day refused") << QList<int> {10, 9, 8, 7, 6, 5, 4, 3, 2, 1} << 10 << true;
        // Day 0 is today: today is already one of the ten counted days, so another visit today
        // uses no new entry.
        QTest::newRow("ten days with today: second visit today in") << QList<int> {9, 8, 7, 6, 5, 4, 3, 2, 1, 0} << 10
                                                                    << false;
        // Worked: 40 to 49 days before 2026-12-15 fall between 2026-10-27 and 2026-11-05, all
        // before the period start of 2026-11-20, so none count.
        QTest::newRow("visits before the period do not count") << QList<int> {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}
                                                                << 0 << false;
    }
    void entryQuotaCountsDistinctDays()
    {
        QFETCH(QList<int>, daysAgo);
        QFETCH(int, visitedDays);
        QFETCH(bool, refused);
        TestFixture fx;
        // A membership type of ten entries.
        fx.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,GIRISSAYISI) VALUES (1,'10 GIRIS',10)"));
        // The period 2026-11-20 to 2026-12-31 holds today and every "days ago" value below 26.
        addMember(fx, 11, QStringLiteral("1011"), QStringLiteral("UTIPID,UYEBAS,UYEBITIS"),
                  QStringLiteral("1,'2026-11-20 00:00:00','2026-12-31 00:00:00'"));
        // Closed visits without a card; only their days matter for the quota.
        for (int ago : daysAgo)
            addVisit(fx, 11, Now.date().addDays(-ago));
        // The key window is asked for but a key is not required, so the prompt can record an empty
        // key.
        setting(fx, QStringLiteral("Giriste Anahtar Nosu Sor"), QStringLiteral("1"));
        setting(fx, QStringLiteral("Giriste Anahtar Nosu Zorunlu"), QStringLiteral("0"));
        CheckInService service(fx.sdm());
        // The visit count before the read, to prove a refusal adds nothing.
        const int before = count(fx, QStringLiteral("1=1"));
        // the check-in window reads the member first, as the window does
        int seen = -1;
        const CheckInService::KeyPrompt prompt = [&](const QString &card, const CheckInService::RecordEntry &record) {
            // ONCEKIGELIS in the looked-up row carries the counted distinct days; it is read
            // inside the prompt, before the new visit exists.
            seen = service.lookupCard(card).row.value(QStringLiteral("ONCEKIGELIS")).toInt();
            // Records with an empty key, which the settings above allow.
            record(QString());
            return true;
        };
        if (refused) {
            try {
                service.readCard(QStringLiteral("1011"), prompt);
                QFAIL("the entry was not refused");
            } catch (const EException &e) {
                // The refusal carries the QuotaUsedUp message.
                QCOMPARE(e.message(), CheckInService::QuotaUsedUp);
            }
            QCOMPARE(count(fx, QStringLiteral("1=1")), before);
            // A refused entry leaves the member readable by id.
            QCOMPARE(service.lookupMember(11).found, true); // the member itself is still readable
        } else {
            QCOMPARE(service.readCard(QStringLiteral("1011"), prompt).outcome, CheckInService::Outcome::CheckedIn);
            QCOMPARE(count(fx, QStringLiteral("1=1")), before + 1);
            // Worked: for the first row the nine distinct days are under the quota of ten, so the
            // entry goes in and seen is 9.
            QCOMPARE(seen, visitedDays);
        }
    }

    void periodOfAMemberWithoutDates_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDate>("periodStart");
        QTest::addColumn<QDate>("periodEnd");
        QTest::addColumn<bool>("expired");
        // A missing start gives both period dates 2000-01-01 and counts as expired, whatever the
        // end.
        QTest::newRow("no start") << QString() << QStringLiteral("2027-01-01 00:00:00") << QDate(2000, 1, 1)
                                  << QDate(2000, 1, 1) << true;
        // A missing end keeps the start but sets the end to 2000-01-01, so the membership counts
        // as expired.
        QTest::newRow("no end") << QStringLiteral("2026-12-01 00:00:00") << QString() << QDate(2026, 12, 1)
                                << QDate(2000, 1, 1) << true;
        QTest::newRow("ends tomorrow") << QStringLiteral("2026-12-01 00:00:00") << QStringLiteral("2026-12-16 00:00:00")
                                       << QDate(2026, 12, 1) << QDate(2026, 12, 16) << false;
        // An end of 2026-12-15 00:00 is already past at 10:30 the same day, so it counts as
        // expired although the end date is today.
        QTest::newRow("ended at midnight") << QStringLiteral("2026-12-01 00:00:00")
                                           << QStringLiteral("2026-12-15 00:00:00") << QDate(2026, 12, 1)
                                           << QDate(2026, 12, 15) << true;
    }
    void periodOfAMemberWithoutDates()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDate, periodStart);
        QFETCH(QDate, periodEnd);
        QFETCH(bool, expired);
        TestFixture fx;
        // Empty texts become SQL NULL, so a missing date is stored as NULL, not as an empty
        // string.
        auto lit = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(v); };
        addMember(fx, 12, QStringLiteral("1012"), QStringLiteral("UYEBAS,UYEBITIS"), lit(start) + QLatin1Char(',') + lit(end));
        // One closed visit today, for the previous-entries count.
        addVisit(fx, 12, Now.date());
        // With this warning on, an expired membership shows the MembershipEnded text.
        setting(fx, QStringLiteral("Üyeligi Bitmisse Uyar"), QStringLiteral("1"));
        CheckInService service(fx.sdm());
        const auto m = service.lookupCard(QStringLiteral("1012"));
        QVERIFY(m.found);
        QCOMPARE(m.start, periodStart);
        QCOMPARE(m.end, periodEnd);
        QCOMPARE(m.expired, expired);
        QCOMPARE(fx.ui.texts().contains(CheckInService::MembershipEnded), expired);
        // Any message shown must be a warning.
        for (const ScriptedUi::Shown &shown : std::as_const(fx.ui.messages))
            QCOMPARE(shown.kind, UiSeam::Kind::Warning); // a warning, not an information
        // Worked: only "ends tomorrow" and "ended at midnight" have an end on or after 2026-12-15,
        // so only they count today's visit as 1; the 2000-01-01 ends give 0.
        QCOMPARE(m.row.value(QStringLiteral("ONCEKIGELIS")).toInt(), periodEnd >= Now.date() ? 1 : 0);
        // The last visit is filled from today's visit.
        QVERIFY(!m.lastVisit.isEmpty());
    }

    void keysAreCutUniqueAndOptional_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // An 18-character key keeps its first 15 characters.
        QTest::newRow("cut to 15") << QStringLiteral("1234567890ABCDEFGH") << QStringLiteral("1234567890ABCDE");
        QTest::newRow("quote") << QStringLiteral("A'1") << QStringLiteral("A'1");
        // An empty key is accepted because the key is not mandatory here.
        QTest::newRow("empty, not mandatory") << QString() << QString();
    }
    void keysAreCutUniqueAndOptional()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestFixture fx;
        addMember(fx, 13, QStringLiteral("1013"));
        setting(fx, QStringLiteral("Giriste Anahtar Nosu Sor"), QStringLiteral("1"));
        setting(fx, QStringLiteral("Giriste Anahtar Nosu Zorunlu"), QStringLiteral("0"));
        CheckInService service(fx.sdm());
        int shown = 0;
        // With the key setting on, readCard shows the window exactly once.
        const auto r = service.readCard(QStringLiteral("1013"), completeWith(typed, &shown));
        QCOMPARE(shown, 1);
        QCOMPARE(r.outcome, CheckInService::Outcome::CheckedIn);
        // COALESCE makes a NULL and an empty key compare alike.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COALESCE(ANAHTARNO,'') FROM UYEGELIS WHERE UYEGELISID=")
                           + QString::number(r.visitId))
                     .toString(),
                 stored);
    }

    void aKeyInUseIsRefused()
    {
        TestFixture fx;
        // Two members: the first takes K7, the second later tries the same key.
        addMember(fx, 14, QStringLiteral("1014"));
        addMember(fx, 15, QStringLiteral("1015"));
        setting(fx, QStringLiteral("Giriste Anahtar Nosu Sor"), QStringLiteral("1"));
        // Only the key question is switched on here; whether a key is mandatory is left unset.
        CheckInService service(fx.sdm());
        QCOMPARE(service.readCard(QStringLiteral("1014"), completeWith(QStringLiteral("K7"))).outcome,
                 CheckInService::Outcome::CheckedIn);
        // K7 is held by the open visit of 1014, so the check throws.
        QVERIFY_THROWS_EXCEPTION(EException, service.checkKeyFree(QStringLiteral("K7")));
        service.checkKeyFree(QStringLiteral("K8"));
        // An empty key passes the check although an open visit exists.
        service.checkKeyFree(QString());

        // the database refuses it even when the check was passed a moment earlier
        QStringList refusals;
        int tries = 0;
        // The prompt tries K7, then K9, as a window that stays open after a refusal would.
        const CheckInService::KeyPrompt prompt = [&](const QString &, const CheckInService::RecordEntry &record) {
            for (const QString &key : {QStringLiteral("K7"), QStringLiteral("K9")}) {
                ++tries;
                try {
                    // For K7 record throws KeyInUse, even though the window had no earlier check;
                    // K9 is then recorded.
                    record(key);
                    return true;
                } catch (const EException &e) {
                    refusals << e.message(); // the window shows it and stays open
                }
            }
            // Only reached if both keys were refused; returning false tells readCard the window
            // was left.
            return false;
        };
        const auto r = service.readCard(QStringLiteral("1015"), prompt);
        QCOMPARE(r.outcome, CheckInService::Outcome::CheckedIn);
        QCOMPARE(tries, 2);
        QCOMPARE(refusals, QStringList {CheckInService::KeyInUse});
        // K7 still belongs to one open visit only.
        QCOMPARE(count(fx, QStringLiteral("CIKISSAAT IS NULL AND ANAHTARNO='K7'")), 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ANAHTARNO FROM UYEGELIS WHERE UYEGELISID=") + QString::number(r.visitId))
                     .toString(),
                 QStringLiteral("K9"));

        // once the first visit is closed the key is free again
        QCOMPARE(service.readCard(QStringLiteral("1014")).outcome, CheckInService::Outcome::CheckedOut);
        // Once 1014 has checked out, K7 passes the check again.
        service.checkKeyFree(QStringLiteral("K7"));
    }

    void aLeftCheckInWindowRecordsNothing()
    {
        TestFixture fx;
        addMember(fx, 16, QStringLiteral("1016"));
        setting(fx, QStringLiteral("Giriste Anahtar Nosu Sor"), QStringLiteral("1"));
        CheckInService service(fx.sdm());
        // A window left without recording an entry.
        const auto left = [](const QString &, const CheckInService::RecordEntry &) { return false; };
        // Leaving the window counts as NotFound and writes no visit.
        QCOMPARE(service.readCard(QStringLiteral("1016"), left).outcome, CheckInService::Outcome::NotFound);
        // With the key question on, a read with no prompt given records nothing either.
        QCOMPARE(service.readCard(QStringLiteral("1016")).outcome, CheckInService::Outcome::NotFound);
        QCOMPARE(count(fx, QStringLiteral("1=1")), 0);
    }

    void manualCheckOutOnlyOnOpenVisits()
    {
        TestFixture fx;
        addMember(fx, 17, QStringLiteral("1017"));
        CheckInService service(fx.sdm());
        // The member's visit, opened by the read.
        const qint64 id = service.readCard(QStringLiteral("1017")).visitId;
        // The first manual check-out closes the open visit.
        QVERIFY(service.checkOut(id));
        // A second check-out of the closed visit, and one of an id that has no visit, both report
        // false.
        QVERIFY(!service.checkOut(id));
        QVERIFY(!service.checkOut(id + 1000));
        // Only one exit was written.
        QCOMPARE(count(fx, QStringLiteral("TIP='CIKTI'")), 1);
    }

    void paymentQuestionAboveOneKurus_data()
    {
        QTest::addColumn<double>("extra");
        QTest::addColumn<bool>("asked");
        QTest::newRow("0.005") << 0.005 << false;
        QTest::newRow("0.01") << 0.01 << false;
        QTest::newRow("0.02") << 0.02 << true;
        QTest::newRow("credit") << -50.0 << false;
    }
    void paymentQuestionAboveOneKurus()
    {
        QFETCH(double, extra);
        QFETCH(bool, asked);
        TestFixture fx;
        addMember(fx, 18, QStringLiteral("1018"));
        // a membership fee does not count as extra debt
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI) VALUES (18,500,0,1)"));
        // A positive extra is written as income and a negative one as a payment, so -50 becomes a
        // payment of 50.
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI) VALUES (18,%1,%2,NULL)")
                    .arg(SqlDialect::numberLiteral(qMax(extra, 0.0)), SqlDialect::numberLiteral(qMax(-extra, 0.0))));
        // With this setting on the service may ask for payment.
        setting(fx, QStringLiteral("Borcu Varsa Odeme Sor"), QStringLiteral("1"));
        CheckInService service(fx.sdm());
        const auto m = service.lookupCard(QStringLiteral("1018"));
        // Worked: the fee row of type 1 is left out, so the extra balance is the test's extra
        // alone, within a tolerance for doubles.
        QVERIFY(qAbs(m.extraBalance() - extra) < 1e-9);
        // BORCU covers the fee and the extra together, for example 500 + 0.02 = 500.02.
        QVERIFY(qAbs(m.row.value(QStringLiteral("BORCU")).toDouble() - (500 + extra)) < 1e-9);
        // The question is due only above one kuruş: 0.005 and 0.01 are not asked, 0.02 is, and a
        // credit never is.
        QCOMPARE(service.paymentQuestionDue(m), asked);
        setting(fx, QStringLiteral("Borcu Varsa Odeme Sor"), QStringLiteral("0"));
        // With the setting off the question is never due.
        QVERIFY(!service.paymentQuestionDue(m));
    }

    // The amount is written plainly: no grouping, no forced decimals, the decimal comma.
    void paymentQuestionText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 1234.5 << QStringLiteral("Uyenin 1234,5 Borcu Var Şimdi Ödeme Alınacak mı ?");
        QTest::newRow("whole") << 250.0 << QStringLiteral("Uyenin 250 Borcu Var Şimdi Ödeme Alınacak mı ?");
        QTest::newRow("kuruş") << 0.02 << QStringLiteral("Uyenin 0,02 Borcu Var Şimdi Ödeme Alınacak mı ?");
        // In binary doubles 0.1 + 0.2 is a little above 0.3, and the text still reads 0,3.
        QTest::newRow("sum of parts") << 0.1 + 0.2 << QStringLiteral("Uyenin 0,3 Borcu Var Şimdi Ödeme Alınacak mı ?");
        // A large amount is written without thousands grouping.
        QTest::newRow("large") << 1250000.75
                               << QStringLiteral("Uyenin 1250000,75 Borcu Var Şimdi Ödeme Alınacak mı ?");
    }
    void paymentQuestionText()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        // A static function, so no fixture or database is needed.
        QCOMPARE(CheckInService::paymentQuestion(amount), text);
    }

    // The status bar text of a check-out names who left and the key to take back.
    void checkOutNotice_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("notice");
        QTest::newRow("with a key") << QStringLiteral("K12")
                                    << QStringLiteral("Ayşe Yılmaz Çıkış Yaptı ; Geri Alınacak Anahtar No : K12");
        // Without a key only the name and the exit are named.
        QTest::newRow("without a key") << QString() << QStringLiteral("Ayşe Yılmaz Çıkış Yaptı");
    }
    void checkOutNotice()
    {
        QFETCH(QString, key);
        QFETCH(QString, notice);
        TestFixture fx;
        addMember(fx, 21, QStringLiteral("1021"));
        setting(fx, QStringLiteral("Giriste Anahtar Nosu Sor"), QStringLiteral("1"));
        setting(fx, QStringLiteral("Giriste Anahtar Nosu Zorunlu"), QStringLiteral("0"));
        CheckInService service(fx.sdm());
        // completeWith with an empty key still completes, because the key is not mandatory here.
        QCOMPARE(service.readCard(QStringLiteral("1021"), completeWith(key)).outcome,
                 CheckInService::Outcome::CheckedIn);
        const auto out = service.readCard(QStringLiteral("1021"));
        QCOMPARE(out.outcome, CheckInService::Outcome::CheckedOut);
        // The check-out returns the key that was stored at entry.
        QCOMPARE(out.key, key);
        QCOMPARE(service.checkOutNotice(out.name, out.key), notice);
    }

    void visitorListCarriesBalances()
    {
        TestFixture fx;
        addMember(fx, 19, QStringLiteral("1019"));
        addMember(fx, 20, QStringLiteral("1020"));
        // A membership fee of 500 for member 19.
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,ISLEMTIPI) VALUES (19,500,1)"));
        // An extra charge of 40 with no type.
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,ISLEMTIPI) VALUES (19,40,NULL)"));
        // A payment of 40 of type 0, which offsets the extra charge.
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,TAHSILAT,ISLEMTIPI) VALUES (19,40,0)"));
        addVisit(fx, 19, Now.date(), true, QStringLiteral("1019"));
        // Member 20 has one open visit from yesterday and one closed visit, and no rows in
        // UYEISLEM at all.
        addVisit(fx, 20, Now.date().addDays(-1), true, QStringLiteral("1020"));
        addVisit(fx, 20, Now.date().addDays(-2), false, QStringLiteral("1020"));
        QSqlQuery q = fx.db().query();
        // The list returns member 19, then member 20, and nothing more, so the closed visit is not
        // listed.
        QVERIFY(fx.db().exec(q, FrontDeskSql::visitorList()));
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("UYEID")).toInt(), 19);
        // Worked: membership debt 500, extra 40 - 40 = 0, total 500.
        QCOMPARE(q.value(QStringLiteral("UYELIKBORCU")).toDouble(), 500.0);
        QCOMPARE(q.value(QStringLiteral("EXTRABORCU")).toDouble(), 0.0);
        QCOMPARE(q.value(QStringLiteral("TOPLAMBORCU")).toDouble(), 500.0);
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("UYEID")).toInt(), 20);
        // A member without any UYEISLEM row has a NULL total, not 0.
        QVERIFY(q.value(QStringLiteral("TOPLAMBORCU")).isNull());
        QVERIFY(!q.next());
    }

    void hotelGuestsOpenAFreshVisitAtEveryRead()
    {
        TestFixture fx;
        // The hotel connection must outlive the service, which only receives its pointer.
        auto h = hotel(fx);
        HotelDatabase::Guest g;
        g.kno = 501;
        g.room = QStringLiteral("204");
        g.card = QStringLiteral("H204");
        g.name = QStringLiteral("John");
        // The surname's apostrophe must pass through the hotel lookup and the visit insert.
        g.surname = QStringLiteral("O'Hara");
        g.checkIn = QDate(2026, 12, 12);
        g.checkOut = QDate(2026, 12, 19);
        // addGuest returns the guest's MID, which the visit must carry.
        const qint64 mid = HotelDatabase::addGuest(*h, g);
        CheckInService service(fx.sdm(), h.get());

        const auto first = service.readCard(QStringLiteral("H204"));
        QCOMPARE(first.outcome, CheckInService::Outcome::GuestCheckedIn);
        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(q, QStringLiteral("SELECT MID,KNO,ODANO,BASLAMA,BITIS,KARTNO,ADISOYADI,TIP,UYEID FROM UYEGELIS WHERE UYEGELISID=")
                                    + QString::number(first.visitId)));
        QVERIFY(q.next());
        // The guest's visit copies MID, KNO, room, stay dates and card from the hotel row.
        QCOMPARE(q.value(0).toLongLong(), mid);
        QCOMPARE(q.value(1).toInt(), 501);
        QCOMPARE(q.value(2).toString(), QStringLiteral("204"));
        QCOMPARE(SqlDialect::parseDateTime(q.value(3)).date(), g.checkIn);
        QCOMPARE(SqlDialect::parseDateTime(q.value(4)).date(), g.checkOut);
        QCOMPARE(q.value(5).toString(), QStringLiteral("H204"));
        // The guest name is joined with a space, like a member's.
        QCOMPARE(q.value(6).toString(), QStringLiteral("John O'Hara"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("GELDI"));
        // A guest visit has no member id.
        QVERIFY(q.value(8).isNull());
        q.finish();

        // Every read of a guest card opens a new visit and closes the one before, instead of
        // alternating in and out.
        const auto second = service.readCard(QStringLiteral("H204"));
        QCOMPARE(second.outcome, CheckInService::Outcome::GuestCheckedIn);
        QVERIFY(second.visitId != first.visitId);
        QCOMPARE(count(fx, QStringLiteral("KARTNO='H204'")), 2);
        QCOMPARE(count(fx, QStringLiteral("KARTNO='H204' AND CIKISSAAT IS NULL")), 1);
        // After two reads: two rows, one open, one closed.
        QCOMPARE(count(fx, QStringLiteral("KARTNO='H204' AND TIP='CIKTI'")), 1);

        // an unknown card is not a guest either
        QCOMPARE(service.readCard(QStringLiteral("H999")).outcome, CheckInService::Outcome::NotFound);

        // no hotel database name, or the hotel entry switched off: no guest lookup
        fx.sdm().settings().ConfigWrite(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Database Adı"), QString());
        // With the hotel database name cleared after the service was built, the guest is no longer
        // looked up.
        QCOMPARE(service.readCard(QStringLiteral("H204")).outcome, CheckInService::Outcome::NotFound);
    }

    void hotelEntryOffSkipsGuests()
    {
        TestFixture fx;
        auto h = hotel(fx);
        HotelDatabase::Guest g;
        g.kno = 7;
        g.room = QStringLiteral("101");
        g.card = QStringLiteral("H101");
        HotelDatabase::addGuest(*h, g);
        // The spa entry setting switched off before the first read.
        setting(fx, QStringLiteral("Otel Spa Girisi Aktif"), QStringLiteral("0"));
        CheckInService service(fx.sdm(), h.get());
        // With the hotel entry off the guest card is unknown; switching it back on finds the guest
        // again.
        QCOMPARE(service.readCard(QStringLiteral("H101")).outcome, CheckInService::Outcome::NotFound);
        setting(fx, QStringLiteral("Otel Spa Girisi Aktif"), QStringLiteral("1"));
        QCOMPARE(service.readCard(QStringLiteral("H101")).outcome, CheckInService::Outcome::GuestCheckedIn);
    }

    // Two desks hand out the same key to two members at the same moment, many times over:
    // every time exactly one open visit holds the key and the other desk is told it is in use.
    void twoDesksRaceForOneKey()
    {
        TestFixture fx;
        // Two members, one per desk process.
        addMember(fx, 21, QStringLiteral("2021"));
        addMember(fx, 22, QStringLiteral("2022"));
        // Each worker is given the round count on its command line.
        const int rounds = 25;
        // CHECKIN_WORKER is the path of the checkin_worker program; each worker gets the fixture's
        // folder, its card and the rounds.
        DeskRace race(QStringLiteral(CHECKIN_WORKER), {{fx.folder(), QStringLiteral("2021"), QString::number(rounds)},
                                                       {fx.folder(), QStringLiteral("2022"), QString::number(rounds)}});
        // Both workers must have connected and printed "ready" before any round.
        QVERIFY2(race.ready(), qPrintable(race.error()));
        for (int round = 0; round < rounds; ++round) {
            // Each round sends the same key, R0, R1 and so on, to both workers at once.
            const QList<QByteArray> answers = race.round("R" + QByteArray::number(round));
            // Exactly one desk wrote the entry and the other was told the key is in use; the
            // answers are printed on failure.
            QVERIFY2(answers.count("ok") == 1 && answers.count("inuse") == 1, answers.join(' ').constData());
            // Only one open visit holds this round's key.
            QCOMPARE(count(fx, QStringLiteral("CIKISSAAT IS NULL AND ANAHTARNO='R") + QString::number(round)
                                   + QLatin1Char('\'')),
                     1);
        }
        // The workers must have ended after their last round.
        QVERIFY(race.finished());
        // Worked: one winning entry per round gives 25 visits in all.
        QCOMPARE(count(fx, QStringLiteral("1=1")), rounds);
    }
};

// Tests compare stored dates and times with this value, so it must match the fixture's clock.
const QDateTime tst_CheckIn::Now(QDate(2026, 12, 15), QTime(10, 30));

// QTEST_MAIN builds the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_CheckIn)
#include "tst_checkin.moc"
