#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class ProgramContext;
class UiSeam;
class TMorvaniDB;
class SettingsStore;

// Where the company database is: the connection settings file "Database.Ini" beside the
// program, or the command line. Keeps the loaded values in memory, builds connection strings
// in the old text form and answers the questions the database selection window asks.
class ConnectionSettings
{
public:
    ConnectionSettings(ProgramContext &context, UiSeam &ui);

    static constexpr const char *DefaultFile = "DB/MORVANI.db";
    static constexpr const char *DemoDatabase = "ZOMARDEMO";
    static constexpr const char *SetupDatabase = "ZERAZAZORA";

    // in memory after LoadConnectionSettings
    bool sqlServerMode = false;
    QString serverName;
    QString loginName;
    QString password;
    QString databaseName;       // server: database; file: path relative to the program folder
    QString connectionOverride; // the company choice at login

    // Positional command-line parameters (program options removed).
    QStringList commandLine;

    // The shared setup database: a database of the server, or "DB/<name>.db" in file mode.
    QString setupDatabaseName = QString::fromLatin1(SetupDatabase);

    QString iniPath() const;
    // A missing key is written with its default, except into a damaged file (see below),
    // which is never written by a read.
    QString DatabaseIniRead(const QString &section, const QString &key, const QString &defaultValue);
    // Into a damaged file only after a copy of it was kept beside it (else nothing is written).
    void DatabaseIniWrite(const QString &section, const QString &key, const QString &value);

    // The settings file as found. Empty: no key at all (a first start). Damaged: it exists but
    // cannot be read, holds bytes that are no text or lines that are no settings, or has keys
    // but no valid database kind ("Database"/"SQL Server 2000" of "0" or "1"): whatever the
    // program would make of it, it would not be what the desk was set up for.
    enum class FileState { Missing, Empty, Readable, Damaged };
    FileState settingsFileState(QString *reason = nullptr) const;
    // Keeps a copy of the settings file beside it ("Database-bozuk-<date>-<time>.Ini"), or
    // finds one kept earlier with the same content; its path, empty when none could be made.
    QString keepDamagedCopy();

    // Fills the values above from the command line or the settings file. Server mode without a
    // database creates and selects the demo database; a missing configuration opens the
    // selection window (cancel throws EProgramEnd). The default file is created when missing.
    void LoadConnectionSettings();

    static QString passwordPart(const QString &password);
    QString BuildConnectionString(const QString &database) const;
    void BuildConnectionString(TMorvaniDB &db, const QString &database) const;
    // The server-level connection ("postgres") of a server with the given login.
    static QString serverConnectionString(const QString &server, const QString &login,
                                          const QString &password);
    QString fileConnectionString(const QString &relativePath) const;
    // Absolute path of the company database file (file mode).
    QString databaseFilePath() const;

    // Before-connect of the main connection: reload, then the override or a built string.
    void beforeConnectMain(TMorvaniDB &db);

    bool DatabaseExists(const QString &name);
    static QString DatabaseNameOf(const TMorvaniDB &db);
    static QString ServerNameOf(const TMorvaniDB *db);

    // The hotel front-office connection from the "HOTEL" settings; empty when no hotel database.
    static QString hotelConnectionString(SettingsStore &settings, const ProgramContext &context);

    // --- what the database selection window's buttons call
    // Databases of a server (server mode) or the ".db" files of "DB/" (file mode).
    QStringList listDatabases(bool serverMode, const QString &server, const QString &login,
                              const QString &password, QString *error);
    // Makes the choice the default for every user: writes the settings file and the mode.
    void selectDatabase(bool serverMode, const QString &server, const QString &login,
                        const QString &password, const QString &name);
    // The query that logs the current user in again after a switch.
    static QString silentReloginSql(const QString &userCode, const QString &storedPassword);
    // Only letters and digits make a database name (names reach SQL as identifiers).
    static bool isValidDatabaseName(const QString &name);

    // seams wired by the central data module
    std::function<bool()> openSelectionWindow;                      // false: cancelled
    std::function<bool(const QString &)> createServerDatabase;      // demo database
    std::function<bool(const QString &)> createDatabaseFile;        // absolute path

private:
    void readStoredPassword(bool mayWrite);
    // Damaged file at start: a copy kept, the desk told once, the selection window opened
    // (what can be read of the file fills it; nothing is written).
    void damagedFileFound(const QString &reason);
    QString text(const char *turkish, const char *english) const;

    ProgramContext &m_context;
    UiSeam &m_ui;
    QByteArray m_reportedDamage; // content of the damaged file the desk was told of
};
