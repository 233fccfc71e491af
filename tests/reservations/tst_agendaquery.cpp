#include "ReservationTestData.h"

#include "session/TFDM.h"

#include "reservations/AgendaQuery.h"

#include <QSqlQuery>
#include <QTest>

using namespace ReservationTestData;
using AgendaQuery::Mode;

// What the agenda loads and which resource columns it shows, run on both engines.
namespace {

QList<qint64> idsOf(TestFixture &fx, const QString &sql)
{
    QSqlQuery q = fx.db().query();
    if (!fx.db().exec(q, sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(fx.db().lastError().text()));
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    std::sort(out.begin(), out.end());
    return out;
}

// a reservation with a progress state, OPS and DURUM, n days from today at 10:00
qint64 row(TestFixture &fx, int days, int state, const QString &ops, int durum, int staff = 1,
           int staff2 = 0)
{
    const SqlDialect &d = fx.db().dialect();
    const QDateTime start(QDate::currentDate().addDays(days), QTime(10, 0));
    fx.exec(QStringLiteral(
                "INSERT INTO AJANDA (TYPE,START,FINISH,STATE,OPS,DURUM,GOREVLIID,GOREVLIID2) "
                "VALUES (0,%1,%2,%3,%4,%5,%6,%7)")
                .arg(d.dateTimeLiteral(start), d.dateTimeLiteral(start.addSecs(3600)))
                .arg(state)
                .arg(ops)
                .arg(durum)
                .arg(staff)
                .arg(staff2 == 0 ? QStringLiteral("NULL") : QString::number(staff2)));
    return fx.scalar(QStringLiteral("SELECT MAX(ID) FROM AJANDA")).toLongLong();
}

} // namespace

class tst_AgendaQuery : public QObject
{
    Q_OBJECT

private slots:
    void stateParts_data()
    {
        QTest::addColumn<int>("boxes"); // bit i: state box i checked
        QTest::addColumn<QString>("part");
        QTest::newRow("all four: no term") << 0xF << QString();
        QTest::newRow("none: no term") << 0x0 << QString();
        QTest::newRow("0 and 2") << 0x5 << QStringLiteral(" STATE IN (0,2) ");
        QTest::newRow("only 3") << 0x8 << QStringLiteral(" STATE IN (3) ");
    }
    void stateParts()
    {
        QFETCH(int, boxes);
        QFETCH(QString, part);
        AgendaQuery::Load load;
        for (int i = 0; i < 4; ++i)
            load.states[i] = boxes & (1 << i);
        const QString condition
            = AgendaQuery::loadCondition(SqlDialect::sqlite(), load, QDate(2026, 3, 10));
        if (part.isEmpty())
            QCOMPARE(condition, QStringLiteral(" (DURUM<9)"));
        else
            QCOMPARE(condition, part + QStringLiteral(" AND  (DURUM<9)"));
    }

    void fullCondition()
    {
        AgendaQuery::Load load;
        load.onlyFuture = true;
        load.states[1] = false;
        load.includeOptional = false;
        const SqlDialect &d = SqlDialect::postgres();
        QCOMPARE(AgendaQuery::loadCondition(d, load, QDate(2026, 3, 10)),
                 QStringLiteral("START>=") + d.dateLiteral(QDate(2026, 3, 9))
                     + QStringLiteral(
                         " AND  STATE IN (0,2,3)  AND  (OPS=0 or OPS IS NULL) AND  (DURUM<9)"));
        QCOMPARE(AgendaQuery::source(load), QStringLiteral("AJANDA"));
        load.twoStaffView = true;
        QVERIFY(AgendaQuery::loadSql(d, load, QDate(2026, 3, 10))
                    .startsWith(QStringLiteral("SELECT * FROM QAJANDA ")));
    }

