/*
 * Exercises DatabaseSelection: listing database files or server databases, switching the program
 * to a chosen database after a confirmation, creating a new one, and silently logging the current
 * user in again. Each test builds its own TestFixture in the test body, since init only checks for
 * an engine. Results are read back from Database.Ini, from the fixture's connection string and
 * from its tables. Refusals arrive as EException and their message text is compared exactly.
 * Confirmations are answered by queueing values on fx.ui.confirmAnswers and are recorded in
 * fx.ui.questions. The server-only tests skip unless the fixture runs on PostgreSQL.
 */
#include "TestFixture.h"
#include "security/DatabaseSelection.h"
#include "core/ConnectionString.h"
#include "core/EException.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

// What the database selection window's buttons do.
class tst_DatabaseSelection : public QObject
{
    Q_OBJECT

    static DatabaseSelection::Choice fileChoice() { return {false, {}, {}, {}}; }

    // Builds and loads a new IniFile on each call, so the value read is what selection last wrote
    // to disk.
    static QString ini(TestFixture &fx, const QString &section, const QString &key)
    {
        IniFile f(fx.folder() + QStringLiteral("/Database.Ini"));
        f.load();
        return f.value(section, key);
    }

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void fileModeListsDatabaseFilesWithoutTheSetupDatabase()
    {
        TestFixture fx;
        // After the setup database is ensured, ZERAZAZORA.db must be left out of the list; a
        // copied text file checks that non-.db files are ignored too.
        fx.sdm().EnsureSetupDatabase();
        QFile::copy(fx.folder() + QStringLiteral("/Database.Ini"), fx.folder() + QStringLiteral("/DB/notes.txt"));
        QVERIFY(fx.sdm().schema().createDatabaseFile(fx.folder() + QStringLiteral("/DB/SUBE2.db")));
        DatabaseSelection sel(fx.sdm());
        const QStringList names = sel.showDatabases(fileChoice());
        QVERIFY(names.contains(QStringLiteral("SUBE2.db")));
        QVERIFY(!names.contains(QStringLiteral("ZERAZAZORA.db")));
        QVERIFY(!names.contains(QStringLiteral("notes.txt")));
    }

