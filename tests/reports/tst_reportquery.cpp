#include "TestFixture.h"

#include "core/DDSet.h"
#include "reports/ReportQuery.h"

#include <QTest>
#include <memory>

// A report's statement under the report time-out, on both engines: a statement that runs too
// long is stopped and said so, and the connection goes on working with its own time-out.
class tst_ReportQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;

    // Counting far enough to take minutes; stopped long before.
    static QString slowCount()
    {
        return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x < 2000000000) "
                              "SELECT COUNT(*) AS N FROM c");
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
    }
    void cleanup() { m_fx.reset(); }

    void quickStatementRuns()
    {
        TDDSet ds(nullptr, QStringLiteral("q"));
        QString error;
        QCOMPARE(ReportQuery::run(m_fx->db(), ds,
                                  QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                                                 "WHERE x < 5) SELECT x AS X FROM c ORDER BY x"),
                                  1, &error),
                 ReportQuery::Outcome::Done);
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(ds.fieldByName(QStringLiteral("X"))->asInteger(), 1);
    }

    void slowStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("stopped before its first row") << slowCount();
        // SQLite hands the first row at once and is stopped while the rest is read: no part
        // of the result may pass for the whole of it
        QTest::newRow("stopped while its rows are read")
            << QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x < 2000000000) "
                              "SELECT x AS X FROM c WHERE x % 1000000000 = 1");
    }
    void slowStatements()
    {
        QFETCH(QString, sql);
        TMorvaniDB &db = m_fx->db();
        db.setCommandTimeout(90);
        db.scalar(QStringLiteral("SELECT 1")); // the connection's own time-out in force
        TDDSet ds(nullptr, QStringLiteral("q"));
        QString error;
        QCOMPARE(ReportQuery::run(db, ds, sql, 1, &error), ReportQuery::Outcome::TimedOut);
        QVERIFY(!error.isEmpty());
        QVERIFY(!ds.isActive());
        QCOMPARE(ds.recordCount(), 0);
        // the connection works, with its own time-out again
        QCOMPARE(db.commandTimeout(), 90);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 0);
        if (m_fx->kind() == DbKind::PostgreSQL) // the session's limit is the connection's again
            QCOMPARE(db.scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("90s"));
        TDDSet next(nullptr, QStringLiteral("q2"));
        QCOMPARE(ReportQuery::run(db, next, QStringLiteral("SELECT 2 AS N"), 1, &error), ReportQuery::Outcome::Done);
        QCOMPARE(next.fieldByName(QStringLiteral("N"))->asInteger(), 2);
    }

    void failureIsNoTimeOut()
    {
        TDDSet ds(nullptr, QStringLiteral("q"));
        QString error;
        QCOMPARE(ReportQuery::run(m_fx->db(), ds, QStringLiteral("SELECT * FROM YOKTABLO"), 1, &error),
                 ReportQuery::Outcome::Failed);
        QVERIFY(!error.isEmpty());
    }

    void timedOutMessageNamesTheSeconds()
    {
        QVERIFY(ReportQuery::timedOutMessage(300).contains(QStringLiteral("300 saniye")));
    }
};

QTEST_GUILESS_MAIN(tst_ReportQuery)
#include "tst_reportquery.moc"
