/*
 * Tests the SQL helpers of the central data module against the live engine: which texts count as
 * queries and open a data set, the messages, status lines and exceptions each helper gives on
 * failure, the time-out setting, the literal builders, the error report with its INI log file, the
 * hiding of passwords, the slow-statement rows in LOG and the application-event row. Each test
 * starts a TestFixture, seeds rows through the static helpers at the top when it needs them, and
 * reads results back through fx.ui, which records the message boxes, status lines and busy depth.
 * Expected dates and log keys rest on the fixture's clock, 2026-12-15 10:30:00, unless
 * steppingClock or a test's own clock replaces it.
 */
#include "TestFixture.h"
#include "core/ErrorReporter.h"
#include "core/IniFile.h"
#include "core/SqlHelpers.h"
#include "core/StatementLog.h"

#include <QSqlQuery>

#include <memory>

// The SQL helpers of the central data module, the literal builders, the error report with its
// log file, the slow-statement log and the application-event row.
class tst_SqlHelpers : public QObject
{
    Q_OBJECT

    static void switches(TestFixture &fx, const QString &show, const QString &save)
    {
        // Writes both Error Handling switches, "1" for on and "0" for off, then clears the
        // recorded UI so only what the test does next is counted.
        fx.sdm().ConfigWrite(QStringLiteral("Error Handling"),
                             QStringLiteral("Error Mesajlarini Goster"), show);
        fx.sdm().ConfigWrite(QStringLiteral("Error Handling"),
                             QStringLiteral("Error Mesajlarini Kaydet"), save);
        fx.ui.clear();
    }
    static QString logFile(TestFixture &fx)
    {
        // Path of the error log the reports write to, under the fixture folder.
        return fx.folder() + QStringLiteral("/Errors/ErrorLog.Txt");
    }
    static QString logText(TestFixture &fx)
    {
        QFile f(logFile(fx));
        // A missing or unreadable log gives the empty text, so a contains() check on it finds
        // nothing.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void addBranches(TestFixture &fx)
    {
        // The table is emptied first so the three branches, 1 MRK, 2 KDK and 3 BSK, are all it
        // holds; several tests count on three rows and on these codes.
        fx.exec(QStringLiteral("DELETE FROM SUBELER"));
        fx.exec(QStringLiteral(
            "INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (1,'MRK','Merkez')"));
        fx.exec(QStringLiteral(
            "INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'KDK','Kadıköy')"));
        fx.exec(QStringLiteral(
            "INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (3,'BSK','Beşiktaş')"));
    }
    // A clock that moves on by the given milliseconds at every reading.
    static void steppingClock(TestFixture &fx, qint64 stepMs)
    {
        // The time sits in a shared_ptr so that every copy of the lambda, which std::function may
        // make, moves the same time on. Starting at 2026-12-15 10:30:00 with a step of 3500, the
        // readings are 10:30:00, 10:30:03.5 and so on.
        auto t = std::make_shared<QDateTime>(QDate(2026, 12, 15), QTime(10, 30, 0));
        fx.context.clock = [t, stepMs] {
            const QDateTime now = *t;
            *t = t->addMSecs(stepMs);
            return now;
        };
    }
    // Rows of LOG written by the slow-statement log.
    static QList<QStringList> slowRows(TestFixture &fx)
    {
        QList<QStringList> out;
        QSqlQuery q = fx.db().query();
        // Only rows with ISLEM 'SQLTEST' are read, in the order written; a failing read ends the
        // run with qFatal, because QVERIFY cannot be used in a function that returns a value.
        if (!fx.db().exec(
                q,
                QStringLiteral(
                    "SELECT \"USER\",ISLEM,\"TABLE\",KAYITNO,DEGISIKLIK,ICERIK1,SAAT,TARIH FROM "
                    "LOG "
                    "WHERE ISLEM='SQLTEST' ORDER BY LOGID")))
            qFatal("%s", qPrintable(fx.db().lastError().text()));
        while (q.next()) {
            QStringList row;
            // The first seven columns are compared as text; TARIH goes through parseDateTime and
            // dateTimeText so both engines give it in one form.
            for (int i = 0; i < 7; ++i)
                row << q.value(i).toString();
            row << SqlDialect::dateTimeText(SqlDialect::parseDateTime(q.value(7)));
            out << row;
        }
        return out;
    }

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // ---------------------------------------------------------------- query or statement

    void isQuery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("query");
        // The rows amount to this rule: an upper-case SELECT beginning at one of the first three
        // characters, after blanks, a line break or a bracket, is a query; anything else, lower
        // case included, is not.
        QTest::newRow("SELECT at 1") << "SELECT * FROM UYE" << true;
        QTest::newRow("SELECT at 2 after a blank") << " SELECT * FROM UYE" << true;
        QTest::newRow("SELECT at 3 after two blanks") << "  SELECT * FROM UYE" << true;
        QTest::newRow("line break and blank") << "\n SELECT * FROM UYE" << true;
        QTest::newRow("bracket") << "(SELECT 1)" << true;
        // Three blanks put SELECT at the fourth character, one past the limit.
        QTest::newRow("three blanks") << "   SELECT * FROM UYE" << false;
        QTest::newRow("lower case") << "select * from UYE" << false;
        QTest::newRow("mixed case") << "Select * from UYE" << false;
        // A SELECT later in the text does not make the statement a query.
        QTest::newRow("insert with select") << "INSERT INTO A SELECT * FROM B" << false;
        QTest::newRow("update") << "UPDATE UYE SET ADI='SELECT'" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isQuery()
    {
        QFETCH(QString, sql);
        QFETCH(bool, query);
        QCOMPARE(SqlHelpers::isQuery(sql), query);
    }

    // A query opens in the helper's data set; anything else is executed (a lower-case select
    // too: it runs, but leaves no result to read).
    void execSqlOpensOnlyQueries_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("opened");
        QTest::newRow("SELECT") << "SELECT SUBEKODU FROM SUBELER ORDER BY SUBEID" << true;
        QTest::newRow("two blanks") << "  SELECT SUBEKODU FROM SUBELER ORDER BY SUBEID" << true;
        QTest::newRow("line break, blank")
            << "\n SELECT SUBEKODU FROM SUBELER ORDER BY SUBEID" << true;
        QTest::newRow("three blanks") << "   SELECT SUBEKODU FROM SUBELER ORDER BY SUBEID" << false;
        QTest::newRow("select") << "select SUBEKODU from SUBELER order by SUBEID" << false;
    }
    void execSqlOpensOnlyQueries()
    {
        QFETCH(QString, sql);
        QFETCH(bool, opened);
        TestFixture fx;
        addBranches(fx);
        SqlHelpers &h = fx.sdm().sql();
        // ExecSQL succeeds in every row; only a query leaves q() active, while a lower-case select
        // runs as a statement.
        QVERIFY(h.ExecSQL(sql));
        QVERIFY(fx.ui.messages.isEmpty());
        QCOMPARE(h.q().isActive(), opened);
        if (opened) {
            // The ORDER BY makes MRK, branch 1, the first of the three rows.
            QCOMPARE(h.q().recordCount(), 3);
            QCOMPARE(h.q().field(0)->asString(), QStringLiteral("MRK"));
        }
        // The busy depth back at 0 shows every wait cursor that was set was taken down again.
        QCOMPARE(fx.ui.busyDepth, 0); // the wait cursor is back
    }