    void serverModeChecks_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("message");
        // A missing server name is refused first; with a server given, a missing login gets the
        // second message.
        QTest::newRow("no server") << "" << "sa" << "Lütfen SQL Server Adını veya IP Adresini Giriniz";
        QTest::newRow("no user") << "127.0.0.1" << "" << "Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.";
    }
    void serverModeChecks()
    {
        QFETCH(QString, server);
        QFETCH(QString, login);
        QFETCH(QString, message);
        TestFixture fx;
        // Fixes the language flag so the refusal text is the one in the data row.
        fx.context.turkishSystem = true;
        DatabaseSelection sel(fx.sdm());
        try {
            sel.showDatabases({true, server, login, QString()});
            QFAIL("no refusal");
        } catch (const EException &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void serverModeListsDatabases()
    {
        TestFixture fx;
        if (fx.kind() != DbKind::PostgreSQL)
            QSKIP("needs a PostgreSQL server");
        // Takes host, login and password from the fixture's server setting so the listing uses the
        // same server.
        const ConnectionString cs(QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer());
        DatabaseSelection sel(fx.sdm());
        const QStringList names = sel.showDatabases({true, cs.dataSource(), cs.userId(), cs.password()});
        // The fixture's own database is listed, while the postgres system database and zerazazora
        // are left out.
        QVERIFY(names.contains(fx.databaseName()));
        QVERIFY(!names.contains(QStringLiteral("postgres")));
        QVERIFY(!names.contains(QStringLiteral("zerazazora")));
    }

    void selectAsksThenSwitchesForEverybody()
    {
        TestFixture fx;
        QVERIFY(fx.sdm().schema().createDatabaseFile(fx.folder() + QStringLiteral("/DB/SUBE2.db")));
        DatabaseSelection sel(fx.sdm());
        // declined: nothing changes
        QVERIFY(!sel.select(fileChoice(), QStringLiteral("SUBE2.db"), true));
        QCOMPARE(fx.ui.questions.size(), 1);
        QVERIFY(fx.ui.questions.first().startsWith(QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : SUBE2.db\n")));
        // After the refusal, the file key must not name SUBE2; the check is waived on PostgreSQL.
        QVERIFY(ini(fx, QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası")) != QLatin1String("DB/SUBE2.db")
                || fx.kind() == DbKind::PostgreSQL);
        // accepted: the settings file names it and the program works there
        fx.ui.confirmAnswers.enqueue(true);
        QVERIFY(sel.select(fileChoice(), QStringLiteral("SUBE2.db"), true));
        // For a file choice, the engine key in the Database section is written as 0 and the file
        // key names DB/SUBE2.db.
        QCOMPARE(ini(fx, QStringLiteral("Database"), QStringLiteral("SQL Server 2000")), QStringLiteral("0"));
        QCOMPARE(ini(fx, QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB/SUBE2.db"));
        // The live connection itself has switched, not only the settings.
        QVERIFY(fx.db().isOpen());
        QVERIFY(fx.db().connectionString().contains(QStringLiteral("SUBE2.db")));
    }

    // A chosen database file without tables (zero bytes, or a header only) is a new database:
    // it gets the base schema when the program switches to it.
    void selectEmptyFileSetsItUp_data()
    {
        QTest::addColumn<bool>("zeroBytes");
        QTest::newRow("zero bytes") << true;
        QTest::newRow("no tables") << false;
    }
    void selectEmptyFileSetsItUp()
    {
        QFETCH(bool, zeroBytes);
        TestFixture fx;
        const QString path = fx.folder() + QStringLiteral("/DB/BOS.db");
        // The DB folder may not exist yet in a fresh fixture.
        QDir().mkpath(fx.folder() + QStringLiteral("/DB"));
        {
            QFile f(path);
            // Opening for writing creates a zero-byte file, which is closed when f leaves scope.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (!zeroBytes) {
            TMorvaniDB file(QStringLiteral("bos"));
            file.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
            file.execOrThrow(QStringLiteral("PRAGMA user_version=7"));
        }
        fx.ui.confirmAnswers.enqueue(true);
        DatabaseSelection sel(fx.sdm());
        QVERIFY(sel.select(fileChoice(), QStringLiteral("BOS.db"), true));
        QVERIFY(fx.db().connectionString().contains(QStringLiteral("BOS.db")));
        QVERIFY(fx.db().tableExists(QStringLiteral("UYEKART")));
        QVERIFY(fx.db().tableExists(QStringLiteral("CONFIG")));
        // Setting up the empty database must not show any message; the failure text lists any that
        // appear.
        QVERIFY2(fx.ui.messages.isEmpty(), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
    }

    // A database that takes no writes is refused before it becomes everybody's default.
    void selectReadOnlyRefused()
    {
        TestFixture fx;
        if (fx.kind() != DbKind::PostgreSQL)
            QSKIP("a read-only file cannot be made for a test run as root; the start-up test covers files");
        const ConnectionString cs(QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer());
        const QString name = fx.databaseName() + QStringLiteral("_ro");
        TMorvaniDB master(QStringLiteral("server"));
        master.setConnectionString(QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer()
                                   + QStringLiteral(";Initial Catalog=postgres"));
        // Dropping first lets a database left behind by an earlier run be re-created without an
        // error.
        master.execOrThrow(master.dialect().dropDatabaseSql(name));
        master.execOrThrow(master.dialect().createDatabaseSql(name));
        // Every transaction in the new database starts read-only, so writes fail while connecting
        // still works.
        master.execOrThrow(QStringLiteral("ALTER DATABASE ") + name + QStringLiteral(" SET default_transaction_read_only = on"));
        const QString before = ini(fx, QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"));
        DatabaseSelection sel(fx.sdm());
        try {
            sel.select({true, cs.dataSource(), cs.userId(), cs.password()}, name, true);
            QFAIL("a read-only database was selected");
        } catch (const EException &e) {
            // The refusal must come before the default-database question is asked, leaving the ini
            // entry and the current connection unchanged.
            QCOMPARE(e.message(), TFSDM::readOnlyText(fx.context.turkishSystem, name));
        }
        QVERIFY(fx.ui.questions.isEmpty());
        QCOMPARE(ini(fx, QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), before);
        QVERIFY(fx.db().connectionString().contains(fx.databaseName()));
        // FORCE lets the drop go through even if a connection is still open on that database.
        master.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    }

    void selectWithoutAChoiceRefuses()
    {
        TestFixture fx;
        DatabaseSelection sel(fx.sdm());
        try {
            // An empty name with the third argument false is refused.
            sel.select(fileChoice(), QString(), false);
            QFAIL("no refusal");
        } catch (const EException &e) {
            QCOMPARE(e.message(), QStringLiteral("Önce Databaseleri Seçiniz"));
        }
    }

    void createRefusesTakenAndBadNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Please Enter New Database Name";
        // Names are compared case-insensitively with existing files, so morvani collides with
        // MORVANI.db.
        QTest::newRow("taken, other case") << "morvani" << "Please Enter A Different Database Name";
        QTest::newRow("punctuation") << "a;b" << "Veritabanı adı yalnızca harf ve rakamlardan oluşmalıdır.";
    }
    void createRefusesTakenAndBadNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestFixture fx;
        fx.context.turkishSystem = true;
        // the file list of the fixture's program folder holds MORVANI.db on both engines
        QVERIFY(QFile::exists(fx.folder() + QStringLiteral("/DB/MORVANI.db"))
                || fx.sdm().schema().createDatabaseFile(fx.folder() + QStringLiteral("/DB/MORVANI.db")));
        DatabaseSelection sel(fx.sdm());
        try {
            sel.create(fileChoice(), name);
            QFAIL("no refusal");
        } catch (const EException &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void createMakesANewFileDatabaseAndSwitches()
    {
        TestFixture fx;
        // Answers yes to making the new database the default for all users.
        fx.ui.confirmAnswers.enqueue(true); // make it everybody's default
        DatabaseSelection sel(fx.sdm());
        // A new file is created in DB, the ini names it, the connection switches to it and it gets
        // the base schema.
        QVERIFY(sel.create(fileChoice(), QStringLiteral("YENISIRKET")));
        QVERIFY(QFile::exists(fx.folder() + QStringLiteral("/DB/YENISIRKET.db")));
        QCOMPARE(ini(fx, QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB/YENISIRKET.db"));
        QVERIFY(fx.db().connectionString().contains(QStringLiteral("YENISIRKET.db")));
        QVERIFY(fx.db().tableExists(QStringLiteral("UYEKART")));
    }

    void silentRelogin_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("found");
        QTest::newRow("same password") << "ABC" << true;
        // A NULL stored password lets any typed password pass, as a matching one does; a different
        // stored password fails.
        QTest::newRow("no password") << "" << true;
        QTest::newRow("other password") << "XYZ" << false;
    }
    void silentRelogin()
    {
        QFETCH(QString, stored);
        QFETCH(bool, found);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES ('YONETIM','Yönetim',5,1)"));
        // An empty data value is stored as NULL rather than as an empty string.
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,GRUBU,YETKISI,SIFRESI) VALUES ('AYSE','Ayşe','YONETIM',5,%1)")
                    .arg(stored.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(stored)));
        fx.sdm().User = QStringLiteral("AYSE");
        fx.sdm().UserSifre = QStringLiteral("ABC");
        DatabaseSelection sel(fx.sdm());
        // On success, the group, display name and session level are copied from the user row into
        // sdm and the context.
        QCOMPARE(sel.silentRelogin(), found);
        if (found) {
            QCOMPARE(fx.sdm().UserG, QStringLiteral("YONETIM"));
            QCOMPARE(fx.sdm().UserName, QStringLiteral("Ayşe"));
            QCOMPARE(fx.context.sessionLevel, 5);
        }
    }

    void silentReloginQuotesHostileCodes()
    {
        TestFixture fx;
        // The code and password contain quotes. They must be taken as literal values, so no row
        // matches and relogin fails, even though user S exists.
        fx.sdm().User = QStringLiteral("x' OR '1'='1");
        fx.sdm().UserSifre = QStringLiteral("' OR ''='");
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,SIFRESI) VALUES ('S','Supervisor',7,'GIZLI')"));
        DatabaseSelection sel(fx.sdm());
        QVERIFY(!sel.silentRelogin());
    }
};

// The moc include is needed because the test class is declared with Q_OBJECT in this .cpp file.
QTEST_MAIN(tst_DatabaseSelection)
#include "tst_databaseselection.moc"
