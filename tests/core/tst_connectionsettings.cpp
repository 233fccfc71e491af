/*
 * Tests ConnectionSettings. The class reads and writes the Database.Ini file in the program
 * folder, chooses between file mode (a database file under the program folder) and server mode (a
 * PostgreSQL connection string), and falls back to a selection window when neither works. Each
 * test builds a Folder (a temporary program folder, a context and a ScriptedUi that records
 * messages) and creates a ConnectionSettings. Most tests replace the hooks createDatabaseFile,
 * createServerDatabase and openSelectionWindow with lambdas that count or record their calls. They
 * then call LoadConnectionSettings or one helper and inspect the ini file on disk, the object's
 * fields and the messages shown. A window that returns false surfaces as an EProgramEnd exception.
 * Built connection strings are mostly parsed back with ConnectionString rather than compared as
 * text.
 */
#include "TestFixture.h"

#include "core/ConnectionSettings.h"
#include "core/ConnectionString.h"
#include "core/IniFile.h"
#include "core/PasswordDigits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A program folder of its own with the connection settings beside it; no database.
struct Folder
{
    // Points the context at the temporary directory, so every path the settings compute lands
    // inside it. The computer name DESK1 is what ownInstance_passwordAsItStands puts in front of
    // its server instance.
    Folder()
    {
        context.setProgramFolder(dir.path());
        context.computerName = QStringLiteral("DESK1");
    }
    // Joins a relative path to the temporary program folder with "/".
    QString path(const QString &relative) const { return dir.path() + QLatin1Char('/') + relative; }
    QString iniPath() const { return path(QStringLiteral("Database.Ini")); }
    // Creates an empty file, making its parent folders first. Opening with WriteOnly creates the
    // file, or truncates an existing one.
    void touch(const QString &relative) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        f.open(QIODevice::WriteOnly);
    }
    // Each entry is section, key, value. A failing save is recorded as a test failure.
    void writeIni(const QList<QStringList> &entries) const
    {
        IniFile ini(iniPath());
        for (const QStringList &e : entries)
            ini.setValue(e.at(0), e.at(1), e.at(2));
        QVERIFY(ini.save());
    }
    // Loads the file anew on every call, so tests see what is on disk and not an earlier copy.
    IniFile ini() const
    {
        IniFile ini(iniPath());
        ini.load();
        return ini;
    }

    QTemporaryDir dir;
    ProgramContext context;
    ScriptedUi ui;
};

// The section that holds the server, login, password and database name keys.
const QString Params = QStringLiteral("SQL Server Params");

namespace ConnectionSettingsTest {
// True when any entry's section is "Database" in any case. iniRead uses it to add a database kind,
// because a file with keys but no kind counts as damaged.
bool hasKind(const QList<QStringList> &entries)
{
    for (const QStringList &e : entries) {
        if (e.at(0).compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
} // namespace ConnectionSettingsTest

// True only when the owner can read and write and group and others have no bits at all. For
// example, mode 0644 fails because of ReadGroup and ReadOther, while 0600 passes.
bool privateFile(const QString &path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & others) == 0 && (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner);
}

} // namespace

class TestConnectionSettings : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void iniRead_data();
    void iniRead();
    void iniRead_unreadableFileGivesDefault();
    void iniWrite_emptyNamesBecomeXXX();
    void settingsFile_private_data();
    void settingsFile_private();
    void firstStart_keysWritten_data();
    void firstStart_keysWritten();
    void firstStart_defaultFileCreated();
    void missingFile_cancelledSelectionEnds();
    void damagedFile_keptToldAndSelected_data();
    void damagedFile_keptToldAndSelected();
    void damagedFile_choiceWrittenAfterTheCopy();
    void serverWithoutDatabase_demoSelected_data();
    void serverWithoutDatabase_demoSelected();
    void serverWithoutName_selectionWindow();
    void plainPassword_copiedInDigits();
    void ownInstance_passwordAsItStands();
    void passwordPart_data();
    void passwordPart();
    void buildConnectionString_data();
    void buildConnectionString();
    void connectionString_quotedValues_data();
    void connectionString_quotedValues();
    void commandLine_fileMode_data();
    void commandLine_fileMode();
    void commandLine_serverMode_data();
    void commandLine_serverMode();
    void serverNameOf_data();
    void serverNameOf();
    void databaseNameOf_data();
    void databaseNameOf();
    void listDatabases_fileMode();
    void listDatabases_serverMode();
    void listDatabases_serverUnreachable();
    void selectDatabase_data();
    void selectDatabase();
    void databaseExists_fileMode_data();
    void databaseExists_fileMode();
    void silentRelogin_data();
    void silentRelogin();
};

// ---------------------------------------------------------------- the settings file