    void execSqlRunsStatements()
    {
        TestFixture fx;
        addBranches(fx);
        // The data module's own ExecSQL runs the update; a fresh read then sees branch 2 renamed,
        // with no message shown.
        QVERIFY(
            fx.sdm().ExecSQL(QStringLiteral("UPDATE SUBELER SET SUBEADI='Yeni' WHERE SUBEID=2")));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SUBEADI FROM SUBELER WHERE SUBEID=2")).toString(),
                 QStringLiteral("Yeni"));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // Each helper keeps its result in its own data set until it runs again.
    void helpersKeepTheirOwnResults()
    {
        TestFixture fx;
        addBranches(fx);
        SqlHelpers &h = fx.sdm().sql();
        // ExecSQL, ExecSQL2 and ExecSQL3 each fill their own data set, q, q2 and q3.
        QVERIFY(h.ExecSQL(QStringLiteral("SELECT SUBEKODU FROM SUBELER WHERE SUBEID=1")));
        QVERIFY(h.ExecSQL2(QStringLiteral("SELECT SUBEKODU FROM SUBELER WHERE SUBEID=2")));
        QVERIFY(h.ExecSQL3(QStringLiteral("SELECT SUBEKODU FROM SUBELER WHERE SUBEID=3")));
        // The checks below put SQLExists's row in qRapor and leave qRapor2 empty after SQLExists2
        // finds none; SQLLookup, run last, leaves qRapor as SQLExists left it.
        QVERIFY(h.SQLExists(QStringLiteral("SELECT SUBEKODU FROM SUBELER WHERE SUBEID=2")));
        QVERIFY(!h.SQLExists2(QStringLiteral("SELECT SUBEKODU FROM SUBELER WHERE SUBEID=9")));
        QCOMPARE(h.SQLLookup(QStringLiteral("SELECT SUBEKODU FROM SUBELER WHERE SUBEID=3")),
                 QStringLiteral("BSK"));
        QCOMPARE(h.q().field(0)->asString(), QStringLiteral("MRK"));
        QCOMPARE(h.q2().field(0)->asString(), QStringLiteral("KDK"));
        QCOMPARE(h.q3().field(0)->asString(), QStringLiteral("BSK"));
        QCOMPARE(h.qRapor().field(0)->asString(), QStringLiteral("KDK"));
        QVERIFY(h.qRapor2().isEmpty());
    }

    // ---------------------------------------------------------------- errors of the helpers

