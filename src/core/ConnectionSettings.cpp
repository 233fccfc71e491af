/*
 * Decides which database the program works with and builds the connection strings for it.
 * LoadConnectionSettings takes the command line first, otherwise reads Database.Ini one key at a
 * time through DatabaseIniRead. Missing keys of a sound file get their defaults written back. When
 * nothing usable is found it falls back to the openSelectionWindow callback and throws EProgramEnd
 * if that is absent or declines. A damaged settings file is reported once per distinct content,
 * copied aside and never written by reads. Server mode produces PostgreSQL strings and file mode
 * SQLite files resolved against the program folder. beforeConnectMain applies the result to the
 * main database, and selectDatabase stores a new choice.
 */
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
    // Without installed core services the text is returned untranslated.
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

namespace {

const QString DatabaseSection = QStringLiteral("Database");
const QString ModeKey = QStringLiteral("SQL Server 2000");

// Why a loaded (or unloadable) settings file cannot be taken as it stands; empty when it can.
QString damageOf(const IniFile &ini, bool loaded, bool turkish)
{
    // Picks the Turkish or English literal by the system language; both are UTF-8.
    auto t = [turkish](const char *tr, const char *en) { return QString::fromUtf8(turkish ? tr : en); };
    // The checks run in this order: unopenable file, then parse problem, then keys. For example, a
    // mode value of "2" or "yes" yields the "not valid" reason.
    if (!loaded)
        return t("dosya açılamıyor", "the file cannot be opened");
    switch (ini.problem()) {
    case IniFile::Problem::NotText:
        return t("dosyada metin olmayan baytlar var", "the file holds bytes that are no text");
    case IniFile::Problem::BadLine:
        return (turkish ? QStringLiteral("%1. satır bir ayar satırı değil")
                        : QStringLiteral("line %1 is not a setting"))
            .arg(ini.problemLine());
    case IniFile::Problem::None:
        break;
    }
    // A file with no keys is not damage; settingsFileState calls it Empty and later reads fill it
    // with defaults.
    if (ini.keyCount() == 0)
        return {};
    // Once the file has any key, the mode key must be present and be exactly "0" or "1".
    if (!ini.hasKey(DatabaseSection, ModeKey))
        return t("veritabanı türü (Database / SQL Server 2000) yok",
                 "the database kind (Database / SQL Server 2000) is missing");
    const QString mode = ini.value(DatabaseSection, ModeKey);
    if (mode != QLatin1String("0") && mode != QLatin1String("1"))
        return (turkish ? QStringLiteral("veritabanı türü (Database / SQL Server 2000) geçersiz: %1")
                        : QStringLiteral("the database kind (Database / SQL Server 2000) is not valid: %1"))
            .arg(mode);
    return {};
}

} // namespace

QString ConnectionSettings::text(const char *turkish, const char *english) const
{
    return QString::fromUtf8(m_context.turkishSystem ? turkish : english);
}

ConnectionSettings::FileState ConnectionSettings::settingsFileState(QString *reason) const
{
    const QFileInfo info(iniPath());
    // For a missing file the reason is not touched.
    if (!info.exists())
        return FileState::Missing;
    IniFile ini(iniPath());
    // A directory at the path counts as unloadable, so it is reported as a file that cannot be
    // opened.
    const bool loaded = !info.isDir() && ini.load();
    const QString why = damageOf(ini, loaded, m_context.turkishSystem);
    if (reason)
        *reason = why;
    if (!why.isEmpty())
        return FileState::Damaged;
    return ini.keyCount() == 0 ? FileState::Empty : FileState::Readable;
}

