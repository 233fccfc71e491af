/*
 * Builds a throwaway company database for each test, on SQLite or PostgreSQL as the environment
 * chooses, by copying a base-schema template that is made once per process. The first fixture of a
 * process calls makeTemplate. On SQLite it writes a template file into a temporary folder that
 * lasts for the whole process. On PostgreSQL it first ensures the shared setup database under a
 * server advisory lock, then creates a template database named after the process id. Each
 * TestFixture then copies the file or clones the template database, writes Database.Ini to point
 * at the copy and starts a TFSDM on it; the destructor drops the PostgreSQL copy.
 */
#include "TestFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AreaServices.h"
#include "core/ConnectionSettings.h"
#include "core/ConnectionString.h"
#include "core/IniFile.h"
#include "core/PasswordDigits.h"
#include "core/SchemaService.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString templatePath; // SQLite file with the base schema, made once per process
QString templateDb;   // PostgreSQL template database, made once per process
// Numbers this process's PostgreSQL databases so each fixture gets a distinct name: rvt_<pid>_1,
// then rvt_<pid>_2 and so on.
int counter = 0;

QString serverPart()
{
    return TestFixture::pgServer();
}

// Adds a catalog to the server string; e.g. catalog "postgres" gives
// Provider=PostgreSQL;<ROVIDUD_TEST_PG>;Initial Catalog=postgres.
QString serverDatabase(const QString &catalog)
{
    return QStringLiteral("Provider=PostgreSQL;") + serverPart() + QStringLiteral(";Initial Catalog=") + catalog;
}

// The server's setup database is shared by every test process, and a run of several processes
// at once may start on a server without it: the first process makes it while the others wait
// on a server lock, so that none sees it half made.
void prepareSharedSetupDatabase(const QString &folder)
{
    constexpr int lockKey = 0x52565444; // any fixed number the test processes agree on
    TMorvaniDB server(QStringLiteral("setupLock"));
    server.setConnectionString(serverDatabase(QStringLiteral("postgres")));
    // pg_advisory_lock blocks until no other session holds the key and is held per session, so the
    // unlock below has to go through this same server object.
    server.execOrThrow(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(lockKey));
    {
        ProgramContext ctx;
        ctx.setProgramFolder(folder);
        ScriptedUi ui;
        TFSDM sdm(ctx, ui);
        // The server string is split into name, login and password so that EnsureSetupDatabase
        // reaches the server through the same settings the program uses in server mode.
        const ConnectionString cs(QStringLiteral("Provider=PostgreSQL;") + serverPart());
        ConnectionSettings &connection = sdm.connection();
        connection.sqlServerMode = true;
        connection.serverName = cs.dataSource();
        connection.loginName = cs.userId();
        connection.password = cs.password();
        sdm.EnsureSetupDatabase();
        // Any message left in the scripted UI counts as failure and ends the process, because no
        // test of it can run without the setup database.
        if (!ui.messages.isEmpty())
            qFatal("setup database failed on PostgreSQL: %s", qPrintable(ui.texts().join(QLatin1Char('\n'))));
    }
    server.execOrThrow(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(lockKey));
}