    // A failing query through ExecSQL: "Query Calismadi : " and the text, then the text.
    void execSqlQueryErrorReportsTwice()
    {
        TestFixture fx;
        switches(fx, QStringLiteral("1"), QStringLiteral("0"));
        // The error reaches the box twice: first after "Query Calismadi : ", then alone.
        QVERIFY(!fx.sdm().ExecSQL(QStringLiteral("SELECT NOSUCH FROM SUBELER")));
        QCOMPARE(fx.ui.messages.size(), 2);
        // The second message is taken as the server's error text; the first must be that same text
        // after the prefix.
        const QString error = fx.ui.messages[1].text;
        QVERIFY(!error.isEmpty());
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Error);
        QCOMPARE(fx.ui.messages[1].kind, UiSeam::Kind::Error);
        QCOMPARE(fx.ui.messages[0].text, QStringLiteral("Query Calismadi : ") + error);
        // The check ignores case, as the engine may report the column name folded.
        QVERIFY2(error.contains(QStringLiteral("nosuch"), Qt::CaseInsensitive), qPrintable(error));
        QVERIFY(fx.db().isOpen()); // not a lost connection
    }

    void execSqlStatementErrorReportsOnce()
    {
        TestFixture fx;
        switches(fx, QStringLiteral("1"), QStringLiteral("0"));
        const QString sql = QStringLiteral("UPDATE SUBELER SET NOSUCH=1");
        QVERIFY(!fx.sdm().ExecSQL(sql));
        QCOMPARE(fx.ui.messages.size(), 1);
        // One box, ending in a blank and the statement, with the server's error text in front of
        // it.
        QVERIFY(fx.ui.messages[0].text.endsWith(QLatin1Char(' ') + sql));
        QVERIFY(fx.ui.messages[0].text.size() > sql.size() + 1);
    }

    // A lost connection: the error alone is reported (no "Query Calismadi") and the next call
    // connects again.
    void lostConnectionIsReportedOnceAndReconnects()
    {
        TestFixture fx;
        addBranches(fx);
        switches(fx, QStringLiteral("1"), QStringLiteral("0"));
        // The switches are read once with the settings cache on, so their values are held before
        // the connection goes.
        fx.context.settingsCacheOn = true;
        for (const char *key : {"Error Mesajlarini Goster", "Error Mesajlarini Kaydet"})
            fx.sdm().ConfigRead(QStringLiteral("Error Handling"), QString::fromLatin1(key),
                                QStringLiteral("1"));
        TMorvaniDB &db = fx.db();
        // The connect hook is saved and put back further down, so the fixture's own connection
        // string serves again.
        const auto saved = db.beforeConnect;
        // A connection string that cannot be reached: for SQLite a file in folders that do not
        // exist, for PostgreSQL port 1 of the local host.
        const QString bad = fx.kind() == DbKind::SQLite
            ? QStringLiteral("Provider=SQLite;Data Source=") + fx.folder()
                + QStringLiteral("/yok/yok/yok.db")
            : QStringLiteral(
                "Provider=PostgreSQL;User ID=postgres;Data Source=127.0.0.1:1;Initial Catalog=yok");
        // The hook sets the bad string before every connect attempt, so the reconnect the helper
        // makes fails as well.
        db.beforeConnect = [bad](TMorvaniDB &d) { d.setConnectionString(bad); };
        // Closing makes the next helper call connect again.
        db.close();
        // the time-out setting cannot be read either: its default serves, and the plain box
        // of the settings read comes before the report
        QVERIFY(!fx.sdm().ExecSQL(QStringLiteral("SELECT SUBEKODU FROM SUBELER")));
        QCOMPARE(fx.ui.messages.size(), 2);
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Plain);
        QCOMPARE(fx.ui.messages[1].kind, UiSeam::Kind::Error);
        QVERIFY(!fx.ui.messages[1].text.contains(QStringLiteral("Query Calismadi")));
        // The failed connect leaves the database closed.
        QVERIFY(!db.isOpen());
        db.beforeConnect = saved;
        fx.ui.clear();
        // With the hook restored, the same call connects again and gets all three branches with no
        // message.
        QVERIFY(fx.sdm().ExecSQL(QStringLiteral("SELECT SUBEKODU FROM SUBELER")));
        QCOMPARE(fx.sdm().sql().q().recordCount(), 3);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void otherHelpersOnError()
    {
        TestFixture fx;
        switches(fx, QStringLiteral("1"), QStringLiteral("0"));
        SqlHelpers &h = fx.sdm().sql();
        // ExecSQL2: a message box for a query, the error to the caller for a statement
        QVERIFY(!h.ExecSQL2(QStringLiteral("SELECT NOSUCH FROM SUBELER")));
        QCOMPARE(fx.ui.messages.size(), 1);
        QVERIFY(fx.ui.messages[0].text.startsWith(QStringLiteral("Query Calismadi : ")));
        fx.ui.clear();
        // ExecSQL3 on a failing statement throws EDatabaseError and shows nothing.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 h.ExecSQL3(QStringLiteral("UPDATE SUBELER SET NOSUCH=1")));
        QVERIFY(fx.ui.messages.isEmpty());
        // ExecQuiet: the status bar only
        QVERIFY(!h.ExecQuiet(QStringLiteral("UPDATE SUBELER SET NOSUCH=1")));
        QVERIFY(fx.ui.messages.isEmpty());
        // The failure shows as one status line, with no box.
        QCOMPARE(fx.ui.statuses.size(), 1);
        // SQLExists: one report, false
        fx.ui.clear();
        // A failing query gives one prefixed box here, not two as with ExecSQL.
        QVERIFY(!h.SQLExists(QStringLiteral("SELECT NOSUCH FROM SUBELER")));
        QCOMPARE(fx.ui.messages.size(), 1);
        QVERIFY(fx.ui.messages[0].text.startsWith(QStringLiteral("Query Calismadi : ")));
        fx.ui.clear();
        QVERIFY(!h.SQLExistsQuiet(QStringLiteral("SELECT NOSUCH FROM SUBELER")));
        QVERIFY(fx.ui.messages.isEmpty());
        QCOMPARE(fx.ui.statuses.size(), 1);
        // OpenSQL: a report, false
        fx.ui.clear();
        // With no data set given, OpenSQL still reports once, returns false and takes the wait
        // cursor down.
        QVERIFY(!h.OpenSQL(nullptr, QStringLiteral("SELECT NOSUCH FROM SUBELER")));
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.busyDepth, 0);
    }

    void execRowCount_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("reports");
        // Branches 2 and 3 match SUBEID>=2, so two rows change.
        QTest::newRow("update two") << "UPDATE SUBELER SET SUBEADI='x' WHERE SUBEID>=2" << 2 << 0;
        QTest::newRow("delete none") << "DELETE FROM SUBELER WHERE SUBEID=99" << 0 << 0;
        QTest::newRow("insert one")
            << "INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (4,'YNI')" << 1 << 0;
        // A query changes no row, and a failing statement gives 0 with one report.
        QTest::newRow("query changes nothing") << "SELECT * FROM SUBELER" << 0 << 0;
        QTest::newRow("error") << "UPDATE SUBELER SET NOSUCH=1" << 0 << 1;
    }
    void execRowCount()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        QFETCH(int, reports);
        TestFixture fx;
        addBranches(fx);
        switches(fx, QStringLiteral("1"), QStringLiteral("0"));
        // an earlier statement's count must not leak into a later one
        fx.exec(QStringLiteral("UPDATE SUBELER SET SUBEADI=SUBEADI"));
        // A count left from the update above would read 3; each row must give its own number.
        QCOMPARE(fx.sdm().ExecRowCount(sql), rows);
        QCOMPARE(fx.ui.messages.size(), reports);
        if (reports)
            QVERIFY(fx.ui.messages[0].text.endsWith(QLatin1Char(' ') + sql));
    }

    void sqlExists_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("exists");
        QTest::newRow("row") << "SELECT 1 FROM SUBELER WHERE SUBEKODU='KDK'" << true;
        QTest::newRow("no row") << "SELECT 1 FROM SUBELER WHERE SUBEKODU='YOK'" << false;
        // ':ADI' sits inside a literal and must not be taken for a bind parameter; no branch has
        // that name, so the row exists.
        QTest::newRow("colon in text is no parameter")
            << "SELECT 1 FROM SUBELER WHERE SUBEADI<>':ADI'" << true;
    }
    void sqlExists()
    {
        QFETCH(QString, sql);
        QFETCH(bool, exists);
        TestFixture fx;
        addBranches(fx);
        // All four variants must agree and stay silent on a plain result.
        QCOMPARE(fx.sdm().SQLExists(sql), exists);
        QCOMPARE(fx.sdm().SQLExists2(sql), exists);
        QCOMPARE(fx.sdm().SQLExistsTarih(sql), exists);
        QCOMPARE(fx.sdm().SQLExistsQuiet(sql), exists);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void sqlLookup_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("text") << "SELECT SUBEADI FROM SUBELER WHERE SUBEID=3"
                              << "Beşiktaş" << 0.0;
        QTest::newRow("number") << "SELECT SUBEID * 2.5 FROM SUBELER WHERE SUBEID=3"
                                << "7.5" << 7.5;
        // Only the first column of the first row counts: with DESC that is SUBEID 3.
        QTest::newRow("first row, first column")
            << "SELECT SUBEID, SUBEKODU FROM SUBELER ORDER BY SUBEID DESC"
            << "3" << 3.0;
        // No row and a NULL value both give the empty text and 0.
        QTest::newRow("no row") << "SELECT SUBEADI FROM SUBELER WHERE SUBEID=9"
                                << "" << 0.0;
        QTest::newRow("null") << "SELECT MAX(SUBEID) FROM SUBELER WHERE SUBEID=9"
                              << "" << 0.0;
        // A statement has no row to read and gives the same as no row.
        QTest::newRow("statement") << "UPDATE SUBELER SET SUBEADI=SUBEADI"
                                   << "" << 0.0;
    }
    void sqlLookup()
    {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(double, number);
        TestFixture fx;
        addBranches(fx);
        QString got = fx.sdm().SQLLookup(sql);
        got.replace(QLatin1Char(','), QLatin1Char('.')); // decimal comma of the text form
        QCOMPARE(got, text);
        QCOMPARE(fx.sdm().SQLLookupFloat(sql), number);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void sqlLookupErrors()
    {
        TestFixture fx;
        switches(fx, QStringLiteral("1"), QStringLiteral("0"));
        const QString sql = QStringLiteral("SELECT NOSUCH FROM SUBELER");
        // SQLLookup reports in an error box whose text begins with "SQLLookup: ", the statement
        // and a blank.
        QCOMPARE(fx.sdm().SQLLookup(sql), QString());
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Error);
        QVERIFY(fx.ui.messages[0].text.startsWith(QStringLiteral("SQLLookup: ") + sql
                                                  + QLatin1Char(' ')));
        fx.ui.clear();
        // SQLLookupFloat returns 0 and reports in a plain box instead.
        QCOMPARE(fx.sdm().SQLLookupFloat(sql), 0.0);
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Plain);
    }

    // "Zaman Asimi Suresi" must be a whole number; otherwise the helper fails before the
    // statement runs.
    void timeoutSettingMustBeANumber_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fails");
        // Four values for each of four helpers, sixteen rows: letters, the empty text and a
        // fraction fail, 30 passes.
        for (const char *helper : {"ExecSQL", "ExecSQL2", "ExecSQL3", "OpenSQL"}) {
            QTest::addRow("%s letters", helper) << helper << "otuz" << true;
            QTest::addRow("%s empty", helper) << helper << "" << true;
            QTest::addRow("%s fraction", helper) << helper << "2.5" << true;
            QTest::addRow("%s whole", helper) << helper << "30" << false;
        }
    }
    void timeoutSettingMustBeANumber()
    {
        QFETCH(QString, helper);
        QFETCH(QString, value);
        QFETCH(bool, fails);
        TestFixture fx;
        addBranches(fx);
        // The time-out setting is written before the helper runs, and the helper reads it.
        fx.sdm().ConfigWrite(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"),
                             value);
        SqlHelpers &h = fx.sdm().sql();
        const QString insert
            = QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (7,'ZMN')");
        const QString select = QStringLiteral("SELECT SUBEKODU FROM SUBELER");
        bool threw = false;
        // The statement helpers insert branch 7, and OpenSQL opens its query into q().
        try {
            if (helper == QLatin1String("ExecSQL"))
                h.ExecSQL(insert);
            else if (helper == QLatin1String("ExecSQL2"))
                h.ExecSQL2(insert);
            else if (helper == QLatin1String("ExecSQL3"))
                h.ExecSQL3(insert);
            else
                h.OpenSQL(&h.q(), select);
        } catch (const EException &) {
            threw = true;
        }
        QCOMPARE(threw, fails);
        // A rejected setting leaves q() closed for OpenSQL and branch 7 absent for the others.
        if (helper == QLatin1String("OpenSQL"))
            QCOMPARE(h.q().isActive(), !fails);
        else
            QCOMPARE(
                fx.scalar(QStringLiteral("SELECT COUNT(*) FROM SUBELER WHERE SUBEID=7")).toInt(),
                fails ? 0 : 1);
        // a statement's time-out stays in force on the connection; a query's is its own
        if (!fails)
            QCOMPARE(fx.db().commandTimeout(), helper == QLatin1String("OpenSQL") ? 90 : 30);
    }

    // ---------------------------------------------------------------- literal builders

    void literals_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("expected");
        // SQLQuote wraps the text in single quotes and doubles each quote inside; a backslash is
        // left as it is, so a\'b becomes 'a\''b'.
        QTest::newRow("quote O'Neil")
            << SqlHelpers::SQLQuote(QStringLiteral("O'Neil")) << "'O''Neil'";
        // An empty text gives an empty literal, two quotes.
        QTest::newRow("quote empty") << SqlHelpers::SQLQuote(QString()) << "''";
        QTest::newRow("quote only quotes")
            << SqlHelpers::SQLQuote(QStringLiteral("''")) << "''''''";
        QTest::newRow("quote backslash")
            << SqlHelpers::SQLQuote(QStringLiteral("a\\'b")) << "'a\\''b'";
    }
    void literals()
    {
        QFETCH(QString, literal);
        QFETCH(QString, expected);
        QCOMPARE(literal, expected);
    }

    void dateLiteralsAsStored()
    {
        TestFixture fx;
        const QDateTime dt(QDate(2026, 3, 4), QTime(5, 6, 7));
        // SQLDate writes the date at midnight; SQLDateTime keeps the time to the second.
        QCOMPARE(fx.sdm().SQLDate(dt.date()), QStringLiteral("'2026-03-04 00:00:00'"));
        QCOMPARE(fx.sdm().SQLDateTime(dt), QStringLiteral("'2026-03-04 05:06:07'"));
        // SQLTime puts the time on 1899-12-30; the "hh:nn" format drops the seconds, giving
        // 05:06:00.
        QCOMPARE(fx.sdm().SQLTime(QStringLiteral("hh:nn:ss"), dt.time()),
                 QStringLiteral("'1899-12-30 05:06:07'"));
        QCOMPARE(fx.sdm().SQLTime(QStringLiteral("hh:nn"), dt.time()),
                 QStringLiteral("'1899-12-30 05:06:00'"));
        QCOMPARE(fx.sdm().SQLToday(), QStringLiteral("'2026-12-15 00:00:00'")); // the program clock
        // what the builders write is what the engines store and compare
        fx.exec(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,ISLEM) VALUES (")
                + fx.sdm().SQLDateTime(dt) + QStringLiteral(",'05:06:07','TARIHTEST')"));
        // The stored TARIH reads back as the same date and time on either engine.
        QCOMPARE(SqlDialect::dateTimeText(SqlDialect::parseDateTime(
                     fx.scalar(QStringLiteral("SELECT TARIH FROM LOG WHERE ISLEM='TARIHTEST'")))),
                 QStringLiteral("2026-03-04 05:06:07"));
        // Equality, a day range from SQLDate to the next day's SQLDate, and a strict earlier bound
        // must each find or miss the row as written.
        QVERIFY(fx.sdm().SQLExists(
            QStringLiteral("SELECT 1 FROM LOG WHERE ISLEM='TARIHTEST' AND TARIH=")
            + fx.sdm().SQLDateTime(dt)));
        QVERIFY(fx.sdm().SQLExists(
            QStringLiteral("SELECT 1 FROM LOG WHERE ISLEM='TARIHTEST' AND TARIH>=")
            + fx.sdm().SQLDate(dt.date()) + QStringLiteral(" AND TARIH<")
            + fx.sdm().SQLDate(dt.date().addDays(1))));
        QVERIFY(!fx.sdm().SQLExists(
            QStringLiteral("SELECT 1 FROM LOG WHERE ISLEM='TARIHTEST' AND TARIH<")
            + fx.sdm().SQLDate(dt.date())));
        // timeText on both sides compares the time alone, so the 1899-12-30 date of SQLTime plays
        // no part.
        QVERIFY(fx.sdm().SQLExists(
            QStringLiteral("SELECT 1 FROM LOG WHERE ISLEM='TARIHTEST' AND ")
            + fx.db().dialect().timeText(QStringLiteral("TARIH")) + QStringLiteral("=")
            + fx.db().dialect().timeText(fx.sdm().SQLTime(QStringLiteral("hh:nn:ss"), dt.time()))));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // ---------------------------------------------------------------- error report and its log

    void reportSwitches_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("save");
        // The four rows cover every pairing of the two switches.
        QTest::newRow("show and save") << "1"
                                       << "1";
        QTest::newRow("save only") << "0"
                                   << "1";
        QTest::newRow("show only") << "1"
                                   << "0";
        QTest::newRow("neither") << "0"
                                 << "0";
    }
    void reportSwitches()
    {
        QFETCH(QString, show);
        QFETCH(QString, save);
        TestFixture fx;
        // The user code becomes part of each log key.
        fx.context.userCode = QStringLiteral("ADMIN");
        switches(fx, show, save);
        fx.sdm().ErrorReport(QStringLiteral("Birinci hata"));
        // A box only when showing is on, of kind Error, with the report's text.
        QCOMPARE(fx.ui.messages.size(), show == QLatin1String("1") ? 1 : 0);
        if (!fx.ui.messages.isEmpty()) {
            QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Error);
            QCOMPARE(fx.ui.messages[0].text, QStringLiteral("Birinci hata"));
        }
        // The log is read as an INI file; load must succeed even when saving is off and no entry
        // was written.
        IniFile ini(logFile(fx));
        QVERIFY(ini.load());
        if (save == QLatin1String("1")) {
            // One section named for the day as dd.MM.yyyy, one key of the time and user, and the
            // report as its value.
            QCOMPARE(ini.sections(), QStringList {QStringLiteral("15.12.2026")});
            QCOMPARE(ini.keys(QStringLiteral("15.12.2026")),
                     QStringList {QStringLiteral("10:30:00 : ADMIN")});
            QCOMPARE(ini.value(QStringLiteral("15.12.2026"), QStringLiteral("10:30:00 : ADMIN")),
                     QStringLiteral("Birinci hata"));
        } else {
            QVERIFY(ini.sections().isEmpty());
        }
    }

    // One entry per user and second: the later report replaces the earlier one.
    void sameSecondKeepsTheLaterReport()
    {
        TestFixture fx;
        fx.context.userCode = QStringLiteral("ADMIN");
        switches(fx, QStringLiteral("0"), QStringLiteral("1"));
        // Both reports share the second 10:30:00 and the user ADMIN, so the second overwrites the
        // first; its line break is stored as a blank.
        fx.sdm().ErrorReport(QStringLiteral("önce"));
        fx.sdm().ErrorReport(QStringLiteral("sonra\nikinci satır"));
        IniFile ini(logFile(fx));
        QVERIFY(ini.load());
        QCOMPARE(ini.keys(QStringLiteral("15.12.2026")).size(), 1);
        QCOMPARE(ini.value(QStringLiteral("15.12.2026"), QStringLiteral("10:30:00 : ADMIN")),
                 QStringLiteral("sonra ikinci satır"));
        // A later second, and then another user in that same second, each make a key of their own;
        // the keys read back in the order written.
        fx.context.clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 1)); };
        fx.sdm().ErrorReport(QStringLiteral("bir saniye sonra"));
        fx.context.userCode = QStringLiteral("KASA");
        fx.sdm().ErrorReport(QStringLiteral("başka kullanıcı"));
        QVERIFY(ini.load());
        QCOMPARE(
            ini.keys(QStringLiteral("15.12.2026")),
            (QStringList {QStringLiteral("10:30:00 : ADMIN"), QStringLiteral("10:30:01 : ADMIN"),
                          QStringLiteral("10:30:01 : KASA")}));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // The query error through ExecSQL with the box off: nothing shown, one entry (two reports
    // in the same second).
    void queryErrorLoggedNotShown()
    {
        TestFixture fx;
        fx.context.userCode = QStringLiteral("ADMIN");
        switches(fx, QStringLiteral("0"), QStringLiteral("1"));
        // ExecSQL reports twice within one second, so the plain error text overwrites the prefixed
        // one and is the entry that stays.
        QVERIFY(!fx.sdm().ExecSQL(QStringLiteral("SELECT NOSUCH FROM SUBELER")));
        QVERIFY(fx.ui.messages.isEmpty());
        IniFile ini(logFile(fx));
        QVERIFY(ini.load());
        QCOMPARE(ini.keys(QStringLiteral("15.12.2026")).size(), 1);
        const QString entry
            = ini.value(QStringLiteral("15.12.2026"), QStringLiteral("10:30:00 : ADMIN"));
        QVERIFY(!entry.isEmpty());
        QVERIFY(!entry.startsWith(QStringLiteral("Query Calismadi")));
    }

    // A log that cannot be written is set aside under the date; the next report starts anew.
    void unwritableLogIsRotated()
    {
        TestFixture fx;
        fx.context.userCode = QStringLiteral("ADMIN");
        switches(fx, QStringLiteral("0"), QStringLiteral("1"));
        const QString errors = fx.folder() + QStringLiteral("/Errors/");
        // A folder named ErrorLog.Txt blocks the log file.
        QVERIFY(QDir().mkpath(errors + QStringLiteral("ErrorLog.Txt"))); // a folder in the way
        fx.sdm().ErrorReport(QStringLiteral("kaybolan"));
        // The report moved the blocking folder aside under the day's name in front of
        // ErrorLog.Txt, and its own text was not kept.
        QVERIFY(QFileInfo(errors + QStringLiteral("15.12.2026ErrorLog.Txt")).isDir());
        QVERIFY(!QFileInfo::exists(errors + QStringLiteral("ErrorLog.Txt")));
        // With the name free again, the next report writes a new file.
        fx.sdm().ErrorReport(QStringLiteral("yeni dosyada"));
        QVERIFY(QFileInfo(errors + QStringLiteral("ErrorLog.Txt")).isFile());
        QVERIFY(logText(fx).contains(QStringLiteral("yeni dosyada")));
        QVERIFY(!logText(fx).contains(QStringLiteral("kaybolan")));
        // the same day again: the rotation finds a free name
        QVERIFY(QFile::remove(errors + QStringLiteral("ErrorLog.Txt")));
        QVERIFY(QDir().mkpath(errors + QStringLiteral("ErrorLog.Txt")));
        fx.sdm().ErrorReport(QStringLiteral("ikinci kez"));
        QVERIFY(!QFileInfo::exists(errors + QStringLiteral("ErrorLog.Txt")));
        QVERIFY(QFileInfo(errors + QStringLiteral("15.12.2026ErrorLog.Txt")).isDir());
        // The two set-aside folders are all that Errors holds: the day's name was taken, so the
        // second went under another.
        QCOMPARE(QDir(errors).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // ---------------------------------------------------------------- secrets

    // A failing statement that carries a password: the password reaches neither the error box,
    // the status bar, the log file, nor an exception's text.
    void passwordsStayOutOfReports_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("sql");
        // An update that sets a password; NOSUCH makes it fail.
        const QString shortSql
            = QStringLiteral("UPDATE \"USER\" SET SIFRESI='geheim' WHERE NOSUCH=1");
        // long enough that the server quotes only a part of it, cut inside the literal
        const QString longSql = QStringLiteral(
            "UPDATE \"USER\" SET ADI='Ahmet Yılmaz', GOREVI='Resepsiyon', SIFRESI='geheimgeheim"
            "geheimgeheimgeheimgeheim' WHERE KODU='ADMIN' AND NOSUCH=1");
        const QString query
            = QStringLiteral("SELECT KODU FROM \"USER\" WHERE SIFRESI='geheim' AND NOSUCH=1");
        const QString insert = QStringLiteral(
            "INSERT INTO \"USER\" (KODU,ADI,SIFRESI,NOSUCH) VALUES ('YENI','Yeni','geheim',1)");
        // Six statement helpers each get the short, the long and the insert; five query helpers
        // get the query; 23 rows in all.
        for (const char *helper :
             {"ExecSQL", "ExecSQL2", "ExecQuiet", "ExecRowCount", "SQLLookup", "SQLLookupFloat"}) {
            QTest::addRow("%s short", helper) << helper << shortSql;
            QTest::addRow("%s long", helper) << helper << longSql;
            QTest::addRow("%s insert", helper) << helper << insert;
        }
        for (const char *helper : {"ExecSQL", "ExecSQL2", "SQLExists", "SQLExistsQuiet", "OpenSQL"})
            QTest::addRow("%s query", helper) << helper << query;
    }
    void passwordsStayOutOfReports()
    {
        QFETCH(QString, helper);
        QFETCH(QString, sql);
        TestFixture fx;
        fx.context.userCode = QStringLiteral("ADMIN");
        // Both switches on, so the error can reach the box and the log file alike.
        switches(fx, QStringLiteral("1"), QStringLiteral("1"));
        SqlHelpers &h = fx.sdm().sql();
        QString thrown;
        // Whatever the helper throws is kept, so its message is searched too.
        try {
            if (helper == QLatin1String("ExecSQL"))
                h.ExecSQL(sql);
            else if (helper == QLatin1String("ExecSQL2"))
                h.ExecSQL2(sql);
            else if (helper == QLatin1String("ExecQuiet"))
                h.ExecQuiet(sql);
            else if (helper == QLatin1String("ExecRowCount"))
                h.ExecRowCount(sql);
            else if (helper == QLatin1String("SQLLookup"))
                h.SQLLookup(sql);
            else if (helper == QLatin1String("SQLLookupFloat"))
                h.SQLLookupFloat(sql);
            else if (helper == QLatin1String("SQLExists"))
                h.SQLExists(sql);
            else if (helper == QLatin1String("SQLExistsQuiet"))
                h.SQLExistsQuiet(sql);
            else
                h.OpenSQL(nullptr, sql);
        } catch (const EException &e) {
            thrown = e.message();
        }
        // Every place a report can reach is joined into one text: the box texts, the status lines,
        // the thrown message and the log file.
        const QString all = fx.ui.texts().join(QLatin1Char('\n'))
            + fx.ui.statuses.join(QLatin1Char('\n')) + thrown + logText(fx);
        QVERIFY2(!all.isEmpty(), "the failure was reported somewhere");
        QVERIFY2(!all.contains(QStringLiteral("geheim")), qPrintable(all));
    }

    // The server's row details of a refused insert carry every value of the row.
    void passwordsStayOutOfRowDetails()
    {
        TestFixture fx;
        switches(fx, QStringLiteral("1"), QStringLiteral("1"));
        // Inserting NULL into ZORUNLU, which is NOT NULL, is what makes the server refuse the row.
        fx.exec(QStringLiteral("CREATE TABLE SIFRETEST (KODU VARCHAR(10) NOT NULL, SIFRESI "
                               "VARCHAR(20), ZORUNLU INTEGER NOT NULL)"));
        QVERIFY(!fx.sdm().ExecSQL(QStringLiteral(
            "INSERT INTO SIFRETEST (KODU,SIFRESI,ZORUNLU) VALUES ('ADMIN','gizli12',NULL)")));
        const QString all = fx.ui.texts().join(QLatin1Char('\n')) + logText(fx);
        QVERIFY(!all.isEmpty());
        QVERIFY2(!all.contains(QStringLiteral("gizli12")), qPrintable(all));
    }

    // redactSecrets takes the error text and, where given, the statement it came from.
    void redactionLeavesOtherTextsAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        // A text with no password column goes through unchanged.
        QTest::newRow("no secret") << "UPDATE UYE SET ADI='Ali' WHERE 1=0"
                                   << ""
                                   << "UPDATE UYE SET ADI='Ali' WHERE 1=0";
        // The password literal, with its doubled quote, becomes '***'; the KODU literal stays.
        QTest::newRow("password literal, the user code stays")
            << "UPDATE \"USER\" SET SIFRESI='x''y' WHERE KODU='A'"
            << ""
            << "UPDATE \"USER\" SET SIFRESI='***' WHERE KODU='A'";
        // The password literal is hidden, while 'AYSE' and the IS NULL alternative stay readable.
        QTest::newRow("login query")
            << "SELECT * FROM \"USER\" WHERE KODU='AYSE' AND (SIFRESI='gizli' OR SIFRESI IS NULL)"
            << ""
            << "SELECT * FROM \"USER\" WHERE KODU='AYSE' AND (SIFRESI='***' OR SIFRESI IS NULL)";
        // A literal on the left of SIFRESI is hidden too; 'AYSE' after AND stays.
        QTest::newRow("password compared from the left")
            << "SELECT KODU FROM \"USER\" WHERE 'gizli'=SIFRESI AND KODU='AYSE'"
            << ""
            << "SELECT KODU FROM \"USER\" WHERE '***'=SIFRESI AND KODU='AYSE'";
        // Every literal tied to SIFRESI is hidden, inside a function call and an IN list, while
        // 'Ali' for ADI stays.
        QTest::newRow("password in a list and a function")
            << "UPDATE \"USER\" SET SIFRESI=UPPER('a, b'), ADI='Ali' WHERE SIFRESI IN ('c','d')"
            << ""
            << "UPDATE \"USER\" SET SIFRESI=UPPER('***'), ADI='Ali' WHERE SIFRESI IN ('***','***')";
        // Commas and brackets inside the other literals do not shift the count, so only the third
        // value, in SIFRESI's place, is hidden.
        QTest::newRow("insert: only the password's place")
            << "INSERT INTO \"USER\" (KODU,ADI,SIFRESI,YETKISI) VALUES ('AYSE','Ayşe, Can','s(1)',5)"
            << ""
            << "INSERT INTO \"USER\" (KODU,ADI,SIFRESI,YETKISI) VALUES ('AYSE','Ayşe, Can','***',5)";
        // SIFRESI is the first column, so the first value of each row is hidden.
        QTest::newRow("insert of several rows")
            << "INSERT INTO \"USER\" (SIFRESI,KODU) VALUES ('p1','A'), ('p2','B')"
            << ""
            << "INSERT INTO \"USER\" (SIFRESI,KODU) VALUES ('***','A'), ('***','B')";
        // When the statement gives only the password column, every quoted literal of the text is
        // hidden.
        QTest::newRow("told only that it is about a password")
            << "duplicate key: 'AYSE' 'gizli'"
            << "SIFRESI"
            << "duplicate key: '***' '***'";
        // A Turkish column name for the password is recognised as well.
        QTest::newRow("Turkish column name") << "UPDATE UYE SET ŞİFRE='abc'"
                                             << ""
                                             << "UPDATE UYE SET ŞİFRE='***'";
        // A Password= entry of a connection string is hidden up to its semicolon.
        QTest::newRow("connection string") << "Provider=PostgreSQL;Password=abc;User ID=sa"
                                           << ""
                                           << "Provider=PostgreSQL;Password=***;User ID=sa";
        // An unterminated literal is hidden to the end and closed with a quote.
        QTest::newRow("unterminated literal") << "SIFRESI='abcdef"
                                              << ""
                                              << "SIFRESI='***'";
        // The values the statement gives for the password column are hidden where the text repeats
        // them unquoted; ADMIN, for KODU, stays.
        QTest::newRow("statement gives the values")
            << "column nosuch: Failing row contains (ADMIN, gizli12)"
            << "INSERT INTO U (KODU,SIFRESI) VALUES ('ADMIN','gizli12')"
            << "column nosuch: Failing row contains (ADMIN, ***)";
        // The excerpt line and the caret line under it are dropped, keeping the lines before and
        // after.
        QTest::newRow("excerpt and caret dropped")
            << "ERROR: no column\nLINE 1: ...SIFRESI='gehe...\n          ^\n(42703)"
            << ""
            << "ERROR: no column\n(42703)";
    }
    void redactionLeavesOtherTextsAlone()
    {
        QFETCH(QString, text);
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(ErrorReporter::redactSecrets(text, statement), expected);
    }

    // A settings row whose key names a password carries the password in a column of no such
    // name: its values are hidden, the key stays readable.
    void passwordSettingRowHidden()
    {
        const QString insert = QStringLiteral(
            "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
            "('Rovidud','HOTEL','HOTEL SQL Numeric Pswd Encrypted','otel123')");
        // The server text repeats the row's values unquoted, followed by the insert itself; both
        // copies must lose the value.
        const QString out = ErrorReporter::redactSecrets(
            QStringLiteral("ERROR: failing row contains (Rovidud, HOTEL, x, otel123) ") + insert, insert);
        QVERIFY2(!out.contains(QStringLiteral("otel123")), qPrintable(out));
        // The key literal, closing quote included, must stay as written.
        QVERIFY2(out.contains(QStringLiteral("SQL Numeric Pswd Encrypted'")), qPrintable(out));
    }

    // ---------------------------------------------------------------- slow-statement log

    void slowStatements_data()
    {
        QTest::addColumn<qint64>("lastsMs");
        QTest::addColumn<bool>("logged");
        // The threshold is 3 s and the statement's apparent length must exceed it: exactly 3000 ms
        // is not logged, 3001 ms is.
        QTest::newRow("2.9 s") << qint64(2900) << false;
        QTest::newRow("exactly 3 s") << qint64(3000) << false;
        QTest::newRow("3.001 s") << qint64(3001) << true;
        QTest::newRow("3.5 s") << qint64(3500) << true;
    }
    void slowStatements()
    {
        QFETCH(qint64, lastsMs);
        QFETCH(bool, logged);
        TestFixture fx;
        addBranches(fx);
        // A user code of 20 characters, of which the row keeps the first 15.
        fx.db().eUserCode = QStringLiteral("RESEPSIYON_SORUMLUSU");
        fx.context.slowLogOn = true;
        fx.context.slowLogThresholdSeconds = 3;
        // Two clock readings are lastsMs apart, so the statement seems to last exactly that long.
        steppingClock(fx, lastsMs);
        const QString sql
            = QStringLiteral("UPDATE SUBELER SET SUBEADI='Yeni ''Şube''' WHERE SUBEKODU='KDK'");
        // The update changes one branch, KDK.
        QVERIFY(fx.db().execOrThrow(sql) == 1);
        // Logging is off before the log is read, so slowRows' own query is neither timed nor
        // logged.
        fx.context.slowLogOn = false;
        const QList<QStringList> rows = slowRows(fx);
        QCOMPARE(rows.size(), logged ? 1 : 0);
        QVERIFY(fx.ui.messages.isEmpty());
        if (!logged)
            return;
        const QStringList &r = rows[0];
        // USER cut to 15 characters, ISLEM SQLTEST, TABLE UZUNZAMAN and KAYITNO 0.
        QCOMPARE(r[0], QStringLiteral("RESEPSIYON_SORU"));
        QCOMPARE(r[1], QStringLiteral("SQLTEST"));
        QCOMPARE(r[2], QStringLiteral("UZUNZAMAN"));
        QCOMPARE(r[3], QStringLiteral("0"));
        // DEGISIKLIK gives the seconds with three decimals, 3.500 for 3500 ms.
        QCOMPARE(r[4], QStringLiteral("Sure (sn): ") + QString::number(lastsMs / 1000.0, 'f', 3));
        // ICERIK1 holds the statement with each single quote turned into a double quote, doubled
        // ones included.
        QCOMPARE(r[5],
                 QStringLiteral(
                     "UPDATE SUBELER SET SUBEADI=\"Yeni \"\"Şube\"\"\" WHERE SUBEKODU=\"KDK\""));
        // SAAT is 10:30:00 plus the step, the time of the later reading; TARIH is the day at
        // midnight.
        QCOMPARE(r[6],
                 QTime(10, 30, 0).addMSecs(int(lastsMs)).toString(QStringLiteral("HH:mm:ss")));
        QCOMPARE(r[7], QStringLiteral("2026-12-15 00:00:00"));
    }

    void slowLogOffOrLogInserts_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("sql");
        // With logging off nothing is written, even at ten seconds a statement.
        QTest::newRow("log off") << false << "UPDATE SUBELER SET SUBEADI='x'";
        // With logging on, an insert into LOG itself still leaves no SQLTEST row.
        QTest::newRow("insert into log")
            << true << "INSERT INTO LOG (ISLEM,DEGISIKLIK) VALUES ('EKLE','uzun')";
    }
    void slowLogOffOrLogInserts()
    {
        QFETCH(bool, on);
        QFETCH(QString, sql);
        TestFixture fx;
        fx.context.slowLogOn = on;
        // Ten seconds between readings, so the statement's length alone would not keep a row out.
        steppingClock(fx, 10000);
        fx.db().execOrThrow(sql);
        fx.context.slowLogOn = false;
        QVERIFY(slowRows(fx).isEmpty());
    }

    // A slow statement that failed keeps its own error for its caller; a slow query keeps its
    // rows; a slow statement through the setup connection is logged there too.
    void slowLogLeavesTheStatementsResult()
    {
        TestFixture fx;
        addBranches(fx);
        fx.context.slowLogOn = true;
        // Five seconds a reading, so both the failing update and the query count as slow.
        steppingClock(fx, 5000);
        TMorvaniDB &db = fx.db();
        QSqlQuery bad = db.query();
        // The update fails, and the error read after it must still be its own, not one left by the
        // log insert.
        QVERIFY(!db.exec(bad, QStringLiteral("UPDATE SUBELER SET NOSUCH=1")));
        QVERIFY2(db.lastError().text().contains(QStringLiteral("nosuch"), Qt::CaseInsensitive),
                 qPrintable(db.lastError().text()));
        QSqlQuery q = db.query();
        // The query, though logged, must still give its three rows in order.
        QVERIFY(db.exec(q, QStringLiteral("SELECT SUBEKODU FROM SUBELER ORDER BY SUBEID")));
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        QCOMPARE(
            codes,
            (QStringList {QStringLiteral("MRK"), QStringLiteral("KDK"), QStringLiteral("BSK")}));
        // The query is finished before the log is read.
        q.finish();
        fx.context.slowLogOn = false;
        // Two rows: the failed update and the query.
        QCOMPARE(slowRows(fx).size(), 2);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // The log insert fails: a message, and the statement's own result stands.
    void slowLogInsertFails()
    {
        TestFixture fx;
        addBranches(fx);
        // LOGLISTESI goes first, then LOG itself, so the log insert has no table to write to.
        fx.exec(QStringLiteral("DROP VIEW LOGLISTESI"));
        fx.exec(QStringLiteral("DROP TABLE LOG"));
        fx.context.slowLogOn = true;
        steppingClock(fx, 5000);
        // The update still returns one changed row despite the failed log insert.
        QCOMPARE(
            fx.db().execOrThrow(QStringLiteral("UPDATE SUBELER SET SUBEADI='x' WHERE SUBEID=1")),
            1);
        fx.context.slowLogOn = false;
        // One plain box starting with "SQL Loga Kaydedilemedi; " and the log insert, with a line
        // break before what follows.
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Plain);
        QVERIFY2(fx.ui.messages[0].text.startsWith(
                     QStringLiteral("SQL Loga Kaydedilemedi; INSERT INTO LOG (")),
                 qPrintable(fx.ui.messages[0].text));
        QVERIFY(fx.ui.messages[0].text.contains(QLatin1Char('\n')));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SUBEADI FROM SUBELER WHERE SUBEID=1")).toString(),
                 QStringLiteral("x"));
    }

    void slowLogHidesOnlyPasswords()
    {
        TestFixture fx;
        fx.context.slowLogOn = true;
        // Each reading is 3.5 s on, and the update is logged, as the single row below shows.
        steppingClock(fx, 3500);
        fx.db().execOrThrow(
            QStringLiteral("UPDATE \"USER\" SET SIFRESI='geheim' WHERE KODU='kimse'"));
        fx.context.slowLogOn = false;
        const QList<QStringList> rows = slowRows(fx);
        QCOMPARE(rows.size(), 1);
        // The statement keeps the password column's name but not its value.
        QVERIFY(rows[0][5].contains(QStringLiteral("SIFRESI")));
        QVERIFY2(!rows[0][5].contains(QStringLiteral("geheim")), qPrintable(rows[0][5]));
        // only the password is hidden: the user code stays readable
        QVERIFY2(rows[0][5].contains(QStringLiteral("KODU=\"kimse\"")), qPrintable(rows[0][5]));
    }

    // ---------------------------------------------------------------- application events

    void appLogRow()
    {
        TestFixture fx;
        // The user code and computer name make up the USER value.
        fx.context.userCode = QStringLiteral("ADMINISTRATOR");
        fx.context.computerName = QStringLiteral("RESEPSIYON-PC");
        // The description holds single and double quotes, Turkish letters and 120 x's.
        const QString description
            = QStringLiteral("Rapor 'Aylık' \"özet\" ") + QString(120, QLatin1Char('x'));
        // AppLog returns true and shows nothing when the row is written.
        QVERIFY(fx.sdm().AppLog(QStringLiteral("UYEKART"), QStringLiteral("1234"),
                                QStringLiteral("RAPOR CALISTIRILDI VE KAYDEDILDI"), description));
        QVERIFY(fx.ui.messages.isEmpty());
        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(
            q,
            QStringLiteral(
                "SELECT \"USER\",ISLEM,\"TABLE\",KAYITNO,DEGISIKLIK,SAAT,TARIH,ICERIK1 FROM LOG "
                "WHERE KAYITNO='1234'")));
        QVERIFY(q.next());
        // USER is ADMIN(RESEPSIY): the first 5 characters of the user code and the first 8 of the
        // computer name in brackets, 15 in all.
        QCOMPARE(q.value(0).toString(), QStringLiteral("ADMIN(RESEPSIY)"));
        // ISLEM keeps its first 25 characters.
        QCOMPARE(q.value(1).toString(), QStringLiteral("RAPOR CALISTIRILDI VE KAY"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("UYEKART"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("1234"));
        // DEGISIKLIK loses the quotes of the description and keeps its first 100 characters.
        QString expected = QStringLiteral("Rapor Aylık özet ") + QString(120, QLatin1Char('x'));
        QCOMPARE(q.value(4).toString(), expected.left(100));
        // SAAT is the clock's time, TARIH its day at midnight, and ICERIK1 stays NULL.
        QCOMPARE(q.value(5).toString(), QStringLiteral("10:30:00"));
        QCOMPARE(SqlDialect::dateTimeText(SqlDialect::parseDateTime(q.value(6))),
                 QStringLiteral("2026-12-15 00:00:00"));
        QVERIFY(q.value(7).isNull());
        // Exactly one row was written.
        QVERIFY(!q.next());
    }

    void appLogFailureShowsTheError()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("DROP VIEW LOGLISTESI"));
        fx.exec(QStringLiteral("DROP TABLE LOG"));
        // With LOG gone, AppLog returns false and shows the error in one plain box.
        QVERIFY(!fx.sdm().AppLog(QStringLiteral("UYEKART"), QStringLiteral("1"),
                                 QStringLiteral("RAPOR"), QStringLiteral("x")));
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Plain);
        QVERIFY(!fx.ui.messages[0].text.isEmpty());
    }
};

// A main without a GUI application, and the moc output for this file's Q_OBJECT class.
QTEST_GUILESS_MAIN(tst_SqlHelpers)
#include "tst_sqlhelpers.moc"