// Returns the path of a kept copy, or an empty string when the original cannot be read or a copy
// cannot be written. Copies are named like Database-bozuk-<yyyyMMdd-HHmmss>.Ini.
QString ConnectionSettings::keepDamagedCopy()
{
    QFile original(iniPath());
    if (!original.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = original.readAll();
    original.close();
    const QFileInfo info(iniPath());
    const QDir folder = info.absoluteDir();
    const QString base = info.completeBaseName() + QStringLiteral("-bozuk-");
    const QString suffix = QLatin1Char('.') + info.suffix();
    // the same damage found at every start is kept once
    for (const QString &name : folder.entryList({base + QLatin1Char('*') + suffix}, QDir::Files, QDir::Name)) {
        QFile kept(folder.filePath(name));
        if (kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes)
            return kept.fileName();
    }
    QString path = folder.filePath(base + m_context.now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + suffix);
    // On a name clash, -2 to -99 is appended. If all are taken, the NewOnly open below fails and
    // the result is empty.
    for (int n = 2; QFileInfo::exists(path) && n < 100; ++n)
        path = folder.filePath(base + m_context.now().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                               + QLatin1Char('-') + QString::number(n) + suffix);
    QFile copy(path);
    // it may hold the database password: as private as the file itself
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || copy.write(bytes) != bytes.size() || !copy.flush()) {
        copy.close();
        QFile::remove(path);
        return {};
    }
    return path;
}

// Empty section or key names are replaced by "XXX". The "xyz123" marker tells an absent key from a
// present empty value: a present empty value is returned as empty, not as the default.
QString ConnectionSettings::DatabaseIniRead(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    IniFile ini(iniPath());
    const bool loaded = !QFileInfo(iniPath()).isDir() && ini.load();
    if (!loaded)
        return defaultValue;
    const QString v = ini.value(s, k, QStringLiteral("xyz123"));
    if (v != QLatin1String("xyz123"))
        return v;
    // a file that cannot be taken as it stands is never written by a read
    if (!damageOf(ini, loaded, m_context.turkishSystem).isEmpty())
        return defaultValue;
    // A missing key in a sound file is stored with its default, with owner-only permissions, so
    // the next read finds it.
    ini.setValue(s, k, defaultValue);
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.save();
    return defaultValue;
}

void ConnectionSettings::DatabaseIniWrite(const QString &section, const QString &key, const QString &value)
{
    // A damaged file is overwritten only after a copy was kept. The load result is not checked
    // before writing.
    if (settingsFileState() == FileState::Damaged && keepDamagedCopy().isEmpty())
        return; // without a copy the file is left as it is
    IniFile ini(iniPath());
    ini.load();
    ini.setValue(section.isEmpty() ? QStringLiteral("XXX") : section, key.isEmpty() ? QStringLiteral("XXX") : key, value);
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.save();
}

// "Numeric Pswd Encrypted" is taken as the password itself. When only it is present and writing is
// allowed, it is encoded into "Pswd Encrypted" and read back, so the decoded value comes from the
// file. With mayWrite false, nothing is written.
void ConnectionSettings::readStoredPassword(bool mayWrite)
{
    const QString sec = QStringLiteral("SQL Server Params");
    QString encoded = DatabaseIniRead(sec, QStringLiteral("Pswd Encrypted"), QString());
    const QString plain = DatabaseIniRead(sec, QStringLiteral("Numeric Pswd Encrypted"), QString());
    if (encoded.isEmpty() && !plain.isEmpty()) {
        if (!mayWrite) {
            password = plain;
            return;
        }
        DatabaseIniWrite(sec, QStringLiteral("Pswd Encrypted"), PasswordDigits::EncodePassword(plain));
        encoded = DatabaseIniRead(sec, QStringLiteral("Pswd Encrypted"), QString());
    }
    password = PasswordDigits::DecodePassword(encoded);
}