void TestConnectionSettings::iniRead_data()
{
    // Each row gives the entries stored beforehand, the key asked for with its default, the value
    // DatabaseIniRead must return, and the value the file must hold afterwards.
    QTest::addColumn<QList<QStringList>>("stored");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("storedAfter");
    using L = QList<QStringList>;
    // A missing key is returned with its default and written to the file with it. The next row
    // shows this happens even when the default is empty.
    QTest::newRow("missing key written with its default")
        << L() << Params << QStringLiteral("Login Name") << QStringLiteral("SA") << QStringLiteral("SA") << QStringLiteral("SA");
    QTest::newRow("missing key written even when empty")
        << L() << Params << QStringLiteral("Server Name") << QString() << QString() << QString();
    QTest::newRow("stored value read")
        << L{{Params, QStringLiteral("Login Name"), QStringLiteral("kasa")}} << Params << QStringLiteral("Login Name")
        << QStringLiteral("SA") << QStringLiteral("kasa") << QStringLiteral("kasa");
    QTest::newRow("stored empty value stays empty")
        << L{{Params, QStringLiteral("Login Name"), QString()}} << Params << QStringLiteral("Login Name")
        << QStringLiteral("SA") << QString() << QString();
    // A stored "xyz123" is handled like a missing key: the default is returned and written over
    // it.
    QTest::newRow("stored sentinel counts as missing")
        << L{{Params, QStringLiteral("Login Name"), QStringLiteral("xyz123")}} << Params << QStringLiteral("Login Name")
        << QStringLiteral("SA") << QStringLiteral("SA") << QStringLiteral("SA");
    // The stored "1" wins over the default "0", although the section and key differ in case from
    // what is asked.
    QTest::newRow("names compared without regard to case")
        << L{{QStringLiteral("DATABASE"), QStringLiteral("sql server 2000"), QStringLiteral("1")}} << QStringLiteral("Database")
        << QStringLiteral("SQL Server 2000") << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("1");
    QTest::newRow("Turkish key")
        << L{{QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/KASA.db")}}
        << QStringLiteral("Rovidud") << QStringLiteral("Veri Tabanı Dosyası") << QStringLiteral("DB/MORVANI.db")
        << QStringLiteral("DB/KASA.db") << QStringLiteral("DB/KASA.db");
}

void TestConnectionSettings::iniRead()
{
    QFETCH(QList<QStringList>, stored);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    QFETCH(QString, storedAfter);
    Folder f;
    // An empty stored list means no settings file exists at all.
    if (!stored.isEmpty()) {
        // a file with keys always has its database kind (one without is damaged, below)
        if (!ConnectionSettingsTest::hasKind(stored))
            stored.prepend({QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0")});
        f.writeIni(stored);
    }
    ConnectionSettings cs(f.context, f.ui);
    QCOMPARE(cs.DatabaseIniRead(section, key, defaultValue), expected);
    const IniFile ini = f.ini();
    // After any read, the key exists in the file, holding the value given in storedAfter.
    QVERIFY(ini.hasKey(section, key));
    QCOMPARE(ini.value(section, key, QStringLiteral("<none>")), storedAfter);
}

void TestConnectionSettings::iniRead_unreadableFileGivesDefault()
{
    Folder f;
    // A directory at the file's path makes the file impossible to open. The read must fall back to
    // the default without showing a message.
    QDir().mkpath(f.iniPath()); // a folder where the file should be
    ConnectionSettings cs(f.context, f.ui);
    QCOMPARE(cs.DatabaseIniRead(Params, QStringLiteral("Login Name"), QStringLiteral("SA")), QStringLiteral("SA"));
    QVERIFY(f.ui.messages.isEmpty());
}

void TestConnectionSettings::iniWrite_emptyNamesBecomeXXX()
{
    Folder f;
    f.writeIni({{QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0")}});
    ConnectionSettings cs(f.context, f.ui);
    // Empty section and key names are stored as XXX / XXX. A read with an empty section looks in
    // XXX and writes its default there too.
    cs.DatabaseIniWrite(QString(), QString(), QStringLiteral("v"));
    QCOMPARE(f.ini().value(QStringLiteral("XXX"), QStringLiteral("XXX")), QStringLiteral("v"));
    QCOMPARE(cs.DatabaseIniRead(QString(), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(f.ini().value(QStringLiteral("XXX"), QStringLiteral("k")), QStringLiteral("d"));
}

void TestConnectionSettings::settingsFile_private_data()
{
    // existing chooses whether a group- and other-readable file is already present. byRead chooses
    // whether the file is changed by reading a missing key, which writes it, or by an explicit
    // write.
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("byRead");
    QTest::newRow("new file by a write") << false << false;
    QTest::newRow("new file by a read of a missing key") << false << true;
    QTest::newRow("readable file tightened by a write") << true << false;
    QTest::newRow("readable file tightened by a read of a missing key") << true << true;
}

void TestConnectionSettings::settingsFile_private()
{
    QFETCH(bool, existing);
    QFETCH(bool, byRead);
    Folder f;
    if (existing) {
        f.writeIni({{QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")},
                    {Params, QStringLiteral("Login Name"), QStringLiteral("SA")}});
        // Sets owner read/write plus group and other read, so the file starts out not private.
        QFile::setPermissions(f.iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther);
        QVERIFY(!privateFile(f.iniPath()));
    }
    ConnectionSettings cs(f.context, f.ui);
    if (byRead)
        cs.DatabaseIniRead(Params, QStringLiteral("Pswd Encrypted"), QString());
    else
        cs.DatabaseIniWrite(Params, QStringLiteral("Pswd Encrypted"), PasswordDigits::EncodePassword(QStringLiteral("gizli")));
    QVERIFY(privateFile(f.iniPath()));
}

void TestConnectionSettings::firstStart_keysWritten_data()
{
    QTest::addColumn<bool>("emptyFile");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The keys a first start writes, with their defaults. Crossed with "no file" and "empty file",
    // this gives 2 × 7 = 14 rows.
    const struct { const char *section; const char *key; const char *value; } keys[] = {
        {"Database", "SQL Server 2000", "0"},
        {"SQL Server Params", "Server Name", ""},
        {"SQL Server Params", "Login Name", "SA"},
        {"SQL Server Params", "Pswd Encrypted", ""},
        {"SQL Server Params", "Numeric Pswd Encrypted", ""},
        {"Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "1"},
        {"Rovidud", "Veri Tabanı Dosyası", "DB/MORVANI.db"},
    };
    for (bool emptyFile : {false, true}) {
        for (const auto &k : keys) {
            QTest::addRow("%s %s / %s", emptyFile ? "empty file" : "no file", k.section, k.key)
                << emptyFile << QString::fromUtf8(k.section) << QString::fromUtf8(k.key) << QString::fromUtf8(k.value);
        }
    }
}

void TestConnectionSettings::firstStart_keysWritten()
{
    QFETCH(bool, emptyFile);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    Folder f;
    if (emptyFile)
        f.touch(QStringLiteral("Database.Ini"));
    ConnectionSettings cs(f.context, f.ui);
    // Stands in for database creation with an empty file, so the first start can finish without a
    // database engine.
    cs.createDatabaseFile = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    cs.LoadConnectionSettings();
    const IniFile ini = f.ini();
    QVERIFY(ini.hasKey(section, key));
    QCOMPARE(ini.value(section, key, QStringLiteral("<none>")), value);
    // file mode reads no server database name
    QVERIFY(!ini.hasKey(Params, QStringLiteral("Database Name")));
}

void TestConnectionSettings::firstStart_defaultFileCreated()
{
    Folder f;
    ConnectionSettings cs(f.context, f.ui);
    QStringList created;
    // Records every path the settings ask to have created.
    cs.createDatabaseFile = [&](const QString &path) {
        created << path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    cs.LoadConnectionSettings();
    // Exactly one file is created, at the absolute path under the program folder, while
    // databaseName keeps the relative form.
    QCOMPARE(created, QStringList{f.path(QStringLiteral("DB/MORVANI.db"))});
    QVERIFY(!cs.sqlServerMode);
    QCOMPARE(cs.databaseName, QStringLiteral("DB/MORVANI.db"));
    QCOMPARE(cs.loginName, QStringLiteral("SA"));
    QVERIFY(cs.password.isEmpty());
    // The connection string's data source is the program folder joined with the relative name.
    QCOMPARE(ConnectionString(cs.BuildConnectionString(cs.databaseName)).dataSource(), f.path(QStringLiteral("DB/MORVANI.db")));
    // the next start finds it and creates nothing
    cs.LoadConnectionSettings();
    // The second load still counts one creation, since the default file now exists.
    QCOMPARE(created.size(), 1);
}

void TestConnectionSettings::missingFile_cancelledSelectionEnds()
{
    Folder f;
    f.writeIni({{QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0")},
                {QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/KAYIP.db")}});
    ConnectionSettings cs(f.context, f.ui);
    int created = 0;
    int windows = 0;
    // Counts any creation attempt. The check below shows that a missing file which is not the
    // default one is never created.
    cs.createDatabaseFile = [&](const QString &) { return ++created > 0; };
    // This window acts like a cancel. LoadConnectionSettings answers it by throwing EProgramEnd.
    cs.openSelectionWindow = [&] {
        ++windows;
        return false;
    };
    QVERIFY_THROWS_EXCEPTION(EProgramEnd, cs.LoadConnectionSettings());
    QCOMPARE(windows, 1);
    QCOMPARE(created, 0); // only the default file is made on its own
}

// A settings file that cannot be taken as it stands is never overwritten: a copy is kept
// beside it, the desk is told, and the selection window decides (cancel ends the program).
// What can be read of it (the server of a server-mode desk) fills the window; no local
// database is made. A file without any key is a first start, not damage.
void TestConnectionSettings::damagedFile_keptToldAndSelected_data()
{
    // Each row gives the file's bytes, whether it counts as damaged, the reason that must appear
    // in the message, and the server name the window must see.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("server"); // what the window is given
    // A valid server-mode file of six lines, used as the good head of several rows.
    const QByteArray server = "[Database]\nSQL Server 2000=1\n[SQL Server Params]\nServer Name=10.0.0.5\n"
                              "Login Name=kasa\nDatabase Name=FIRMA\n";
    // The length 11 is passed explicitly, because the literal holds NUL bytes and the plain char*
    // constructor would stop at the first one.
    QTest::newRow("binary bytes") << QByteArray("\x00\x13\x07\xff\xfe[\x01]\x00=\x02", 11) << true
                                  << "dosyada metin olmayan baytlar var" << "";
    // Good lines followed by 64 NULs: the bytes count as damage, but the server read from the good
    // part still reaches the window.
    QTest::newRow("NULs after good lines") << server + QByteArray(64, '\0') << true
                                           << "dosyada metin olmayan baytlar var" << "10.0.0.5";
    // The server name still reaches the window, each of its two trailing bytes becoming the
    // character with the same number.
    QTest::newRow("byte no code page knows")
        << QByteArray("[Database]\nSQL Server 2000=1\n[SQL Server Params]\nServer Name=sunucu\x81\x8d\n") << true
        << "dosyada metin olmayan baytlar var" << "sunucu\u0081\u008d";
    QTest::newRow("text that is no settings") << QByteArray("Bu dosyada not var.\nAyar yok.\n") << true
                                              << "1. satır bir ayar satırı değil" << "";
    QTest::newRow("cut off inside a section name") << server + "[Rovi" << true
                                                   << "7. satır bir ayar satırı değil" << "10.0.0.5";
    QTest::newRow("key before any section") << "SQL Server 2000=1\n" + server << true
                                            << "1. satır bir ayar satırı değil" << "10.0.0.5";
    QTest::newRow("keys but no database kind")
        << QByteArray("[SQL Server Params]\nServer Name=10.0.0.5\nLogin Name=kasa\nDatabase Name=FIRMA\n") << true
        << "veritabanı türü (Database / SQL Server 2000) yok" << "10.0.0.5";
    // The database kind must be 0 or 1. Any other value, here "evet", is quoted back in the
    // reason.
    QTest::newRow("database kind neither 0 nor 1") << QByteArray(server).replace("2000=1", "2000=evet") << true
                                                   << "veritabanı türü (Database / SQL Server 2000) geçersiz: evet"
                                                   << "10.0.0.5";
    // Only blank lines and a ";" comment: this is a first start, with no window and no message.
    QTest::newRow("blank lines and a comment: a first start") << QByteArray("\n  \r\n; kurulum\n\n") << false << ""
                                                              << "";
    QTest::newRow("sections without keys: a first start") << QByteArray("[Database]\n[Otel]\n") << false << "" << "";
}

void TestConnectionSettings::damagedFile_keptToldAndSelected()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, damaged);
    QFETCH(QString, reason);
    QFETCH(QString, server);
    Folder f;
    {
        QFile file(f.iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    int created = 0;
    int windows = 0;
    QString serverInWindow;
    bool serverModeInWindow = false;
    // Each call builds a fresh ConnectionSettings, as a new program start would. The hooks count
    // creations and windows; the window records the server name and mode it was handed, then
    // declines.
    auto load = [&] {
        ConnectionSettings cs(f.context, f.ui);
        cs.createDatabaseFile = [&](const QString &) { return ++created > 0; };
        cs.createServerDatabase = [&](const QString &) { return ++created > 0; };
        cs.openSelectionWindow = [&] {
            ++windows;
            serverInWindow = cs.serverName;
            serverModeInWindow = cs.sqlServerMode;
            // the window reads its defaults; they are not written either
            cs.DatabaseIniRead(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
            return false;
        };
        cs.LoadConnectionSettings();
    };
    if (!damaged) {
        load();
        QCOMPARE(windows, 0);
        // On a first start, the one creation is the default database file.
        QCOMPARE(created, 1);
        QVERIFY(f.ui.messages.isEmpty());
        return;
    }
    QVERIFY_THROWS_EXCEPTION(EProgramEnd, load());
    QCOMPARE(windows, 1);
    QCOMPARE(created, 0);
    QCOMPARE(serverInWindow, server);
    // The window opens in server mode exactly when a server name could be read from the damaged
    // file.
    QCOMPARE(serverModeInWindow, !server.isEmpty()); // a desk with a server stays a server desk
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages[0].kind, UiSeam::Kind::Warning);
    const QString message = f.ui.messages[0].text;
    // The message begins with the ini path, then the reason, then a period, and ends with the
    // request to choose a database.
    QVERIFY2(message.startsWith(QStringLiteral("Veritabanı ayar dosyası okunamadı (") + f.iniPath()
                                + QStringLiteral("): ") + reason + QLatin1Char('.')),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("Lütfen çalışılacak veritabanını seçiniz.")), qPrintable(message));

    // the original as it was, a private copy beside it, named in the message
    auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    };
    // The damaged file is left byte for byte as it was, even though the window's read asked for a
    // default.
    QCOMPARE(bytes(f.iniPath()), content);
    // The copy sits beside the file under the pattern Database-bozuk-*.Ini, and there is exactly
    // one.
    const QStringList copies = QDir(f.dir.path()).entryList({QStringLiteral("Database-bozuk-*.Ini")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = f.path(copies.first());
    QCOMPARE(bytes(copy), content);
    // The copy gets owner-only permissions, like the settings file itself.
    QVERIFY(privateFile(copy));
    QVERIFY2(message.contains(copy), qPrintable(message));
    // Damage never leads to the default local database being made.
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("DB/MORVANI.db"))));

    // the next start finds the same damage: told again, but no second copy
    f.ui.clear();
    QVERIFY_THROWS_EXCEPTION(EProgramEnd, load());
    // The second start shows the message again, but the copy count stays at one and the original
    // still keeps its bytes.
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("Database-bozuk-*.Ini")}, QDir::Files).size(), 1);
    QCOMPARE(bytes(f.iniPath()), content);
}

// The choice made in the window is written, after the copy; the copy keeps the original.
void TestConnectionSettings::damagedFile_choiceWrittenAfterTheCopy()
{
    Folder f;
    // Keys with no database kind, which counts as damaged, as in the rows above.
    const QByteArray content("[SQL Server Params]\nServer Name=10.0.0.5\nDatabase Name=FIRMA\n");
    {
        QFile file(f.iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ConnectionSettings cs(f.context, f.ui);
    // Choosing a server database over a damaged file copies the file first and then writes the
    // choice into it.
    cs.selectDatabase(true, QStringLiteral("10.0.0.5"), QStringLiteral("kasa"), QStringLiteral("gizli"),
                      QStringLiteral("FIRMA"));
    const QStringList copies = QDir(f.dir.path()).entryList({QStringLiteral("Database-bozuk-*.Ini")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QFile copy(f.path(copies.first()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), content);
    // Once the choice is written, the file reads as Readable again.
    QCOMPARE(cs.settingsFileState(), ConnectionSettings::FileState::Readable);
    const IniFile ini = f.ini();
    QCOMPARE(ini.value(QStringLiteral("Database"), QStringLiteral("SQL Server 2000")), QStringLiteral("1"));
    QCOMPARE(ini.value(Params, QStringLiteral("Login Name")), QStringLiteral("kasa"));
    QCOMPARE(ini.value(Params, QStringLiteral("Database Name")), QStringLiteral("FIRMA"));
}

void TestConnectionSettings::serverWithoutDatabase_demoSelected_data()
{
    QTest::addColumn<bool>("creationWorks");
    QTest::newRow("demo database created") << true;
    QTest::newRow("demo database creation failed") << false;
}

// Server mode with a server name but no database name: the settings ask to create the demo
// database, named ZOMARDEMO, once.
void TestConnectionSettings::serverWithoutDatabase_demoSelected()
{
    QFETCH(bool, creationWorks);
    Folder f;
    f.writeIni({{QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")},
                {Params, QStringLiteral("Server Name"), QStringLiteral("db.example")}});
    ConnectionSettings cs(f.context, f.ui);
    QStringList asked;
    cs.createServerDatabase = [&](const QString &name) {
        asked << name;
        return creationWorks;
    };
    cs.LoadConnectionSettings();
    QCOMPARE(asked, QStringList{QStringLiteral("ZOMARDEMO")});
    QVERIFY(cs.sqlServerMode);
    const QString expected = creationWorks ? QStringLiteral("ZOMARDEMO") : QString();
    QCOMPARE(cs.databaseName, expected);
    QCOMPARE(f.ini().value(Params, QStringLiteral("Database Name"), QStringLiteral("<none>")), expected);
}

void TestConnectionSettings::serverWithoutName_selectionWindow()
{
    Folder f;
    f.writeIni({{QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")}});
    ConnectionSettings cs(f.context, f.ui);
    int demo = 0;
    cs.createServerDatabase = [&](const QString &) { return ++demo > 0; };
    cs.openSelectionWindow = [] { return false; };
    // A server-mode file without a server name opens the window and never tries the demo database.
    // The cancel ends the program.
    QVERIFY_THROWS_EXCEPTION(EProgramEnd, cs.LoadConnectionSettings());
    QCOMPARE(demo, 0);
    // a window that chose a server lets the load finish
    cs.openSelectionWindow = [&] {
        cs.DatabaseIniWrite(Params, QStringLiteral("Server Name"), QStringLiteral("db.example"));
        return true;
    };
    cs.LoadConnectionSettings();
}

void TestConnectionSettings::plainPassword_copiedInDigits()
{
    Folder f;
    // A plain password with ";", an apostrophe and non-ASCII letters, so both the digit encoding
    // and the quoting in the connection string are exercised.
    const QString plain = QStringLiteral("Şifre;12'ı");
    // Pswd Encrypted is empty while Numeric Pswd Encrypted holds the password as plain text. The
    // load copies it into Pswd Encrypted in the form EncodePassword gives.
    f.writeIni({{QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")},
                {Params, QStringLiteral("Server Name"), QStringLiteral("db.example:5432")},
                {Params, QStringLiteral("Database Name"), QStringLiteral("FIRMA")},
                {Params, QStringLiteral("Login Name"), QStringLiteral("kasa")},
                {Params, QStringLiteral("Pswd Encrypted"), QString()},
                {Params, QStringLiteral("Numeric Pswd Encrypted"), plain}});
    ConnectionSettings cs(f.context, f.ui);
    cs.LoadConnectionSettings();
    QCOMPARE(f.ini().value(Params, QStringLiteral("Pswd Encrypted")), PasswordDigits::EncodePassword(plain));
    QCOMPARE(cs.password, plain);
    const ConnectionString built(cs.BuildConnectionString(cs.databaseName));
    QCOMPARE(built.password(), plain);
    QCOMPARE(built.userId(), QStringLiteral("kasa"));
    QCOMPARE(built.catalog(), QStringLiteral("FIRMA"));
    QCOMPARE(built.dataSource(), QStringLiteral("db.example:5432"));
    // Persist Security Info is True whenever a password is present, as passwordPart also shows.
    QCOMPARE(built.item(QStringLiteral("Persist Security Info")), QStringLiteral("True"));
    // the stored digits now win over a changed plain value
    IniFile ini = f.ini();
    ini.setValue(Params, QStringLiteral("Numeric Pswd Encrypted"), QStringLiteral("baska"));
    ini.save();
    cs.LoadConnectionSettings();
    // Once Pswd Encrypted is filled, it is what is read. The changed plain value, "baska", is
    // ignored.
    QCOMPARE(cs.password, plain);
}

void TestConnectionSettings::ownInstance_passwordAsItStands()
{
    Folder f;
    // The server name's part before the backslash equals the context's computer name DESK1, so the
    // instance runs on this computer.
    f.writeIni({{QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")},
                {Params, QStringLiteral("Server Name"), QStringLiteral("DESK1\\ZOMARSQL")},
                {Params, QStringLiteral("Database Name"), QStringLiteral("FIRMA")}});
    ConnectionSettings cs(f.context, f.ui);
    cs.LoadConnectionSettings();
    QVERIFY(cs.password.isEmpty());
    // the installation's password is not written back, nor is the digit form
    QVERIFY(!f.ini().hasKey(Params, QStringLiteral("Numeric Pswd Encrypted")));
    QVERIFY(!f.ini().hasKey(Params, QStringLiteral("Pswd Encrypted")));
    IniFile ini = f.ini();
    ini.setValue(Params, QStringLiteral("Numeric Pswd Encrypted"), QStringLiteral("12345678"));
    ini.save();
    cs.LoadConnectionSettings();
    // A value placed by hand in Numeric Pswd Encrypted is used as it stands, with no decoding.
    QCOMPARE(cs.password, QStringLiteral("12345678"));
}

// ---------------------------------------------------------------- connection strings

void TestConnectionSettings::passwordPart_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("part");
    // An empty password leaves out the Password item and gives Persist Security Info=False. A
    // value containing ";" is wrapped in double quotes.
    QTest::newRow("empty") << QString() << QStringLiteral(";Persist Security Info=False;");
    QTest::newRow("plain") << QStringLiteral("abc") << QStringLiteral(";Password=abc;Persist Security Info=True;");
    QTest::newRow("with semicolon") << QStringLiteral("a;b") << QStringLiteral(";Password=\"a;b\";Persist Security Info=True;");
}

void TestConnectionSettings::passwordPart()
{
    QFETCH(QString, password);
    QFETCH(QString, part);
    QCOMPARE(ConnectionSettings::passwordPart(password), part);
}

void TestConnectionSettings::buildConnectionString_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    // The exact order of items is Provider, User ID, the password part, Initial Catalog, Data
    // Source. Server mode gives Provider=PostgreSQL.
    QTest::newRow("empty password")
        << QString()
        << QStringLiteral("Provider=PostgreSQL;User ID=SA;Persist Security Info=False;Initial Catalog=FIRMA;Data Source=srv");
    QTest::newRow("password")
        << QStringLiteral("gizli")
        << QStringLiteral("Provider=PostgreSQL;User ID=SA;Password=gizli;Persist Security Info=True;Initial Catalog=FIRMA;"
                          "Data Source=srv");
}

void TestConnectionSettings::buildConnectionString()
{
    QFETCH(QString, password);
    QFETCH(QString, expected);
    Folder f;
    ConnectionSettings cs(f.context, f.ui);
    cs.sqlServerMode = true;
    cs.serverName = QStringLiteral("srv");
    cs.loginName = QStringLiteral("SA");
    cs.password = password;
    QCOMPARE(cs.BuildConnectionString(QStringLiteral("FIRMA")), expected);

    TMorvaniDB db(QStringLiteral("DB"));
    // This overload writes the same string into the given database object.
    cs.BuildConnectionString(db, QStringLiteral("FIRMA"));
    QCOMPARE(db.connectionString(), expected);
    // Building the string also leaves the process's current directory at the program folder.
    QCOMPARE(QDir::currentPath(), f.context.programFolder());
}

void TestConnectionSettings::connectionString_quotedValues_data()
{
    // Every value must survive a round trip through BuildConnectionString and the ConnectionString
    // parser, as both User ID and Password, unchanged.
    QTest::addColumn<QString>("value");
    QTest::newRow("semicolon") << QStringLiteral("a;b");
    QTest::newRow("double quote inside") << QStringLiteral("a\"b;c");
    QTest::newRow("leading double quote") << QStringLiteral("\"ab");
    QTest::newRow("leading single quote") << QStringLiteral("'ab'");
    QTest::newRow("blanks around") << QStringLiteral(" ab ");
    QTest::newRow("equals sign") << QStringLiteral("a=b");
    QTest::newRow("plain") << QStringLiteral("ab");
}

void TestConnectionSettings::connectionString_quotedValues()
{
    QFETCH(QString, value);
    Folder f;
    ConnectionSettings cs(f.context, f.ui);
    cs.sqlServerMode = true;
    cs.serverName = QStringLiteral("srv");
    cs.loginName = value;
    cs.password = value;
    const ConnectionString parsed(cs.BuildConnectionString(QStringLiteral("FIRMA")));
    QCOMPARE(parsed.password(), value);
    QCOMPARE(parsed.userId(), value);
    QCOMPARE(parsed.catalog(), QStringLiteral("FIRMA"));
    QCOMPARE(parsed.dataSource(), QStringLiteral("srv"));
    // redacted() replaces only the password with "***"; the user id, which holds the same value,
    // stays as it was.
    const ConnectionString redacted(parsed.redacted());
    QCOMPARE(redacted.password(), QStringLiteral("***"));
    QCOMPARE(redacted.userId(), value);
}

void TestConnectionSettings::commandLine_fileMode_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("databaseName");
    // Each row gives the file that exists, the command-line parameter, and the databaseName
    // expected. A bare name is found either under DB or directly in the program folder, and the
    // extension's case is kept.
    QTest::newRow("path relative to the program folder") << QStringLiteral("veri/KASA.db") << QStringLiteral("veri/KASA.db")
                                                         << QStringLiteral("veri/KASA.db");
    QTest::newRow("bare name under DB") << QStringLiteral("DB/KASA.db") << QStringLiteral("KASA.db") << QStringLiteral("DB/KASA.db");
    QTest::newRow("bare name in the program folder") << QStringLiteral("KASA.db") << QStringLiteral("KASA.db")
                                                     << QStringLiteral("KASA.db");
    QTest::newRow("upper-case extension") << QStringLiteral("DB/KASA.DB") << QStringLiteral("KASA.DB") << QStringLiteral("DB/KASA.DB");
    // When no file matches, the previous databaseName stays and a message is shown.
    QTest::newRow("missing file keeps the previous path") << QString() << QStringLiteral("YOK.db") << QStringLiteral("DB/ONCEKI.db");
}

void TestConnectionSettings::commandLine_fileMode()
{
    QFETCH(QString, existing);
    QFETCH(QString, parameter);
    QFETCH(QString, databaseName);
    Folder f;
    if (!existing.isEmpty())
        f.touch(existing);
    ConnectionSettings cs(f.context, f.ui);
    // The object starts in server mode with a previous file name. A first parameter naming an
    // existing file switches to file mode, and the other three parameters are ignored.
    cs.sqlServerMode = true;
    cs.databaseName = QStringLiteral("DB/ONCEKI.db");
    cs.commandLine = {parameter, QStringLiteral("srv"), QStringLiteral("login"), QStringLiteral("pw")};
    cs.LoadConnectionSettings();
    QVERIFY(!cs.sqlServerMode);
    QCOMPARE(cs.databaseName, databaseName);
    if (existing.isEmpty()) {
        QCOMPARE(f.ui.texts(), QStringList{QStringLiteral("Database db/morvani.db seklinde Exe den sonra yazılmalıdır.")});
    } else {
        QVERIFY(f.ui.messages.isEmpty());
        // the program folder stands in front of the path
        QCOMPARE(ConnectionString(cs.BuildConnectionString(cs.databaseName)).dataSource(), f.path(existing));
    }
    // the settings file is not read
    QVERIFY(!QFileInfo::exists(f.iniPath()));
}

void TestConnectionSettings::commandLine_serverMode_data()
{
    QTest::addColumn<QStringList>("parameters");
    // The parameters are database, server, login and password, in that order. Missing ones read as
    // empty, because value() on a QStringList returns an empty string past its end.
    QTest::newRow("four parameters") << QStringList{QStringLiteral("FIRMA"), QStringLiteral("db.example:5432"),
                                                    QStringLiteral("kasa"), QStringLiteral("gizli")};
    QTest::newRow("database only") << QStringList{QStringLiteral("FIRMA")};
    // MORVANI has no extension, so it is taken as a server database even though DB/MORVANI.db
    // exists.
    QTest::newRow("name like a file without its extension") << QStringList{QStringLiteral("MORVANI"), QStringLiteral("srv")};
}

void TestConnectionSettings::commandLine_serverMode()
{
    QFETCH(QStringList, parameters);
    Folder f;
    f.touch(QStringLiteral("DB/MORVANI.db"));
    ConnectionSettings cs(f.context, f.ui);
    cs.commandLine = parameters;
    cs.LoadConnectionSettings();
    QVERIFY(cs.sqlServerMode);
    QCOMPARE(cs.databaseName, parameters.value(0));
    QCOMPARE(cs.serverName, parameters.value(1));
    QCOMPARE(cs.loginName, parameters.value(2));
    QCOMPARE(cs.password, parameters.value(3));
    // Command-line settings are neither read from nor written to the settings file.
    QVERIFY(!QFileInfo::exists(f.iniPath()));
    const ConnectionString built(cs.BuildConnectionString(cs.databaseName));
    // Provider=PostgreSQL maps to Qt's QPSQL driver.
    QCOMPARE(built.driverName(), QStringLiteral("QPSQL"));
    QCOMPARE(built.catalog(), parameters.value(0));
}

void TestConnectionSettings::serverNameOf_data()
{
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<QString>("expected");
    // No connection string, or one without Data Source, gives "No Database Selected". The same
    // text is given for a null database, which the test checks as well.
    QTest::newRow("no connection string") << QString() << QStringLiteral("No Database Selected");
    QTest::newRow("server") << QStringLiteral("Provider=PostgreSQL;User ID=SA;Initial Catalog=FIRMA;Data Source=db.example:5432")
                            << QStringLiteral("db.example:5432");
    QTest::newRow("no data source") << QStringLiteral("Provider=PostgreSQL;User ID=SA;Initial Catalog=FIRMA")
                                    << QStringLiteral("No Database Selected");
    // A file-mode string gives the data source as a full path.
    QTest::newRow("file") << QStringLiteral("Provider=SQLite;Data Source=/opt/r/DB/MORVANI.db;Persist Security Info=False")
                          << QStringLiteral("/opt/r/DB/MORVANI.db");
}

void TestConnectionSettings::serverNameOf()
{
    QFETCH(QString, connectionString);
    QFETCH(QString, expected);
    TMorvaniDB db(QStringLiteral("DB"));
    db.setConnectionString(connectionString);
    QCOMPARE(ConnectionSettings::ServerNameOf(&db), expected);
    QCOMPARE(ConnectionSettings::ServerNameOf(nullptr), QStringLiteral("No Database Selected"));
}

void TestConnectionSettings::databaseNameOf_data()
{
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<QString>("expected");
    // Server mode gives Initial Catalog. File mode gives the file-name part of Data Source, even
    // when that path is quoted and holds ";". With neither, the result is empty.
    QTest::newRow("server database") << QStringLiteral("Provider=PostgreSQL;User ID=SA;Initial Catalog=FIRMA;Data Source=srv")
                                     << QStringLiteral("FIRMA");
    QTest::newRow("file") << QStringLiteral("Provider=SQLite;Data Source=/opt/r/DB/MORVANI.db;Persist Security Info=False")
                          << QStringLiteral("MORVANI.db");
    QTest::newRow("quoted file path") << QStringLiteral("Provider=SQLite;Data Source=\"/opt/a;b/DB/KASA.db\"")
                                      << QStringLiteral("KASA.db");
    QTest::newRow("neither") << QStringLiteral("Provider=PostgreSQL;User ID=SA") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestConnectionSettings::databaseNameOf()
{
    QFETCH(QString, connectionString);
    QFETCH(QString, expected);
    TMorvaniDB db(QStringLiteral("DB"));
    db.setConnectionString(connectionString);
    QCOMPARE(ConnectionSettings::DatabaseNameOf(db), expected);
}

// ---------------------------------------------------------------- database selection

void TestConnectionSettings::listDatabases_fileMode()
{
    Folder f;
    // Only .db files directly under DB are listed, sorted by name. The -wal file, notlar.txt and
    // DIGER.db outside DB are left out, and ZERAZAZORA.db is left out too.
    for (const char *file : {"DB/MORVANI.db", "DB/MORVANI.db-wal", "DB/KASA.db", "DB/ZERAZAZORA.db", "DB/notlar.txt",
                             "DIGER.db"})
        f.touch(QString::fromLatin1(file));
    ConnectionSettings cs(f.context, f.ui);
    QString error;
    QCOMPARE(cs.listDatabases(false, QString(), QString(), QString(), &error),
             (QStringList{QStringLiteral("KASA.db"), QStringLiteral("MORVANI.db")}));
    QVERIFY(error.isEmpty());
}

void TestConnectionSettings::listDatabases_serverMode()
{
    // Listing a server's databases needs a live PostgreSQL server, so other engine runs skip this
    // test.
    if (TestFixture::engine() != DbKind::PostgreSQL)
        QSKIP("the server's database list needs the PostgreSQL run");
    const ConnectionString server(QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer());
    // The process id in the name keeps concurrent runs of this test from sharing a database.
    const QString name = QStringLiteral("rvt_list_%1").arg(QCoreApplication::applicationPid());
    TMorvaniDB admin(QStringLiteral("admin"));
    admin.setConnectionString(ConnectionSettings::serverConnectionString(server.dataSource(), server.userId(), server.password()));
    // Drops any leftover from an earlier run before creating the database.
    admin.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    admin.execOrThrow(admin.dialect().createDatabaseSql(name));
    Folder f;
    ConnectionSettings cs(f.context, f.ui);
    QString error;
    const QStringList names = cs.listDatabases(true, server.dataSource(), server.userId(), server.password(), &error);
    // Drops the database before the checks, because a failing QVERIFY returns at once and would
    // leave it behind.
    admin.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(names.contains(name));
    // System databases and the one named zerazazora are hidden from the list.
    for (const char *hidden : {"postgres", "template0", "template1", "zerazazora"})
        QVERIFY2(!names.contains(QString::fromLatin1(hidden)), hidden);
}

void TestConnectionSettings::listDatabases_serverUnreachable()
{
    Folder f;
    ConnectionSettings cs(f.context, f.ui);
    QString error;
    // With nothing listening on loopback port 1, the list is empty and error is filled, without an
    // exception.
    QVERIFY(cs.listDatabases(true, QStringLiteral("127.0.0.1:1"), QStringLiteral("postgres"), QString(), &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestConnectionSettings::selectDatabase_data()
{
    QTest::addColumn<bool>("serverMode");
    QTest::newRow("server database") << true;
    QTest::newRow("database file") << false;
}

void TestConnectionSettings::selectDatabase()
{
    QFETCH(bool, serverMode);
    Folder f;
    f.touch(QStringLiteral("DB/KASA.db"));
    // The file starts with the opposite database kind and old names, so each value checked
    // afterwards must have been written by selectDatabase.
    f.writeIni({{QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), serverMode ? QStringLiteral("0") : QStringLiteral("1")},
                {Params, QStringLiteral("Server Name"), QStringLiteral("eski")},
                {Params, QStringLiteral("Database Name"), QStringLiteral("ESKI")}});
    ConnectionSettings cs(f.context, f.ui);
    cs.selectDatabase(serverMode, QStringLiteral("db.example"), QStringLiteral("kasa"), QStringLiteral("Gizli;1"),
                      serverMode ? QStringLiteral("FIRMA") : QStringLiteral("KASA.db"));
    QCOMPARE(cs.sqlServerMode, serverMode);
    const IniFile ini = f.ini();
    QCOMPARE(ini.value(QStringLiteral("Database"), QStringLiteral("SQL Server 2000")),
             serverMode ? QStringLiteral("1") : QStringLiteral("0"));
    if (serverMode) {
        QCOMPARE(ini.value(Params, QStringLiteral("Server Name")), QStringLiteral("db.example"));
        QCOMPARE(ini.value(Params, QStringLiteral("Login Name")), QStringLiteral("kasa"));
        QCOMPARE(ini.value(Params, QStringLiteral("Database Name")), QStringLiteral("FIRMA"));
        // In server mode the server, login, database and encoded password are all written.
        QCOMPARE(ini.value(Params, QStringLiteral("Pswd Encrypted")), PasswordDigits::EncodePassword(QStringLiteral("Gizli;1")));
    } else {
        QCOMPARE(ini.value(QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB/KASA.db"));
        // In file mode the file path is stored under DB and the server keys are left as they were.
        QCOMPARE(ini.value(Params, QStringLiteral("Server Name")), QStringLiteral("eski"));
    }
    QVERIFY(privateFile(f.iniPath()));
    // the next load works with the choice
    cs.LoadConnectionSettings();
    QCOMPARE(cs.sqlServerMode, serverMode);
    QCOMPARE(cs.databaseName, serverMode ? QStringLiteral("FIRMA") : QStringLiteral("DB/KASA.db"));
    if (serverMode) {
        QCOMPARE(cs.serverName, QStringLiteral("db.example"));
        // The next load decodes the stored password back to its plain form, with its ";".
        QCOMPARE(cs.password, QStringLiteral("Gizli;1"));
    }
}

void TestConnectionSettings::databaseExists_fileMode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // In file mode a name is found under DB with or without its .db extension and in any case.
    QTest::newRow("bare name") << QStringLiteral("KASA") << true;
    QTest::newRow("with extension") << QStringLiteral("KASA.db") << true;
    QTest::newRow("other case") << QStringLiteral("kasa") << true;
    QTest::newRow("missing") << QStringLiteral("YOK") << false;
}

void TestConnectionSettings::databaseExists_fileMode()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    Folder f;
    f.touch(QStringLiteral("DB/KASA.db"));
    ConnectionSettings cs(f.context, f.ui);
    cs.sqlServerMode = false;
    QCOMPARE(cs.DatabaseExists(name), exists);
}

void TestConnectionSettings::silentRelogin_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("group");
    // Each row gives a code, a password and the group the query must return. An empty group means
    // no row may match.
    QTest::newRow("right password") << QStringLiteral("O'NEIL") << QStringLiteral("s1f're") << QStringLiteral("KASA");
    // A user whose password is NULL matches any password, and the test then falls back to the code
    // because the group is also NULL.
    QTest::newRow("user without password") << QStringLiteral("BOS") << QStringLiteral("anything") << QStringLiteral("BOS");
    QTest::newRow("wrong password") << QStringLiteral("O'NEIL") << QStringLiteral("yanlis") << QString();
    // Codes and passwords containing quotes or a comment marker must match nothing, so the quotes
    // in them must be taken as text.
    QTest::newRow("hostile code") << QStringLiteral("x' OR '1'='1") << QStringLiteral("x") << QString();
    QTest::newRow("hostile password") << QStringLiteral("O'NEIL") << QStringLiteral("x' OR '1'='1") << QString();
    QTest::newRow("comment in code") << QStringLiteral("O'NEIL'--") << QStringLiteral("x") << QString();
}

void TestConnectionSettings::silentRelogin()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, group);
    TestFixture fx;
    // In SQL a doubled quote stands for one, so this stores the code O'NEIL and the password
    // s1f're.
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,SIFRESI,GRUBU,YETKISI) VALUES ('O''NEIL','Ali','s1f''re','KASA',5)"));
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,SIFRESI,GRUBU,YETKISI) VALUES ('BOS','Veli',NULL,NULL,2)"));
    QSqlQuery q = fx.db().query();
    // Runs the SQL built by silentReloginSql against the two users inserted above.
    QVERIFY(fx.db().exec(q, ConnectionSettings::silentReloginSql(code, password)));
    QString found;
    int rows = 0;
    while (q.next()) {
        ++rows;
        // GRUBU is taken when it is set, and KODU otherwise. For the BOS user both are "BOS".
        found = q.value(q.record().indexOf(QStringLiteral("GRUBU"))).toString();
        if (found.isEmpty())
            found = q.value(q.record().indexOf(QStringLiteral("KODU"))).toString();
    }
    // A match must be exactly one row; a row that should not match must return none.
    QCOMPARE(rows, group.isEmpty() ? 0 : 1);
    QCOMPARE(found, group);
}

QTEST_GUILESS_MAIN(TestConnectionSettings)
#include "tst_connectionsettings.moc"
