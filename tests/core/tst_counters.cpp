/*
 * Exercises the counter table SAYACLAR through Counters::NextNumber, Counters::SayacBul and a data
 * set's own SayacBul, each test building a fresh TestFixture whose database, configuration and
 * captured UI messages it checks afterwards. The two helpers read a name's stored SIRANO and the
 * row count straight from SQL, so each draw can be set against the table: a draw returns the value
 * stored before it and leaves the row one higher. Data-driven tests cover name matching, seeding
 * from a table's largest key, older rows padded with blanks or held twice, an unreadable counter
 * table, the one-statement-per-draw path, and several worker processes drawing from one counter at
 * once.
 */
#include "TestFixture.h"
#include "core/Counters.h"

#include <QProcess>
#include <QSet>
#include <QSqlQuery>

#include <memory>
#include <vector>

// Counters in SAYACLAR: named sequences (NextNumber) and table keys (SayacBul), on both
// engines, including several processes drawing from one counter at the same time.
class tst_Counters : public QObject
{
    Q_OBJECT

    static QVariant sirano(TestFixture &fx, const QString &name)
    {
        // Matches TABLENAME with the database's own equality on the quoted name, with no trimming
        // or case folding, which is why the tests that hold padded rows use RTRIM instead; with no
        // matching row the result is a null value.
        return fx.scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME=")
                         + SqlDialect::quote(name));
    }
    // Counts the rows of every name; tests compare it before and after drawing to prove that a
    // draw adds at most one row.
    static int counterRows(TestFixture &fx)
    {
        return fx.scalar(QStringLiteral("SELECT COUNT(*) FROM SAYACLAR")).toInt();
    }

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void nextNumberStartsAtOneAndCounts()
    {
        TestFixture fx;
        Counters &c = fx.sdm().counters();
        // The fixture may already hold counter rows, so the count is taken first and only its
        // growth is checked.
        const int before = counterRows(fx);
        // A draw returns the stored value and leaves the row one further on: the first draw of a
        // new name gives 1 and stores 2.
        QCOMPARE(c.NextNumber(QStringLiteral("UYEISLEMNO")), qint64(1));
        QCOMPARE(sirano(fx, QStringLiteral("UYEISLEMNO")).toInt(), 2);
        QCOMPARE(c.NextNumber(QStringLiteral("UYEISLEMNO")), qint64(2));
        QCOMPARE(sirano(fx, QStringLiteral("UYEISLEMNO")).toInt(), 3);
        QCOMPARE(counterRows(fx), before + 1);
        // Normal draws must put no message in front of the user.
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void nullCounterCountsAsZero()
    {
        TestFixture fx;
        // A NULL SIRANO is read as 0: the first draw returns 0 and stores 1, so the existing row
        // is used rather than a fresh counter that would start at 1.
        fx.exec(
            QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('TarananForm',NULL)"));
        Counters &c = fx.sdm().counters();
        QCOMPARE(c.NextNumber(QStringLiteral("TarananForm")), qint64(0));
        QCOMPARE(sirano(fx, QStringLiteral("TarananForm")).toInt(), 1);
        QCOMPARE(c.NextNumber(QStringLiteral("TarananForm")), qint64(1));
    }

    // Names compare without regard to case (Turkish letters too) and trailing blanks, as the
    // fixed-width names of the counter table did.
    void namesIgnoreCaseAndTrailingBlanks_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("ascii case") << "UyeIslemNo"
                                    << "UYEISLEMNO";
        QTest::newRow("turkish dotted i") << "işlem"
                                          << "İŞLEM";
        QTest::newRow("turkish dotless i") << "ılık"
                                           << "ILIK";
        // The blanks here are on the name passed in, not on a stored row.
        QTest::newRow("trailing blanks") << "LANGSENT"
                                         << "LANGSENT   ";
    }
    void namesIgnoreCaseAndTrailingBlanks()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestFixture fx;
        Counters &c = fx.sdm().counters();
        const int before = counterRows(fx);
        // Draws alternate the two spellings and still give 1, 2, 3 from one row; a second row
        // would have started again at 1.
        QCOMPARE(c.NextNumber(first), qint64(1));
        QCOMPARE(c.NextNumber(second), qint64(2));
        QCOMPARE(c.NextNumber(first), qint64(3));
        QCOMPARE(counterRows(fx), before + 1);
    }

    void sayacBulSeedsFromTable_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QVariant>("counter"); // invalid: no counter row
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("left");
        // With no counter row the largest key is used whatever the insertion order: 57 gives 58
        // and leaves 59; an empty table gives 1 and leaves 2.
        QTest::newRow("largest key 57, no counter")
            << QList<int> {3, 57, 12} << QVariant() << 58 << 59;
        QTest::newRow("empty table, no counter") << QList<int> {} << QVariant() << 1 << 2;
        // An existing counter row is used as it stands without looking at the keys: 100 comes back
        // and 101 is stored.
        QTest::newRow("counter wins over table")
            << QList<int> {3, 57} << QVariant(100) << 100 << 101;
    }
    void sayacBulSeedsFromTable()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QVariant, counter);
        QFETCH(int, expected);
        QFETCH(int, left);
        TestFixture fx;
        // Both tables are cleared first so that only this row's keys and counter decide the
        // result.
        fx.exec(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME='SUBELER'"));
        fx.exec(QStringLiteral("DELETE FROM SUBELER"));
        for (int k : keys)
            fx.exec(
                QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (%1,'S%1')").arg(k));
        // An invalid QVariant means no counter row is inserted.
        if (counter.isValid())
            fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('SUBELER',%1)")
                        .arg(counter.toInt()));
        Counters &c = fx.sdm().counters();
        QCOMPARE(c.SayacBul(QStringLiteral("SUBELER"), QStringLiteral("SUBEID")), qint64(expected));
        QCOMPARE(sirano(fx, QStringLiteral("SUBELER")).toInt(), left);
        // The second draw returns exactly what the first one left stored.
        QCOMPARE(c.SayacBul(QStringLiteral("SUBELER"), QStringLiteral("SUBEID")), qint64(left));
    }

    // The repair of a counter that fell behind its table: drop it, and the next number is the
    // table's largest key plus one.
    void droppedCounterReseedsFromTable()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("DELETE FROM SUBELER"));
        for (int k : {1, 2, 57})
            fx.exec(
                QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (%1,'S%1')").arg(k));
        fx.exec(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME='SUBELER'"));
        fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('SUBELER',2)"));
        Counters &c = fx.sdm().counters();
        // The stored 2 is used as is although keys up to 57 exist, so key 2, already in the table,
        // is handed out.
        QCOMPARE(c.SayacBul(QStringLiteral("SUBELER"), QStringLiteral("SUBEID")),
                 qint64(2)); // behind
        // dropCounter finds the row despite the lower-case name and removes it, so the next
        // SayacBul seeds again: 57 + 1 = 58, leaving 59.
        QVERIFY(c.dropCounter(QStringLiteral("subeler")));
        QVERIFY(sirano(fx, QStringLiteral("SUBELER")).isNull());
        QCOMPARE(c.SayacBul(QStringLiteral("SUBELER"), QStringLiteral("SUBEID")), qint64(58));
        QCOMPARE(sirano(fx, QStringLiteral("SUBELER")).toInt(), 59);
    }

    // The data set's own numbering goes through the same counter.
    void dataSetNumbersNewRecords()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("DELETE FROM SUBELER"));
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (57,'S57')"));
        fx.exec(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME='SUBELER'"));
        // TDDSet::SayacBul takes no arguments; with a query on SUBELER open it draws from the
        // SUBELER counter, seeding 58 from key 57 just as Counters::SayacBul does.
        TDDSet ds(nullptr, QStringLiteral("tSube"));
        ds.setConnection(&fx.db());
        ds.setCommandText(QStringLiteral("SELECT SUBEID,SUBEKODU FROM SUBELER"));
        ds.open();
        QCOMPARE(ds.SayacBul(), 58);
        QCOMPARE(sirano(fx, QStringLiteral("SUBELER")).toInt(), 59);
    }

    // A counter row kept by an older database in a fixed-width column carries trailing
    // blanks; it is the counter of that name, and no second row is made.
    void storedNameWithTrailingBlanks_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("named counter") << "next";
        QTest::newRow("table counter") << "sayac";
    }
    void storedNameWithTrailingBlanks()
    {
        QFETCH(QString, mode);
        TestFixture fx;
        // The same padded-row case runs once for a named counter and once for a table counter.
        const QString name = mode == QLatin1String("next") ? QStringLiteral("UYEISLEMENO")
                                                           : QStringLiteral("SUBELER");
        fx.exec(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME=") + SqlDialect::quote(name));
        // The name is padded to 50 characters as a fixed-width column stores it; SIRANO 41 means
        // the first draw must return 41 instead of making a new row or seeding from the table.
        fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES (%1,41)")
                    .arg(SqlDialect::quote(name.leftJustified(50, QLatin1Char(' ')))));
        Counters &c = fx.sdm().counters();
        auto draw = [&] {
            return mode == QLatin1String("next") ? c.NextNumber(name)
                                                 : c.SayacBul(name, QStringLiteral("SUBEID"));
        };
        QCOMPARE(draw(), qint64(41));
        QCOMPARE(draw(), qint64(42));
        // RTRIM catches the padded row: exactly one row for the name, now at 43 after the two
        // draws.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM SAYACLAR WHERE RTRIM(TABLENAME)=")
                           + SqlDialect::quote(name))
                     .toInt(),
                 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE RTRIM(TABLENAME)=")
                           + SqlDialect::quote(name))
                     .toInt(),
                 43);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // An older database may already hold the name twice (the second row made by the fault
    // above): the row that is further on hands out the numbers, so none is given twice.
    void nameHeldTwiceUsesTheFurtherRow()
    {
        TestFixture fx;
        // Two rows that differ only by trailing blanks, at 5 and at 9.
        fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('IKIZ',5)"));
        fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('IKIZ    ',9)"));
        Counters &c = fx.sdm().counters();
        // Both spellings draw from the row at 9, giving 9 then 10, while the unpadded row stays at
        // 5 and neither row is removed.
        QCOMPARE(c.NextNumber(QStringLiteral("IKIZ")), qint64(9));
        QCOMPARE(c.NextNumber(QStringLiteral("IKIZ ")), qint64(10));
        QCOMPARE(sirano(fx, QStringLiteral("IKIZ")).toInt(), 5);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM SAYACLAR WHERE RTRIM(TABLENAME)='IKIZ'"))
                     .toInt(),
                 2);
    }

    // Unreadable counter table: NextNumber reports and hands out no number (the day number
    // of old was recorded nowhere and a later number could repeat it); SayacBul says so and
    // gives 0.
    void brokenCounterTable_data()
    {
        QTest::addColumn<QString>("show"); // "Error Mesajlarini Goster"
        QTest::newRow("report shown: silent stop after it") << "1";
        QTest::newRow("report not shown: the stop carries the text") << "0";
    }
    void brokenCounterTable()
    {
        QFETCH(QString, show);
        TestFixture fx;
        // Saving error messages is turned off so that only the display setting varies between the
        // two rows.
        fx.sdm().ConfigWrite(QStringLiteral("Error Handling"),
                             QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("0"));
        fx.sdm().ConfigWrite(QStringLiteral("Error Handling"),
                             QStringLiteral("Error Mesajlarini Goster"), show);
        // With SAYACLAR gone every counter statement fails.
        fx.exec(QStringLiteral("DROP TABLE SAYACLAR"));
        fx.ui.clear();
        Counters &c = fx.sdm().counters();
        // When shown, NextNumber reports once as an Error message and then throws EAbort; the text
        // starts with failureText and ends in a closing parenthesis.
        if (show == QLatin1String("1")) {
            QVERIFY_THROWS_EXCEPTION(EAbort, c.NextNumber(QStringLiteral("UYEISLEMNO")));
            QCOMPARE(fx.ui.messages.size(), 1);
            QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Error);
            QVERIFY2(fx.ui.messages[0].text.startsWith(Counters::failureText()),
                     qPrintable(fx.ui.messages[0].text));
            QVERIFY(fx.ui.messages[0].text.endsWith(QLatin1Char(')')));
        } else {
            // When not shown, the thrown EException carries the text itself and nothing reaches
            // the UI; a number returned here fails the test.
            try {
                c.NextNumber(QStringLiteral("UYEISLEMNO"));
                QFAIL("a number was handed out");
            } catch (const EException &e) {
                QVERIFY2(e.message().startsWith(Counters::failureText()), qPrintable(e.message()));
            }
            QVERIFY(fx.ui.messages.isEmpty());
        }
        fx.ui.clear();
        // SayacBul does not throw: under either setting it shows one Plain message and returns 0.
        QCOMPARE(c.SayacBul(QStringLiteral("SUBELER"), QStringLiteral("SUBEID")), qint64(0));
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Plain);
        QVERIFY(fx.ui.messages[0].text.startsWith(Counters::failureText()));
    }

    // A record whose number comes from an unreadable counter is not made at all.
    void brokenCounterRefusesTheRecord()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("DELETE FROM DOVIZ"));
        fx.exec(QStringLiteral("DROP TABLE SAYACLAR"));
        fx.db().eUserCode = QStringLiteral("KASA1");
        fx.ui.clear();
        TDDSet ds(nullptr, QStringLiteral("tDoviz"));
        ds.setConnection(&fx.db());
        ds.eTableName = QStringLiteral("DOVIZ");
        // OnNewRecord runs inside append, and the NextNumber call there is the one that fails on
        // the dropped table.
        ds.OnNewRecord = [&fx](TDDSet &d) {
            d.setValue(QStringLiteral("KODU"),
                       QString::number(fx.sdm().NextNumber(QStringLiteral("DOVIZNO"))));
        };
        ds.open();
        // append throws EAbort and leaves the data set in Browse with no record, so the following
        // post has nothing to write and DOVIZ stays empty; the single message is the counter's
        // report.
        QVERIFY_THROWS_EXCEPTION(EAbort, ds.append());
        QCOMPARE(ds.state(), TDDSet::State::Browse);
        QCOMPARE(ds.recordCount(), 0);
        ds.post(); // nothing to save
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ")).toInt(), 0);
        QCOMPARE(fx.ui.messages.size(), 1);
        QVERIFY(fx.ui.messages[0].text.startsWith(Counters::failureText()));
    }

    // The counter's statement finds its row through the key (an index), not by reading the
    // whole table.
    void keyStatementUsesTheIndex()
    {
        TestFixture fx;
        const SqlDialect &d = fx.db().dialect();
        // Asks the engine for its plan of the raise-by-key statement for a sample name.
        const QStringList plan = d.queryPlan(fx.db().database(),
                                             d.counterRaiseByKeySql(QStringLiteral("uyeislemno")), true);
        // The expected index is the primary key of SAYACLAR under the name each engine gives it:
        // SQLite's automatic index for the table's key, and the default primary-key name on the
        // other engine.
        const QString index = fx.kind() == DbKind::SQLite ? QStringLiteral("sqlite_autoindex_SAYACLAR_1")
                                                          : QStringLiteral("sayaclar_pkey");
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(index, Qt::CaseInsensitive),
                 qPrintable(plan.join(QLatin1Char('\n'))));
    }

    // One statement per number. A name whose row has the stored form is raised through the key;
    // a row an older database keeps in another form goes on through the full lookup.
    void oneStatementPerNumber_data()
    {
        QTest::addColumn<QString>("stored"); // the row before the first draw ("" none)
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("first");
        // A new name and a row already in the stored form go through the key statement; a row in
        // small letters or with trailing blanks does not match the key, so the full lookup
        // counterRaiseSql is used. Draws start at 1 for a new counter and at the stored 5
        // otherwise.
        QTest::newRow("new counter") << "" << "yeni sayaç" << true << 1;
        QTest::newRow("stored form") << "ANAHTAR" << "anahtar" << true << 5;
        QTest::newRow("older row in small letters") << "kasa" << "KASA" << false << 5;
        QTest::newRow("older row with trailing blanks") << "BOSLUK   " << "BOSLUK" << false << 5;
    }
    void oneStatementPerNumber()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QFETCH(bool, byKey);
        QFETCH(int, first);
        TestFixture fx;
        if (!stored.isEmpty())
            fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES (%1,5)")
                        .arg(SqlDialect::quote(stored)));
        Counters &c = fx.sdm().counters();
        QStringList statements;
        // The hook records every statement the connection starts, so each later draw can be
        // checked against the exact SQL expected.
        fx.db().onStatementBegin = [&statements](TMorvaniDB &, const QString &sql) { statements << sql; };
        // The first draw may take more statements while it finds or creates the row; only the
        // three draws after it are held to one statement each.
        QCOMPARE(c.NextNumber(name), qint64(first));
        const SqlDialect &d = fx.db().dialect();
        const QString expected = byKey ? d.counterRaiseByKeySql(name) : d.counterRaiseSql(name);
        for (int i = 1; i <= 3; ++i) {
            statements.clear();
            QCOMPARE(c.NextNumber(name), qint64(first + i));
            QCOMPARE(statements, QStringList {expected});
        }
        // The hook captures a local list by reference, so it is removed before that list goes out
        // of scope.
        fx.db().onStatementBegin = nullptr;
    }

    // A counter dropped while its name went through the key is found missing and made anew.
    void droppedKeyedCounterStartsAgain()
    {
        TestFixture fx;
        Counters &c = fx.sdm().counters();
        QCOMPARE(c.NextNumber(QStringLiteral("TEKRAR")), qint64(1));
        QCOMPARE(c.NextNumber(QStringLiteral("TEKRAR")), qint64(2));
        // A second connection deletes the row behind Counters' back, so the key statement finds
        // nothing; NextNumber then creates the row again, restarts at 1 and shows no message.
        TMorvaniDB other(QStringLiteral("other"));
        other.setConnectionString(fx.connectionString());
        other.execOrThrow(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME='TEKRAR'"));
        QCOMPARE(c.NextNumber(QStringLiteral("TEKRAR")), qint64(1));
        QCOMPARE(c.NextNumber(QStringLiteral("TEKRAR")), qint64(2));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // Several desks (processes) draw from one counter at once: every number is handed out
    // exactly once, none is skipped, and the counter ends one past the last. The counter is
    // missing at the start, so the desks also race to create it.
    void desksRaceForOneCounter_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("first"); // first number handed out
        QTest::newRow("named counter created in the race") << "next" << false << 1;
        QTest::newRow("named counter existing") << "next" << true << 41;
        QTest::newRow("table counter created from key 57 in the race") << "sayac" << false << 58;
    }
    void desksRaceForOneCounter()
    {
        QFETCH(QString, mode);
        QFETCH(bool, exists);
        QFETCH(int, first);
        // 4 desks × 200 draws = 800 numbers, expected to be first up to first + 799.
        const int desks = 4;
        const int each = 200;
        TestFixture fx;
        const QString name = mode == QLatin1String("next") ? QStringLiteral("YARISSAYAC")
                                                           : QStringLiteral("SUBELER");
        // The name's counter row is removed and SUBELER keeps only key 57, so a table counter
        // created in the race starts at 58.
        fx.exec(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME=") + SqlDialect::quote(name));
        fx.exec(QStringLiteral("DELETE FROM SUBELER"));
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (57,'S57')"));
        // In the existing case the row is stored at first (41), so the draws start there.
        if (exists)
            fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES (%1,%2)")
                        .arg(SqlDialect::quote(name))
                        .arg(first));

        std::vector<std::unique_ptr<QProcess>> procs;
        for (int i = 0; i < desks; ++i) {
            auto p = std::make_unique<QProcess>();
            // Worker arguments: connection string, folder, mode, name, the key column for a table
            // counter only, then the number of draws.
            QStringList args {fx.connectionString(), fx.folder(), mode, name};
            if (mode == QLatin1String("sayac"))
                args << QStringLiteral("SUBEID");
            args << QString::number(each);
            p->start(QStringLiteral(COUNTER_WORKER), args);
            QVERIFY2(p->waitForStarted(10000), qPrintable(p->errorString()));
            procs.push_back(std::move(p));
        }
        // Each worker prints ready once it is set up; the loop waits for that line or for the
        // process to stop, and any other first line fails the test.
        for (auto &p : procs) {
            while (!p->canReadLine() && p->state() == QProcess::Running)
                p->waitForReadyRead(30000);
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        for (auto &p : procs) // all start together (QProcess writes only when told to wait)
            p->write("go\n");
        for (auto &p : procs)
            QVERIFY(p->waitForBytesWritten(10000));
        QList<qint64> all;
        bool interleaved = false;
        for (auto &p : procs) {
            QVERIFY2(p->waitForFinished(120000), "a desk did not finish");
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     err.constData());
            // Each non-empty output line is one number, and every worker must print exactly each
            // of them.
            const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
            int got = 0;
            for (const QByteArray &line : lines) {
                if (line.trimmed().isEmpty())
                    continue;
                bool ok = false;
                all << line.trimmed().toLongLong(&ok);
                QVERIFY(ok);
                ++got;
            }
            QCOMPARE(got, each);
            // This desk's numbers are the last 200 added; if the last minus the first equals 199
            // they form one unbroken run and did not mix with another desk's. No mixing at all
            // only warns, since the checks below still hold.
            interleaved = interleaved || all.last() - all.at(all.size() - each) != each - 1;
        }
        if (!interleaved)
            qWarning("the desks did not overlap this time; the race was not exercised");
        // Sorted, the 800 numbers must be first, first + 1 and so on with no repeat or gap, and
        // the counter must be left one past the last in a single row: for the table counter 58 +
        // 800 = 858.
        std::sort(all.begin(), all.end());
        QCOMPARE(all.size(), desks * each);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i], qint64(first + i)); // no duplicate, no gap
        QCOMPARE(sirano(fx, name).toLongLong(), qint64(first + desks * each));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME=")
                           + SqlDialect::quote(name))
                     .toInt(),
                 1);
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object code for the
// Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(tst_Counters)
#include "tst_counters.moc"