void ConnectionSettings::damagedFileFound(const QString &reason)
{
    QFile file(iniPath());
    // "?" stands for an unreadable file, so repeated failures to open are reported only once.
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    file.close();
    // The warning appears once per distinct file content; the fields below are filled every time.
    if (content != m_reportedDamage) {
        m_reportedDamage = content;
        const QString copy = keepDamagedCopy();
        QString message = text("Veritabanı ayar dosyası okunamadı (", "The database settings file cannot be read (")
                          + iniPath() + QStringLiteral("): ") + reason + QStringLiteral(".\n");
        if (!copy.isEmpty())
            message += text("Dosya olduğu gibi bırakıldı; bir kopyası saklandı: ",
                            "The file was left as it is; a copy was kept: ")
                       + copy + QStringLiteral("\n");
        else
            message += text("Dosya olduğu gibi bırakıldı.\n", "The file was left as it is.\n");
        message += text("Lütfen çalışılacak veritabanını seçiniz.", "Please choose the database to work with.");
        m_ui.message(UiSeam::Kind::Warning, message);
    }
    // what can be read of it fills the selection window; nothing is guessed from the rest
    const QString sec = QStringLiteral("SQL Server Params");
    IniFile ini(iniPath());
    ini.load();
    serverName = DatabaseIniRead(sec, QStringLiteral("Server Name"), QString());
    const QString mode = ini.value(DatabaseSection, ModeKey);
    // "1" means server and "0" means file. Any other or missing value means server only when a
    // server name was read; for example, no mode with Server Name "SRV" gives server mode.
    sqlServerMode = mode == QLatin1String("1") || (mode != QLatin1String("0") && !serverName.isEmpty());
    loginName = DatabaseIniRead(sec, QStringLiteral("Login Name"), QStringLiteral("SA"));
    readStoredPassword(false);
    // These reads return defaults without writing, because DatabaseIniRead skips writing for a
    // damaged file.
    databaseName = sqlServerMode ? DatabaseIniRead(sec, QStringLiteral("Database Name"), QString())
                                 : DatabaseIniRead(m_context.programName, QStringLiteral("Veri Tabanı Dosyası"),
                                                   QString::fromLatin1(DefaultFile));
    // A missing callback, or a selection window that returns false, ends the program.
    if (!openSelectionWindow || !openSelectionWindow())
        throw EProgramEnd();
}

