/*
 * Runs each part of the database dialect against the live engine, SQLite or PostgreSQL, that the
 * fixture connects to: its sample statements, the identity catch-up, resource locks, the server
 * process id, date and time expressions, Turkish case folding and case-blind LIKE, rewrites of
 * legacy functions, error classes, quoting and empty dates. Every test builds its own TestFixture
 * and reaches the dialect through the fixture's database, so nothing passes from one test to the
 * next except what an engine keeps. Where the program has its own answer, as TurkishText has for
 * case rules and LIKE, the engines are held to that same answer.
 */
#include "TestFixture.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"

#include <QSqlQuery>

// Every statement the dialect owns must run on the engine it is for.
class tst_SqlDialect : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so the engine check guards each test on its
    // own.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void everyStatementRuns()
    {
        TestFixture fx(false);
        TMorvaniDB &db = fx.db();
        const SqlDialect &d = db.dialect();
        for (const SqlDialect::Sample &s : d.samples()) {
            QSqlQuery q = db.query();
            // A DDL sample runs in a transaction that is rolled back, so it leaves the schema as
            // it found it for the samples after it; the result waits in ok because QVERIFY2
            // returns at once and would leave the transaction open.
            if (s.ddl) {
                QVERIFY(db.transaction());
                const bool ok = db.exec(q, s.sql);
                db.rollback();
                QVERIFY2(ok, qPrintable(db.lastError().text() + QStringLiteral(" :: ") + s.sql));
            } else {
                // Other samples are prepared before they run, so a parse failure is told apart
                // from one at execution; each message ends with " :: " and the failing statement.
                QVERIFY2(q.prepare(s.sql), qPrintable(q.lastError().text() + QStringLiteral(" :: ") + s.sql));
                QVERIFY2(db.exec(q, s.sql), qPrintable(db.lastError().text() + QStringLiteral(" :: ") + s.sql));
            }
        }
    }

    // After rows written with their own numbers the table's numbering goes on past them, and
    // never back: not after deletes, not below numbers it handed out itself.
    void identityCatchUp_data()
    {
        // Each row numbers some rows by the table, writes some with explicit numbers, deletes
        // some, then expects the next table-numbered row to get next.
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("numbered");         // rows numbered by the table first
        QTest::addColumn<QList<int>>("written");   // then rows written with these numbers
        QTest::addColumn<QList<int>>("deleted");   // then these rows deleted
        QTest::addColumn<int>("next");             // the number of the next numbered row
        // Rows 1 and 2 come from the table, then 10 and 7 are written: the highest is 10, so the
        // next is 11 whatever order they were written in.
        QTest::newRow("past written numbers") << "ID" << 2 << QList<int>{10, 7} << QList<int>{} << 11;
        // 10 is written and deleted again; the catch-up after the delete must not fall back to 1.
        QTest::newRow("not back after a delete") << "ID" << 0 << QList<int>{10} << QList<int>{10} << 11;
        // The table hands out 1, 2 and 3, all are deleted, and the next is still 4.
        QTest::newRow("not below handed-out numbers")
            << "ID" << 3 << QList<int>{} << QList<int>{1, 2, 3} << 4;
        QTest::newRow("empty table") << "ID" << 0 << QList<int>{} << QList<int>{} << 1;
        // USER is a reserved word: the statements use columnRef's form of it while
        // identityCatchUpSql gets the bare name, so the catch-up must deal with the name itself.
        QTest::newRow("reserved column name") << "USER" << 1 << QList<int>{5} << QList<int>{} << 6;
    }
    void identityCatchUp()
    {
        QFETCH(QString, column);
        QFETCH(int, numbered);
        QFETCH(QList<int>, written);
        QFETCH(QList<int>, deleted);
        QFETCH(int, next);
        TestFixture fx(false);
        TMorvaniDB &db = fx.db();
        const SqlDialect &d = db.dialect();
        const QString col = SqlDialect::columnRef(column);
        // The @IDENTITY@ token is left for applyTokens to turn into the engine's own numbered
        // column.
        fx.exec(d.applyTokens(QStringLiteral("CREATE TABLE DIALECTID (%1 @IDENTITY@, AD VARCHAR(10))").arg(col)));
        // An empty catch-up statement means the engine needs none and nothing runs; it runs once
        // after the writes and again after the deletes, so a second run must not move the
        // numbering back.
        auto catchUp = [&] {
            const QString sql = d.identityCatchUpSql(QStringLiteral("DIALECTID"), column);
            if (!sql.isEmpty())
                fx.exec(sql);
        };
        for (int i = 0; i < numbered; ++i)
            fx.exec(QStringLiteral("INSERT INTO DIALECTID (AD) VALUES ('sayaç')"));
        for (int id : written)
            fx.exec(QStringLiteral("INSERT INTO DIALECTID (%1,AD) VALUES (%2,'el')").arg(col).arg(id));
        catchUp();
        for (int id : deleted)
            fx.exec(QStringLiteral("DELETE FROM DIALECTID WHERE %1=%2").arg(col).arg(id));
        catchUp();
        fx.exec(QStringLiteral("INSERT INTO DIALECTID (AD) VALUES ('yeni')"));
        // Only the last row has AD 'yeni', so its number is the one the table gave next.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT %1 FROM DIALECTID WHERE AD='yeni'").arg(col)).toInt(), next);
    }

    // Server mode shows the id of the connection's server process; file mode has none.
    // A resource lock holds until the transaction that took it ends: another connection
    // cannot take the same one meanwhile (PostgreSQL: another resource it can; SQLite: one
    // writer at a time, so not even that).
    void resourceLockHoldsUntilTheTransactionEnds()
    {
        TestFixture fx(false);
        TMorvaniDB &first = fx.db();
        const SqlDialect &d = first.dialect();
        // A second connection of its own on the same database, so the locks first takes belong to
        // another session.
        TMorvaniDB other(QStringLiteral("other"));
        other.setConnectionString(fx.connectionString());
        other.open();
        // the second connection waits only briefly
        other.execOrThrow(d.kind() == DbKind::PostgreSQL ? QStringLiteral("SET lock_timeout = 200")
                                                         : QStringLiteral("PRAGMA busy_timeout = 200"));
        const QString table = QStringLiteral("SAYACLAR");
        const auto take = [&](TMorvaniDB &db, int id) {
            QSqlQuery q = db.query();
            return db.exec(q, d.resourceLockSql(table, 2, id));
        };
        // first takes resource 5 and keeps its transaction open until the commit further down.
        QVERIFY(first.transaction());
        QVERIFY(take(first, 5));
        QVERIFY(other.transaction());
        // other cannot take 5 while first holds it; other's transaction is rolled back and a new
        // one begun for each attempt.
        QVERIFY(!take(other, 5));
        other.rollback();
        QVERIFY(other.transaction());
        // Resource 6 is free, yet only PostgreSQL lets other take it; on SQLite first's write lock
        // refuses any second writer.
        QCOMPARE(take(other, 6), d.kind() == DbKind::PostgreSQL);
        other.rollback();
        // first's commit releases 5, and other can now take it.
        QVERIFY(first.commit());
        QVERIFY(other.transaction());
        QVERIFY(take(other, 5));
        QVERIFY(other.commit());
    }

    void backendIdIsTheConnectionsOwn()
    {
        TestFixture fx(false);
        const QString sql = fx.db().dialect().backendIdSql();
        // SQLite has no server process, so its statement is empty and nothing more is checked.
        if (fx.kind() == DbKind::SQLite) {
            QVERIFY(sql.isEmpty());
            return;
        }
        // The id must be positive and the same on a second reading through the same connection.
        const qint64 id = fx.scalar(sql).toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(fx.scalar(sql).toLongLong(), id);
        // A second connection on the same connection string must report a different id.
        TMorvaniDB other(QStringLiteral("other"));
        other.setConnectionString(fx.connectionString());
        QVERIFY(other.scalar(sql).toLongLong() != id);
    }

    void dateFunctions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // All rows start from 2026-03-04 05:06:07: DAY cuts it to midnight, ADD 7 gives 2026-03-11
        // at the same time, TIME gives the time alone, MONTH gives 3.
        QTest::newRow("day of") << "DAY" << "2026-03-04 00:00:00";
        QTest::newRow("add days") << "ADD" << "2026-03-11 05:06:07";
        QTest::newRow("time text") << "TIME" << "05:06:07";
        QTest::newRow("month") << "MONTH" << "3";
        // COMBINE joins the date 2026-01-02 with the time 03:04, whose seconds are zero.
        QTest::newRow("combine") << "COMBINE" << "2026-01-02 03:04:00";
        // hours on any day compare with a time of day; the zero-date form and a dated one alike
        QTest::newRow("time of day before") << "TOD<" << "1";
        QTest::newRow("time of day after") << "TOD>" << "0";
        // 2026-03-04 with 05:06:08 is after the base literal and with 05:06:07 equal to it, so
        // both halves hold and the result is 1.
        QTest::newRow("combined off time after a start") << "COMBINE>" << "1";
    }
    void dateFunctions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        TestFixture fx(false);
        const SqlDialect &d = fx.db().dialect();
        const QString lit = d.dateTimeLiteral(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        QString sql;
        if (expression == QLatin1String("DAY"))
            sql = d.dayOf(lit);
        else if (expression == QLatin1String("ADD"))
            sql = d.addDays(lit, 7);
        else if (expression == QLatin1String("TIME"))
            sql = d.timeText(lit);
        else if (expression == QLatin1String("MONTH"))
            sql = d.monthOf(lit);
        else if (expression.startsWith(QLatin1String("TOD")))
            sql = QStringLiteral("CASE WHEN ") + d.timeText(lit) + expression.mid(3)
                  + d.timeOfDayLiteral(QTime(5, 6, 8)) + QStringLiteral(" AND ")
                  + d.timeText(d.timeLiteral(QTime(5, 6, 7))) + expression.mid(3)
                  + d.timeOfDayLiteral(QTime(5, 6, 8)) + QStringLiteral(" THEN 1 ELSE 0 END");
        else if (expression == QLatin1String("COMBINE>"))
            sql = QStringLiteral("CASE WHEN ")
                  + d.combineDateTime(d.dateLiteral(QDate(2026, 3, 4)), d.timeLiteral(QTime(5, 6, 8)))
                  + QStringLiteral(">") + lit + QStringLiteral(" AND ")
                  + d.combineDateTime(d.dateLiteral(QDate(2026, 3, 4)), d.timeLiteral(QTime(5, 6, 7)))
                  + QStringLiteral("<=") + lit + QStringLiteral(" THEN 1 ELSE 0 END");
        else
            sql = d.combineDateTime(d.dateLiteral(QDate(2026, 1, 2)), d.timeLiteral(QTime(3, 4)));
        // Every expression is selected without FROM, so it is evaluated on its own.
        const QVariant v = fx.scalar(QStringLiteral("SELECT ") + sql);
        // A QDateTime result is turned into text by dateTimeText so both engines compare in one
        // form; any other value is compared as its string.
        const QString text = v.typeId() == QMetaType::QDateTime ? SqlDialect::dateTimeText(v.toDateTime()) : v.toString();
        QCOMPARE(text, expected);
    }

    void turkishCaseFolding_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper i") << "SELECT UPPER('istanbul')" << "İSTANBUL";
        QTest::newRow("upper dotless") << "SELECT UPPER('ılık')" << "ILIK";
        QTest::newRow("lower I") << "SELECT LOWER('IŞIK')" << "ışık";
        // Each COUNT(*) gives 1 only when the case-blind comparison holds for the Turkish letters.
        QTest::newRow("ci equals") << "SELECT COUNT(*) WHERE UPPER('şirket')=UPPER('ŞİRKET')" << "1";
        QTest::newRow("ci like") << "SELECT COUNT(*) WHERE UPPER('Çiğdem Işık') LIKE UPPER('%IŞIK')" << "1";
    }
    void turkishCaseFolding()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestFixture fx(false);
        QCOMPARE(fx.scalar(sql).toString(), expected);
    }

    // The case-blind LIKE selects on each engine the rows TurkishText::like picks, whatever
    // the pattern (SQLite compiles it once per statement and reads ASCII byte by byte).
    void ciLikeSelectsTheTurkishRows_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("escaped"); // with ESCAPE '\\'
        // Patterns are C++ text: "ab\\%%" is ab\%%, an escaped percent then a wildcard, and
        // "%\\\\%" is %\\%, which matches any text holding a backslash, such as C:\YOL.
        QTest::newRow("ascii prefix") << "ab%" << false;
        QTest::newRow("ascii any case") << "%B_" << false;
        QTest::newRow("small i is dotted") << "i%" << false;
        QTest::newRow("capital I is dotless") << "I%" << false;
        QTest::newRow("dotted capital") << "İ%" << false;
        QTest::newRow("dotless small") << "%ı%" << false;
        QTest::newRow("turkish letters") << "%şğ%" << false;
        QTest::newRow("turkish capitals") << "ÇÖÜ%" << false;
        QTest::newRow("underscore") << "_ş" << false;
        QTest::newRow("everything") << "%" << false;
        QTest::newRow("exact") << "IŞIK" << false;
        QTest::newRow("escaped percent") << "ab\\%%" << true;
        QTest::newRow("escaped underscore") << "a\\_b" << true;
        QTest::newRow("escaped escape") << "%\\\\%" << true;
        // With ESCAPE set but no backslash in the pattern, percent stays a wildcard.
        QTest::newRow("percent as wildcard") << "ab%" << true;
    }
    void ciLikeSelectsTheTurkishRows()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, escaped);
        // The texts cover ASCII case, both kinds of i, Turkish letters, a literal % and _, a
        // backslash, the empty text and trailing blanks.
        const QStringList texts = {
            QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("ab%x"), QStringLiteral("ab_x"),
            QStringLiteral("a_b"), QStringLiteral("axb"), QStringLiteral("istanbul"), QStringLiteral("İzmir"),
            QStringLiteral("Isparta"), QStringLiteral("ılık"), QStringLiteral("IŞIK"), QStringLiteral("ışık"),
            QStringLiteral("Işık"), QStringLiteral("aşğ"), QStringLiteral("AŞĞ"), QStringLiteral("çöü"),
            QStringLiteral("ÇÖÜ x"), QStringLiteral("xş"), QStringLiteral("XŞ"), QStringLiteral("C:\\YOL"),
            QStringLiteral(""), QStringLiteral("ab  ")};
        TestFixture fx(false);
        const SqlDialect &d = fx.db().dialect();
        fx.exec(QStringLiteral("CREATE TABLE LIKETEST (ID INTEGER, T VARCHAR(50))"));
        // Row 0 holds NULL; TurkishText::like never sees it, so it must never be returned.
        fx.exec(QStringLiteral("INSERT INTO LIKETEST (ID,T) VALUES (0,NULL)"));
        QList<int> expected;
        for (int i = 0; i < texts.size(); ++i) {
            // Rows are numbered from 1 in list order and expected is filled in that order, so it
            // lines up with ORDER BY ID.
            fx.exec(QStringLiteral("INSERT INTO LIKETEST (ID,T) VALUES (%1,%2)").arg(i + 1).arg(SqlDialect::quote(texts[i])));
            // The same escape character goes to TurkishText::like as to the SQL; QChar() means
            // none.
            if (TurkishText::like(pattern, texts[i], escaped ? QChar(u'\\') : QChar()))
                expected << i + 1;
        }
        // The pattern goes in as a quoted literal, and the ESCAPE clause is appended after the
        // whole ciLike expression.
        QString sql = QStringLiteral("SELECT ID FROM LIKETEST WHERE ") + d.ciLike(QStringLiteral("T"), SqlDialect::quote(pattern));
        if (escaped)
            sql += QStringLiteral(" ESCAPE '\\'");
        QSqlQuery q = fx.db().query();
        QVERIFY2(fx.db().exec(q, sql + QStringLiteral(" ORDER BY ID")), qPrintable(fx.db().lastError().text()));
        QList<int> got;
        while (q.next())
            got << q.value(0).toInt();
        QCOMPARE(got, expected);
        // a null pattern or text matches nothing and is unknown
        QVERIFY(fx.scalar(QStringLiteral("SELECT ") + d.ciLike(QStringLiteral("'abc'"), QStringLiteral("NULL"))).isNull());
        QVERIFY(fx.scalar(QStringLiteral("SELECT ") + d.ciLike(QStringLiteral("NULL"), QStringLiteral("'%'"))).isNull());
    }

    // UPPER and LOWER follow the Turkish rules on both engines, ASCII texts too.
    void upperAndLower_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "istanbul Izmir 34-ab_c";
        QTest::newRow("ascii capitals") << "ANKARA";
        QTest::newRow("turkish") << "Çiğdem Işık Ünal Şahin Öz";
        QTest::newRow("empty") << "";
    }
    void upperAndLower()
    {
        QFETCH(QString, text);
        TestFixture fx(false);
        // Both engine results are compared with TurkishText's own upper and lower forms of the
        // same text, the empty text included.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT UPPER(%1)").arg(SqlDialect::quote(text))).toString(),
                 TurkishText::upper(text));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT LOWER(%1)").arg(SqlDialect::quote(text))).toString(),
                 TurkishText::lower(text));
    }

    void compatibilityFunctions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("isnull") << "SELECT ISNULL(NULL, 5)" << "5";
        QTest::newRow("charindex") << "SELECT CHARINDEX('b', 'abc')" << "2";
        // LEN ignores trailing blanks, so 'ab  ' gives 2.
        QTest::newRow("len") << "SELECT LEN('ab  ')" << "2";
        QTest::newRow("month") << "SELECT MONTH('2026-07-09 00:00:00')" << "7";
        QTest::newRow("reverse") << "SELECT REVERSE('abc')" << "cba";
    }
    void compatibilityFunctions()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestFixture fx(false);
        // Each legacy statement runs only after rewriteLegacy has turned it into the engine's
        // form.
        QCOMPARE(fx.scalar(fx.db().dialect().rewriteLegacy(sql)).toString(), expected);
    }

    void errorClasses()
    {
        TestFixture fx(false);
        TMorvaniDB &db = fx.db();
        // The first insert succeeds; the same row again must break a unique key of SAYACLAR and be
        // classed UniqueViolation.
        fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('X',1)"));
        QSqlQuery q = db.query();
        QVERIFY(!db.exec(q, QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('X',1)")));
        QCOMPARE(db.lastErrorClass(), SqlErrorClass::UniqueViolation);
        // An unknown column is any other failure.
        QVERIFY(!db.exec(q, QStringLiteral("SELECT NOSUCHCOLUMN FROM SAYACLAR")));
        QCOMPARE(db.lastErrorClass(), SqlErrorClass::Other);
    }

    void hostileLiteralsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("O'Neil");
        // In C++ text this is a''b\'c\\, with quotes already doubled and backslashes that an
        // engine could read as escapes.
        QTest::newRow("quotes and backslash") << QStringLiteral("a''b\\'c\\\\");
        QTest::newRow("sql text") << QStringLiteral("x'); DROP TABLE SAYACLAR; --");
        QTest::newRow("turkish") << QStringLiteral("ĞÜŞİÖÇ ğüşıöç");
        // 5000 single quotes, each of which quote must double.
        QTest::newRow("long") << QString(5000, QLatin1Char('\''));
    }
    void hostileLiteralsRoundTrip()
    {
        QFETCH(QString, text);
        TestFixture fx(false);
        // quote must give a literal that selects back as exactly the text.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ") + SqlDialect::quote(text)).toString(), text);
    }

    // An empty date is written as NULL, never as a malformed text the server refuses.
    void emptyDatesAreNull()
    {
        TestFixture fx(false);
        const SqlDialect &d = fx.db().dialect();
        // An invalid QDate and an invalid QDateTime go through the literal builders; the row must
        // hold NULL in both columns.
        fx.exec(QStringLiteral("INSERT INTO UYEGELIS (TARIH,SAAT) VALUES (") + d.dateLiteral(QDate()) + QLatin1Char(',')
                + d.dateTimeLiteral(QDateTime()) + QLatin1Char(')'));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE TARIH IS NULL AND SAAT IS NULL")).toInt(), 1);
    }
};

// QTEST_GUILESS_MAIN gives the test a main without a GUI application; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(tst_SqlDialect)
#include "tst_sqldialect.moc"
