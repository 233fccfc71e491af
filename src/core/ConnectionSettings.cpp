#include "ConnectionSettings.h"

#include "ConnectionString.h"
#include "CoreServices.h"
#include "EException.h"
#include "IniFile.h"
#include "MorvaniDB.h"
#include "PasswordDigits.h"
#include "ProgramContext.h"
#include "SettingsStore.h"
#include "UiSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

// Message translation when the core services are installed.
static QString translated(const QString &text)
{
    const CoreServices *cs = CoreServices::current();
    return cs ? cs->tr(text) : text;
}

ConnectionSettings::ConnectionSettings(ProgramContext &context, UiSeam &ui)
    : m_context(context)
    , m_ui(ui)
{
}

QString ConnectionSettings::iniPath() const
{
    return m_context.resolvePath(QStringLiteral("Database.Ini"));
}

QString ConnectionSettings::DatabaseIniRead(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    IniFile ini(iniPath());
    if (!ini.load())
        return defaultValue;
    const QString v = ini.value(s, k, QStringLiteral("xyz123"));
    if (v != QLatin1String("xyz123"))
        return v;
    ini.setValue(s, k, defaultValue);
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.save();
    return defaultValue;
}

void ConnectionSettings::DatabaseIniWrite(const QString &section, const QString &key, const QString &value)
{
    IniFile ini(iniPath());
    ini.load();
    ini.setValue(section.isEmpty() ? QStringLiteral("XXX") : section, key.isEmpty() ? QStringLiteral("XXX") : key, value);
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.save();
}

void ConnectionSettings::readStoredPassword()
{
    const QString sec = QStringLiteral("SQL Server Params");
    QString encoded = DatabaseIniRead(sec, QStringLiteral("Pswd Encrypted"), QString());
    const QString plain = DatabaseIniRead(sec, QStringLiteral("Numeric Pswd Encrypted"), QString());
    if (encoded.isEmpty() && !plain.isEmpty()) {
        DatabaseIniWrite(sec, QStringLiteral("Pswd Encrypted"), PasswordDigits::EncodePassword(plain));
        encoded = DatabaseIniRead(sec, QStringLiteral("Pswd Encrypted"), QString());
    }
    password = PasswordDigits::DecodePassword(encoded);
}