void ConnectionSettings::LoadConnectionSettings()
{
    if (!commandLine.isEmpty()) {
        const QString first = commandLine.at(0);
        // The match ignores case. "app.db" is tried as given and then as "DB/app.db". If neither
        // exists, only an information message is shown and databaseName keeps its previous value.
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
            // The arguments are database, server, login and password in that order. value() gives
            // an empty string for any that are missing.
            sqlServerMode = true;
            databaseName = first;
            serverName = commandLine.value(1);
            loginName = commandLine.value(2);
            password = commandLine.value(3);
        }
        return;
    }
    QString damage;
    // damagedFileFound either fills the fields through the selection window or throws, so the
    // sound-file path below is skipped.
    if (settingsFileState(&damage) == FileState::Damaged) {
        damagedFileFound(damage);
        return;
    }
    const QString sec = QStringLiteral("SQL Server Params");
    // A missing mode key is written as "0", so an empty file starts in file mode.
    sqlServerMode = DatabaseIniRead(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"))
                    == QLatin1String("1");
    serverName = DatabaseIniRead(sec, QStringLiteral("Server Name"), QString());
    // The own instance is matched as a case-insensitive substring of the server name.
    const bool ownInstance = !m_context.ownInstanceName.isEmpty()
                             && serverName.toUpper().contains(m_context.ownInstanceName.toUpper());
    if (!ownInstance)
        readStoredPassword(true);
    else {
        // the own instance's password as it stands; its default is not written back
        IniFile ini(iniPath());
        ini.load();
        // Read directly, so neither a default nor an encoded copy is written, and the value is
        // used without decoding.
        password = ini.value(sec, QStringLiteral("Numeric Pswd Encrypted"));
    }
    loginName = DatabaseIniRead(sec, QStringLiteral("Login Name"), QStringLiteral("SA"));
    DatabaseIniRead(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"), QStringLiteral("1"));
    if (sqlServerMode) {
        databaseName = DatabaseIniRead(sec, QStringLiteral("Database Name"), QString());
        // A server without a database name gets the demo database, but its name is recorded only
        // when the callback reports success. A failed creation leaves the name empty.
        if (databaseName.isEmpty() && !serverName.isEmpty()) {
            if (createServerDatabase && createServerDatabase(QString::fromLatin1(DemoDatabase)))
                DatabaseIniWrite(sec, QStringLiteral("Database Name"), QString::fromLatin1(DemoDatabase));
            databaseName = DatabaseIniRead(sec, QStringLiteral("Database Name"), QString());
        }
        // Without a server name, only the selection window can supply a database.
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
    // Only a missing default file is created automatically; any other missing file goes to the
    // selection window.
    if (databaseName.compare(QString::fromLatin1(DefaultFile), Qt::CaseInsensitive) == 0 && createDatabaseFile
        && createDatabaseFile(path))
        return;
    if (!openSelectionWindow || !openSelectionWindow())
        throw EProgramEnd();
}

QString ConnectionSettings::passwordPart(const QString &password)
{
    // Both forms end with ';' so callers append the next key directly. For example, password x
    // gives ";Password=<quoted x>;Persist Security Info=True;".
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
    // The connection is closed before its string changes. The current folder is set because
    // relative paths resolve against it.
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
    // Settings are still loaded first, with their windows and possible EProgramEnd, even when an
    // override replaces the built string.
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
        // For example, "Otel" becomes "DB/Otel.db", while "sub/x.db" is kept with its folder.
        QString file = name;
        if (!file.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            file += QStringLiteral(".db");
        if (!file.contains(QLatin1Char('/')))
            file = QStringLiteral("DB/") + file;
        return QFileInfo::exists(m_context.resolvePath(file));
    }
    // The check uses the server and login currently held, whether they came from the file or the
    // command line.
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
        // Exactly one row counts as existing. A failed query or an exception gives false.
        return rows == 1;
    } catch (const EException &) {
        return false;
    }
}

QString ConnectionSettings::DatabaseNameOf(const TMorvaniDB &db)
{
    const ConnectionString cs(db.connectionString());
    // The catalog is preferred. Otherwise, for example, "Data Source=/p/DB/a.db" yields "a.db".
    if (!cs.catalog().isEmpty())
        return cs.catalog();
    if (cs.has(QStringLiteral("Data Source")))
        return QFileInfo(cs.dataSource()).fileName();
    return {};
}

QString ConnectionSettings::ServerNameOf(const TMorvaniDB *db)
{
    // A null database, an empty string or no data source all give the same text.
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
    // A blank or whitespace-only database name gives an empty string, and no connection string is
    // built.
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
            // The setup database is hidden; its base name is compared without regard to case.
            if (QFileInfo(f).completeBaseName().compare(setupDatabaseName, Qt::CaseInsensitive) != 0)
                out << f;
        }
        return out;
    }
    TMorvaniDB master(QStringLiteral("DBC"));
    master.connectionTimeout = 50;
    master.setConnectionString(serverConnectionString(server, login, pwd));
    // Rows read before an exception are still returned along with the error text.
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
    // The mode is written first and also set in memory. The other fields are only written to the
    // file, each by its own load and save.
    DatabaseIniWrite(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), serverMode ? QStringLiteral("1") : QStringLiteral("0"));
    sqlServerMode = serverMode;
    const QString sec = QStringLiteral("SQL Server Params");
    if (serverMode) {
        DatabaseIniWrite(sec, QStringLiteral("Server Name"), server);
        DatabaseIniWrite(sec, QStringLiteral("Login Name"), login);
        DatabaseIniWrite(sec, QStringLiteral("Database Name"), name);
        // The password is stored encoded, the form readStoredPassword decodes.
        DatabaseIniWrite(sec, QStringLiteral("Pswd Encrypted"), PasswordDigits::EncodePassword(pwd));
    } else {
        QDir::setCurrent(m_context.programFolder());
        // The file name is stored with its "DB/" prefix under the program's own section.
        DatabaseIniWrite(m_context.programName, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/") + name);
    }
}

QString ConnectionSettings::silentReloginSql(const QString &userCode, const QString &storedPassword)
{
    // Both values go through SqlDialect::quote. A row matches when the stored password equals the
    // given one or is NULL.
    return QStringLiteral("SELECT * FROM \"USER\" WHERE KODU=") + SqlDialect::quote(userCode)
           + QStringLiteral(" AND (SIFRESI=") + SqlDialect::quote(storedPassword) + QStringLiteral(" OR SIFRESI IS NULL)");
}

bool ConnectionSettings::isValidDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]+$"));
    // The name needs 1 to 60 ASCII letters or digits. For example, "Otel24" passes, while "otel_2"
    // and an empty name fail.
    return re.match(name).hasMatch() && name.size() <= 60;
}