// A base-schema database made once; tests copy it.
void makeTemplate()
{
    // Returns at once when this process already has its template: a non-empty templatePath on
    // SQLite, a non-empty templateDb on PostgreSQL. Both are set only after a successful build; a
    // failed build ends in qFatal.
    if (TestFixture::engine() == DbKind::SQLite ? !templatePath.isEmpty() : !templateDb.isEmpty())
        return;
    // Static, so the folder and the template file in it last until the process ends and every
    // later fixture can copy from it.
    static QTemporaryDir dir;
    if (TestFixture::engine() == DbKind::PostgreSQL)
        prepareSharedSetupDatabase(dir.path());
    ProgramContext ctx;
    ctx.setProgramFolder(dir.path());
    ScriptedUi ui;
    TFSDM sdm(ctx, ui);
    if (TestFixture::engine() == DbKind::SQLite) {
        templatePath = dir.path() + QStringLiteral("/template.db");
        if (!sdm.schema().createDatabaseFile(templatePath))
            qFatal("base schema failed on SQLite: %s", qPrintable(ui.texts().join(QLatin1Char('\n'))));
        return;
    }
    // The name carries the process id, so parallel test processes on one server each build their
    // own template; dropping first clears a leftover of the same name.
    const QString name = QStringLiteral("rvt_tmpl_%1").arg(QCoreApplication::applicationPid());
    TMorvaniDB server(QStringLiteral("server"));
    server.setConnectionString(QStringLiteral("Provider=PostgreSQL;") + serverPart() + QStringLiteral(";Initial Catalog=postgres"));
    server.execOrThrow(server.dialect().dropDatabaseSql(name));
    server.execOrThrow(server.dialect().createDatabaseSql(name));
    TMorvaniDB tmpl(QStringLiteral("tmpl"));
    tmpl.setConnectionString(QStringLiteral("Provider=PostgreSQL;") + serverPart() + QStringLiteral(";Initial Catalog=") + name);
    const auto r = sdm.schema().createBaseSchema(tmpl, name);
    if (!r.ok())
        qFatal("base schema failed on PostgreSQL: %s", qPrintable(r.errors.join(QLatin1Char('\n'))));
    // Closed before any clone is made, since PostgreSQL refuses CREATE DATABASE ... TEMPLATE while
    // other sessions are connected to the template.
    tmpl.close();
    // Set only once the schema has succeeded, which is what makes later calls return early.
    templateDb = name;
    // drop the template when the process ends
    std::atexit([] {
        TMorvaniDB s(QStringLiteral("cleanup"));
        s.setConnectionString(QStringLiteral("Provider=PostgreSQL;") + serverPart() + QStringLiteral(";Initial Catalog=postgres"));
        // Errors are swallowed because an exception leaving an atexit handler would call
        // std::terminate.
        try {
            s.execOrThrow(s.dialect().dropDatabaseSql(templateDb));
        } catch (...) {
        }
    });
}

} // namespace

DbKind TestFixture::engine()
{
    // Any value other than exactly "pg", unset included, selects SQLite.
    return qEnvironmentVariable("ROVIDUD_TEST_ENGINE") == QLatin1String("pg") ? DbKind::PostgreSQL : DbKind::SQLite;
}

QString TestFixture::pgServer()
{
    return qEnvironmentVariable("ROVIDUD_TEST_PG");
}

bool TestFixture::available(QString *why)
{
    // SQLite needs nothing outside the process, so only PostgreSQL without a server string is
    // reported as unavailable.
    if (engine() == DbKind::PostgreSQL && pgServer().isEmpty()) {
        if (why)
            *why = QStringLiteral("PostgreSQL tests need ROVIDUD_TEST_PG");
        return false;
    }
    return true;
}

TestFixture::TestFixture(bool startup)
{
    // The first fixture of the process builds the template; later fixtures reuse it.
    makeTemplate();
    context.setProgramFolder(m_dir.path());
    // Machine name, user and clock are fixed so results that depend on them come out the same on
    // every run.
    context.computerName = QStringLiteral("DESK1");
    context.windowsUserName = QStringLiteral("tester");
    context.clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0)); };
    IniFile ini(m_dir.path() + QStringLiteral("/Database.Ini"));
    if (engine() == DbKind::SQLite) {
        QDir().mkpath(m_dir.path() + QStringLiteral("/DB"));
        QFile::copy(templatePath, m_dir.path() + QStringLiteral("/DB/MORVANI.db"));
        // Owner read and write are set on the copy so that the company database is writable
        // whatever permissions the copy came with.
        QFile::setPermissions(m_dir.path() + QStringLiteral("/DB/MORVANI.db"), QFile::ReadOwner | QFile::WriteOwner);
        // The ini tells the data module what to open: 0 under "SQL Server 2000" with a file path
        // here, 1 with the server parameters in the PostgreSQL branch.
        ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
        ini.setValue(QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/MORVANI.db"));
        m_dbName = QStringLiteral("DB/MORVANI.db");
        m_connectionString = QStringLiteral("Provider=SQLite;Data Source=") + m_dir.path() + QStringLiteral("/DB/MORVANI.db");
    } else {
        // The pre-increment makes the first fixture's number 1.
        m_dbName = QStringLiteral("rvt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        TMorvaniDB server(QStringLiteral("server"));
        server.setConnectionString(QStringLiteral("Provider=PostgreSQL;") + serverPart() + QStringLiteral(";Initial Catalog=postgres"));
        server.execOrThrow(server.dialect().dropDatabaseSql(m_dbName));
        // Clones the process's template, so each test starts from the same base schema without
        // running the schema steps again.
        server.execOrThrow(QStringLiteral("CREATE DATABASE ") + m_dbName + QStringLiteral(" TEMPLATE ") + templateDb);
        const ConnectionString cs(QStringLiteral("Provider=PostgreSQL;") + serverPart());
        ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), cs.dataSource());
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), cs.userId());
        // The password goes into the ini in the encoded form the key name asks for.
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), PasswordDigits::EncodePassword(cs.password()));
        ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), m_dbName);
        m_connectionString = QStringLiteral("Provider=PostgreSQL;") + serverPart() + QStringLiteral(";Initial Catalog=") + m_dbName;
    }
    // Saved before the data module is built, so the settings are on disk when create() or
    // DB.open() runs.
    ini.save();
    m_sdm = std::make_unique<TFSDM>(context, ui);
    AreaServices::install(*m_sdm); // as the program's start-up does
    // With startup the full creation steps run; without it only the company connection is opened.
    if (startup)
        m_sdm->create();
    else
        m_sdm->DB.open();
    context.sqlServerMode = engine() == DbKind::PostgreSQL;
    // Start-up messages are cleared so that a test sees only the messages of its own steps.
    ui.clear();
}