void ConnectionSettings::LoadConnectionSettings()
{
    if (!commandLine.isEmpty()) {
        const QString first = commandLine.at(0);
        if (first.toUpper().endsWith(QLatin1String(".DB")) || first.toUpper().contains(QLatin1String(".MDB"))) {
            sqlServerMode = false;
            if (QFileInfo::exists(m_context.resolvePath(first)))
                databaseName = first;
            else if (QFileInfo::exists(m_context.resolvePath(QStringLiteral("DB/") + first)))
                databaseName = QStringLiteral("DB/") + first;
            else
                m_ui.message(UiSeam::Kind::Information,
                             translated(QStringLiteral("Database db/morvani.db seklinde Exe den sonra yazılmalıdır.")));
        } else {
            sqlServerMode = true;
            databaseName = first;
            serverName = commandLine.value(1);
            loginName = commandLine.value(2);
            password = commandLine.value(3);
        }
        return;
    }
    const QString sec = QStringLiteral("SQL Server Params");
    sqlServerMode = DatabaseIniRead(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"))
                    == QLatin1String("1");
    serverName = DatabaseIniRead(sec, QStringLiteral("Server Name"), QString());
    const bool ownInstance = !m_context.ownInstanceName.isEmpty()
                             && serverName.toUpper().contains(m_context.ownInstanceName.toUpper());
    if (!ownInstance)
        readStoredPassword();
    else {
        // the own instance's password as it stands; its default is not written back
        IniFile ini(iniPath());
        ini.load();
        password = ini.value(sec, QStringLiteral("Numeric Pswd Encrypted"));
    }
    loginName = DatabaseIniRead(sec, QStringLiteral("Login Name"), QStringLiteral("SA"));
    DatabaseIniRead(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"), QStringLiteral("1"));
    if (sqlServerMode) {
        databaseName = DatabaseIniRead(sec, QStringLiteral("Database Name"), QString());
        if (databaseName.isEmpty() && !serverName.isEmpty()) {
            if (createServerDatabase && createServerDatabase(QString::fromLatin1(DemoDatabase)))
                DatabaseIniWrite(sec, QStringLiteral("Database Name"), QString::fromLatin1(DemoDatabase));
            databaseName = DatabaseIniRead(sec, QStringLiteral("Database Name"), QString());
        }
        if (serverName.isEmpty()) {
            if (!openSelectionWindow || !openSelectionWindow())
                throw EProgramEnd();
        }
        return;
    }
    databaseName = DatabaseIniRead(m_context.programName, QStringLiteral("Veri Tabanı Dosyası"),
                                   QString::fromLatin1(DefaultFile));
    const QString path = databaseFilePath();
    if (QFileInfo::exists(path))
        return;
    if (databaseName.compare(QString::fromLatin1(DefaultFile), Qt::CaseInsensitive) == 0 && createDatabaseFile
        && createDatabaseFile(path))
        return;
    if (!openSelectionWindow || !openSelectionWindow())
        throw EProgramEnd();
}

QString ConnectionSettings::passwordPart(const QString &password)
{
    if (!password.isEmpty())
        return QStringLiteral(";Password=") + ConnectionString::quoteValue(password)
               + QStringLiteral(";Persist Security Info=True;");
    return QStringLiteral(";Persist Security Info=False;");
}

QString ConnectionSettings::BuildConnectionString(const QString &database) const
{
    if (sqlServerMode)
        return QStringLiteral("Provider=PostgreSQL;User ID=") + ConnectionString::quoteValue(loginName)
               + passwordPart(password) + QStringLiteral("Initial Catalog=") + ConnectionString::quoteValue(database)
               + QStringLiteral(";Data Source=") + ConnectionString::quoteValue(serverName);
    return fileConnectionString(database);
}

void ConnectionSettings::BuildConnectionString(TMorvaniDB &db, const QString &database) const
{
    db.close();
    QDir::setCurrent(m_context.programFolder());
    db.setConnectionString(BuildConnectionString(database));
}

QString ConnectionSettings::serverConnectionString(const QString &server, const QString &login, const QString &password)
{
    return QStringLiteral("Provider=PostgreSQL;User ID=") + ConnectionString::quoteValue(login) + passwordPart(password)
           + QStringLiteral("Initial Catalog=postgres;Data Source=") + ConnectionString::quoteValue(server);
}

QString ConnectionSettings::fileConnectionString(const QString &relativePath) const
{
    return QStringLiteral("Provider=SQLite;Data Source=") + ConnectionString::quoteValue(m_context.resolvePath(relativePath))
           + QStringLiteral(";Persist Security Info=False");
}

QString ConnectionSettings::databaseFilePath() const
{
    return m_context.resolvePath(databaseName);
}

void ConnectionSettings::beforeConnectMain(TMorvaniDB &db)
{
    LoadConnectionSettings();
    if (!connectionOverride.isEmpty()) {
        db.setConnectionString(connectionOverride);
        return;
    }
    QDir::setCurrent(m_context.programFolder());
    db.setConnectionString(BuildConnectionString(databaseName));
}

bool ConnectionSettings::DatabaseExists(const QString &name)
{
    if (!sqlServerMode) {
        QString file = name;
        if (!file.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            file += QStringLiteral(".db");
        if (!file.contains(QLatin1Char('/')))
            file = QStringLiteral("DB/") + file;
        return QFileInfo::exists(m_context.resolvePath(file));
    }
    BusyCursor busy(&m_ui);
    // the server in use (the settings file's, or the command line's)
    TMorvaniDB master(QStringLiteral("ADOdb"));
    master.setConnectionString(serverConnectionString(serverName, loginName, password));
    try {
        QSqlQuery q = master.query();
        if (!master.exec(q, master.dialect().databaseExistsSql(name)))
            return false;
        int rows = 0;
        while (q.next())
            ++rows;
        return rows == 1;
    } catch (const EException &) {
        return false;
    }
}

QString ConnectionSettings::DatabaseNameOf(const TMorvaniDB &db)
{
    const ConnectionString cs(db.connectionString());
    if (!cs.catalog().isEmpty())
        return cs.catalog();
    if (cs.has(QStringLiteral("Data Source")))
        return QFileInfo(cs.dataSource()).fileName();
    return {};
}

QString ConnectionSettings::ServerNameOf(const TMorvaniDB *db)
{
    if (!db || db->connectionString().isEmpty())
        return QStringLiteral("No Database Selected");
    const ConnectionString cs(db->connectionString());
    if (!cs.has(QStringLiteral("Data Source")))
        return QStringLiteral("No Database Selected");
    return cs.dataSource();
}

QString ConnectionSettings::hotelConnectionString(SettingsStore &settings, const ProgramContext &context)
{
    const QString pwd = settings.ConfigRead(QStringLiteral("HOTEL"), QStringLiteral("HOTEL SQL Numeric Pswd Encrypted"), QString());
    const QString login = settings.ConfigRead(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Login Name"), QStringLiteral("sa"));
    const QString database = settings.ConfigRead(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Database Adı"), QString());
    const QString server = settings.ConfigRead(QStringLiteral("Hotel"), QStringLiteral("HOTEL SQL Server Name"), QString());
    if (database.trimmed().isEmpty())
        return {};
    // a hotel database given as a ".db" file is an SQLite file of the program folder
    if (database.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        return QStringLiteral("Provider=SQLite;Data Source=") + ConnectionString::quoteValue(context.resolvePath(database));
    return QStringLiteral("Provider=PostgreSQL;User ID=") + ConnectionString::quoteValue(login) + passwordPart(pwd)
           + QStringLiteral("Initial Catalog=") + ConnectionString::quoteValue(database) + QStringLiteral(";Data Source=")
           + ConnectionString::quoteValue(server);
}

QStringList ConnectionSettings::listDatabases(bool serverMode, const QString &server, const QString &login,
                                              const QString &pwd, QString *error)
{
    QStringList out;
    if (!serverMode) {
        const QDir dir(m_context.subFolder(QStringLiteral("DB")));
        const QStringList files = dir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &f : files) {
            if (QFileInfo(f).completeBaseName().compare(setupDatabaseName, Qt::CaseInsensitive) != 0)
                out << f;
        }
        return out;
    }
    TMorvaniDB master(QStringLiteral("DBC"));
    master.connectionTimeout = 50;
    master.setConnectionString(serverConnectionString(server, login, pwd));
    try {
        QSqlQuery q = master.query();
        if (!master.exec(q, master.dialect().databaseListSql())) {
            if (error)
                *error = master.lastError().text();
            return out;
        }
        while (q.next())
            out << q.value(0).toString();
    } catch (const EException &e) {
        if (error)
            *error = e.message();
    }
    return out;
}

void ConnectionSettings::selectDatabase(bool serverMode, const QString &server, const QString &login,
                                        const QString &pwd, const QString &name)
{
    DatabaseIniWrite(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), serverMode ? QStringLiteral("1") : QStringLiteral("0"));
    sqlServerMode = serverMode;
    const QString sec = QStringLiteral("SQL Server Params");
    if (serverMode) {
        DatabaseIniWrite(sec, QStringLiteral("Server Name"), server);
        DatabaseIniWrite(sec, QStringLiteral("Login Name"), login);
        DatabaseIniWrite(sec, QStringLiteral("Database Name"), name);
        DatabaseIniWrite(sec, QStringLiteral("Pswd Encrypted"), PasswordDigits::EncodePassword(pwd));
    } else {
        QDir::setCurrent(m_context.programFolder());
        DatabaseIniWrite(m_context.programName, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/") + name);
    }
}

QString ConnectionSettings::silentReloginSql(const QString &userCode, const QString &storedPassword)
{
    return QStringLiteral("SELECT * FROM \"USER\" WHERE KODU=") + SqlDialect::quote(userCode)
           + QStringLiteral(" AND (SIFRESI=") + SqlDialect::quote(storedPassword) + QStringLiteral(" OR SIFRESI IS NULL)");
}

bool ConnectionSettings::isValidDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]+$"));
    return re.match(name).hasMatch() && name.size() <= 60;
}