    // the loaded rows on the engine: names of the rows expected among
    // past (2 days ago), s0 .. s3 (states), ops (OPS 1), cancelled (DURUM 9), blocked (DURUM 2)
    void loadedRows_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("onlyFuture");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<QStringList>("expected");
        const QStringList all {"past", "s0", "s1", "s2", "s3", "ops", "blocked"};
        QTest::newRow("everything but cancelled") << 0xF << false << true << all;
        QTest::newRow("no box checked") << 0x0 << false << true << all;
        QTest::newRow("states 0 and 2")
            << 0x5 << false << true << QStringList {"past", "s0", "s2", "ops", "blocked"};
        QTest::newRow("only future")
            << 0xF << true << true << QStringList {"s0", "s1", "s2", "s3", "ops", "blocked"};
        QTest::newRow("no optional")
            << 0xF << false << false << QStringList {"past", "s0", "s1", "s2", "s3", "blocked"};
    }
    void loadedRows()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(int, boxes);
        QFETCH(bool, onlyFuture);
        QFETCH(bool, optional);
        QFETCH(QStringList, expected);
        TestFixture fx;
        QHash<qint64, QString> names;
        names[row(fx, -2, 0, "0", 0)] = "past";
        for (int s = 0; s < 4; ++s)
            names[row(fx, 0, s, s == 1 ? "NULL" : "0", 0)] = QStringLiteral("s%1").arg(s);
        names[row(fx, 1, 0, "1", 0)] = "ops";
        names[row(fx, 1, 0, "0", 9)] = "cancelled";
        names[row(fx, 1, 2, "0", 2)] = "blocked";
        AgendaQuery::Load load;
        for (int i = 0; i < 4; ++i)
            load.states[i] = boxes & (1 << i);
        load.onlyFuture = onlyFuture;
        load.includeOptional = optional;
        QStringList got;
        for (qint64 id :
             idsOf(fx, AgendaQuery::loadSql(fx.db().dialect(), load, QDate::currentDate())))
            got << names.value(id);
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    void secondStaffShownTwice()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        TFDM(fx.sdm()).create(); // the views
        const qint64 both = row(fx, 1, 0, "0", 0, 1, 2);
        row(fx, 1, 0, "0", 0, 3);
        AgendaQuery::Load load;
        QCOMPARE(idsOf(fx, QStringLiteral("SELECT GOREVLIID FROM ") + AgendaQuery::source(load)),
                 (QList<qint64> {1, 3}));
        load.twoStaffView = true;
        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(q,
                             QStringLiteral("SELECT GOREVLIID FROM QAJANDA WHERE ID=")
                                 + QString::number(both) + QStringLiteral(" ORDER BY GOREVLIID")));
        QList<qint64> staff;
        while (q.next())
            staff << q.value(0).toLongLong();
        QCOMPARE(staff, (QList<qint64> {1, 2}));
        QCOMPARE(idsOf(fx,
                       QStringLiteral("SELECT GOREVLIID FROM ")
                           + AgendaQuery::loadSql(fx.db().dialect(), load, QDate::currentDate())
                                 .mid(QStringLiteral("SELECT * FROM ").size())),
                 (QList<qint64> {1, 2, 3}));
    }

    // resources: site 5 chosen; 1..3 of each kind: 1 of no site, 2 of site 5, 3 of site 6,
    // 4 inactive. Links: place 1 and 2 to service 7; staff 2 to service 7 and to place 1;
    // device 1 to staff 2.
    void resources_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("site");
        QTest::addColumn<bool>("byLinks");
        QTest::addColumn<QList<int>>("selectors"); // service, place, staff, device
        QTest::addColumn<QList<qint64>>("expected");
        for (int m = 0; m < 3; ++m) {
            const QByteArray name = QByteArrayList {"place", "staff", "device"}[m];
            QTest::newRow(name + ": site 5")
                << m << 5 << false << QList<int> {7, 1, 2, 1} << QList<qint64> {1, 2};
            QTest::newRow(name + ": no site")
                << m << 0 << false << QList<int> {0, 0, 0, 0} << QList<qint64> {1};
        }
        QTest::newRow("place by service")
            << 0 << 5 << true << QList<int> {7, 0, 0, 0} << QList<qint64> {1, 2};
        QTest::newRow("place by service and staff")
            << 0 << 5 << true << QList<int> {7, 0, 2, 0} << QList<qint64> {1};
        QTest::newRow("place: own selector ignored")
            << 0 << 5 << true << QList<int> {0, 2, 0, 0} << QList<qint64> {1, 2};
        QTest::newRow("staff by service")
            << 1 << 5 << true << QList<int> {7, 0, 0, 0} << QList<qint64> {2};
        QTest::newRow("staff by place")
            << 1 << 5 << true << QList<int> {0, 2, 0, 0} << QList<qint64> {};
        QTest::newRow("staff by device")
            << 1 << 5 << true << QList<int> {0, 0, 0, 1} << QList<qint64> {2};
        QTest::newRow("device by staff")
            << 2 << 5 << true << QList<int> {0, 0, 2, 0} << QList<qint64> {1};
        QTest::newRow("device by service: no link")
            << 2 << 5 << true << QList<int> {7, 0, 0, 0} << QList<qint64> {};
    }
    void resources()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(int, mode);
        QFETCH(int, site);
        QFETCH(bool, byLinks);
        QFETCH(QList<int>, selectors);
        QFETCH(QList<qint64>, expected);
        TestFixture fx;
        for (const char *t : {"MEKAN", "GOREVLI", "ALET"}) {
            const QString w = QString::fromLatin1(t);
            for (const auto &[id, gm, active] : {std::tuple {1, "NULL", 1}, std::tuple {2, "5", 1},
                                                 std::tuple {3, "6", 1}, std::tuple {4, "0", 0}})
                fx.exec(
                    QStringLiteral(
                        "INSERT INTO KR%1 (%1ID,%1ADI,GMEKANID,AKTIF) VALUES (%2,'%1 %2',%3,%4)")
                        .arg(w)
                        .arg(id)
                        .arg(QLatin1String(gm))
                        .arg(active));
        }
        fx.exec(QStringLiteral("INSERT INTO KRMEKANHIZMET (MEKANID,HIZMETID) VALUES (1,7)"));
        fx.exec(QStringLiteral("INSERT INTO KRMEKANHIZMET (MEKANID,HIZMETID) VALUES (2,7)"));
        fx.exec(QStringLiteral("INSERT INTO KRHIZMETGOREVLI (HIZMETID,GOREVLIID) VALUES (7,2)"));
        fx.exec(QStringLiteral("INSERT INTO KRMEKANGOREVLI (MEKANID,GOREVLIID) VALUES (1,2)"));
        fx.exec(QStringLiteral("INSERT INTO KRALETGOREVLI (ALETID,GOREVLIID) VALUES (1,2)"));
        AgendaQuery::Selectors s;
        s.byLinks = byLinks;
        s[ResourceKind::Service] = selectors[0];
        s[ResourceKind::Place] = selectors[1];
        s[ResourceKind::Staff] = selectors[2];
        s[ResourceKind::Device] = selectors[3];
        QCOMPARE(idsOf(fx, AgendaQuery::resourceSql(Mode(mode), site, s)), expected);
    }

    void modeColumns()
    {
        QCOMPARE(AgendaQuery::resourceColumn(Mode::Place), QStringLiteral("MEKANID"));
        QCOMPARE(AgendaQuery::resourceColumn(Mode::Staff), QStringLiteral("GOREVLIID"));
        QCOMPARE(AgendaQuery::resourceColumn(Mode::Device), QStringLiteral("ALETID"));
        AgendaQuery::Selectors none;
        QCOMPARE(
            AgendaQuery::resourceSql(Mode::Staff, 3, none),
            QStringLiteral(
                "SELECT GOREVLIID AS RESID,GOREVLIADI AS RESOURCE FROM KRGOREVLI WHERE AKTIF<>0 "
                "AND (GMEKANID IS NULL OR GMEKANID=0 OR GMEKANID=3) AND  1=1 "));
    }

    void servicePicker_data()
    {
        QTest::addColumn<bool>("byLinks");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("links off: every active service") << false << QList<qint64> {7, 8};
        QTest::newRow("links on: the staff member's") << true << QList<qint64> {7};
    }
    void servicePicker()
    {
        ROVIDUD_REQUIRE_ENGINE();
        QFETCH(bool, byLinks);
        QFETCH(QList<qint64>, expected);
        TestFixture fx;
        addService(fx, 7, QStringLiteral("Masaj"));
        addService(fx, 8, QStringLiteral("Kese"));
        addService(fx, 9, QStringLiteral("Eski"));
        fx.exec(QStringLiteral("UPDATE KRHIZMET SET AKTIF=0 WHERE HIZMETID=9"));
        fx.exec(QStringLiteral("INSERT INTO KRHIZMETGOREVLI (HIZMETID,GOREVLIID) VALUES (7,2)"));
        fx.exec(QStringLiteral("INSERT INTO KRHIZMETGOREVLI (HIZMETID,GOREVLIID) VALUES (9,2)"));
        AgendaQuery::Selectors s;
        s.byLinks = byLinks;
        s[ResourceKind::Staff] = 2;
        s[ResourceKind::Service] = 8; // its own selector never narrows the picker
        QCOMPARE(idsOf(fx, AgendaQuery::servicePickerSql(s)), expected);
    }
};

QTEST_MAIN(tst_AgendaQuery)
#include "tst_agendaquery.moc"
