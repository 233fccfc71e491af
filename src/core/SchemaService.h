#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class ProgramContext;
class SettingsStore;
class SqlHelpers;
class UiSeam;
class TMorvaniDB;
class TDDSet;
class ConnectionSettings;

// The schema of a company database: created from the shipped base script, then kept up to
// date in small idempotent steps (tables and columns added when missing, statements run once,
// views recreated when their version rises), each remembered by a "1" in the settings table.
class SchemaService
{
public:
    SchemaService(ProgramContext &context, SettingsStore &settings, SqlHelpers &sql, UiSeam &ui,
                  TMorvaniDB &db, ConnectionSettings &connection);

    void CreateViewVersion(const QString &version, const QString &view, const QString &selectText,
                           bool dropFirst, bool reportErrors);
    void RunOnce(const QString &number, const QString &label, const QString &statement);
    // Column definitions use the script tokens (@IDENTITY@...) and portable types.
    void CreateTableIfMissing(const QString &table, const QString &keyColumn, const QString &columnDefs);
    // The type may be written the old server way ("NVARCHAR(20)", "INT"); the dialect maps it.
    void AddColumnOnce(const QString &table, const QString &column, const QString &type);
    // Adds the columns a data set's declared fields expect; a failing addition throws.
    void AddMissingFields(TDDSet &ds);

    struct ScriptResult
    {
        int batches = 0;
        QStringList errors;
        bool ok() const { return errors.isEmpty(); }
    };
    // Batches end at lines beginning with "GO"; lines after the last one are not run.
    static QStringList splitBatches(const QString &text);
    ScriptResult RunScriptFile(const QString &path, TMorvaniDB *db, bool showErrors,
                               const QHash<QString, QString> &replacements = {});
    ScriptResult runScriptText(const QString &text, TMorvaniDB &db, bool showErrors,
                               const QHash<QString, QString> &replacements = {});

    QStringList TableList(TMorvaniDB &db);

    // A new company database from the base script (server database or file of "DB/").
    bool DatabaseYarat(const QString &name = {});
    // Creates a database file at an absolute path with the base schema.
    bool createDatabaseFile(const QString &path);
    // The base schema and compatibility functions on an empty database.
    ScriptResult createBaseSchema(TMorvaniDB &db, const QString &databaseName);
    // A database without any table (an empty file, a new server database) gets the base
    // schema, all of it or nothing; true when it was made. Throws EException with one message
    // when it cannot be made.
    bool ensureBaseSchema(TMorvaniDB &db);
    // The shared setup database with languages, translations and companies.
    void EnsureSetupDatabase(TMorvaniDB &setupDb);
    // Steps of start-up: ERISIM, OTEL and their columns, USER.USERID, the framework tables.
    void StartupSteps();

    // Copies a company into a newly created database (tables present in both, identity
    // columns left out). The questions go through the dialog seam.
    bool VersionUpgrade();
    // Copies rows of every table both connections have; returns false when stopped.
    bool copyDatabase(TMorvaniDB &source, TMorvaniDB &destination);

    // Resource path of a shipped file ("db/dbscript.sql").
    static QString shippedFile(const QString &name);

private:
    bool technicalErrors();
    bool runStep(const QString &sql, bool report);

    ProgramContext &m_context;
    SettingsStore &m_settings;
    SqlHelpers &m_sql;
    UiSeam &m_ui;
    TMorvaniDB &m_db;
    ConnectionSettings &m_connection;
};