TestFixture::~TestFixture()
{
    // The data module goes first so its connections are closed before the drop; WITH (FORCE) also
    // ends any session still connected, such as a second connection a test opened.
    m_sdm.reset();
    if (engine() == DbKind::PostgreSQL) {
        TMorvaniDB server(QStringLiteral("server"));
        server.setConnectionString(QStringLiteral("Provider=PostgreSQL;") + serverPart() + QStringLiteral(";Initial Catalog=postgres"));
        try {
            server.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + m_dbName + QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
}

void TestFixture::exec(const QString &sql)
{
    QSqlQuery q = db().query();
    // QFAIL records the failure and returns from this function only, so the calling test carries
    // on unless it checks for failure itself.
    if (!db().exec(q, sql))
        QFAIL(qPrintable(db().lastError().text() + QStringLiteral(" :: ") + sql));
}

QVariant TestFixture::scalar(const QString &sql)
{
    return db().scalar(sql);
}

void TestFixture::useOwnSetupDatabase()
{
    if (engine() != DbKind::PostgreSQL)
        return;
    // Function-local statics give one setup database name per process and register its drop at
    // exit once, however many fixtures call this.
    static const QString name = QStringLiteral("rvt_setup_%1").arg(QCoreApplication::applicationPid());
    static bool dropAtExit = [] {
        std::atexit([] {
            TMorvaniDB s(QStringLiteral("cleanup"));
            s.setConnectionString(QStringLiteral("Provider=PostgreSQL;") + serverPart() + QStringLiteral(";Initial Catalog=postgres"));
            try {
                s.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
            } catch (...) {
            }
        });
        return true;
    }();
    Q_UNUSED(dropAtExit)
    m_sdm->connection().setupDatabaseName = name;
    // The tables are emptied after EnsureSetupDatabase, so the database starts without
    // translations or counters even if an earlier fixture of this process left rows behind.
    m_sdm->EnsureSetupDatabase();
    for (const char *table : {"LANGSENTD", "LANGSENT", "SAYACLAR"})
        m_sdm->DBSetup.execOrThrow(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

void TestFixture::setSessionLanguage(const QString &language)
{
    context.sessionLanguage = language;
    // Any language other than "tr", compared without case, counts as foreign; e.g. "TR" gives
    // false and "en" gives true.
    context.foreignLanguage = language.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;
}

void TestFixture::loginSupervisor()
{
    context.sessionLevel = 7;
    context.userCode = QStringLiteral("U1");
    context.userGroup = QStringLiteral("ADMIN");
    m_sdm->User = context.userCode;
    m_sdm->UserG = context.userGroup;
}

QByteArray TestFixture::readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TestFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent folder is made first. A short write counts as failure; e.g. writing 3 of 5 bytes
    // returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
