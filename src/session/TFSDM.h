#pragma once

#include "core/ConnectionSettings.h"
#include "core/CoreServices.h"
#include "core/Counters.h"
#include "core/DDSet.h"
#include "core/ErrorReporter.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/SchemaService.h"
#include "core/SettingsStore.h"
#include "core/SqlHelpers.h"
#include "core/StatementLog.h"
#include "core/UiSeam.h"

#include <QObject>
#include <memory>

// The central data module ("FSDM"): owns the connections, the session and the core services,
// and hands them out. The services live in their areas; the methods named here after the
// program's vocabulary are one-line delegations to them.
class TFSDM : public QObject
{
    Q_OBJECT
public:
    TFSDM(ProgramContext &context, UiSeam &ui, QObject *parent = nullptr);
    ~TFSDM() override;

    static TFSDM *instance();

    // Opens DB (its before-connect step reads the connection settings) and runs the steps of
    // creation in order. Throws EDatabaseError when the database cannot be opened, EException
    // when it is read-only or empty beyond repair, and EProgramEnd when the database selection
    // is cancelled.
    void create();
    // The company database just opened: a read-only one is refused with one message (the
    // program cannot work without writing); one without any table gets the base schema.
    void checkOpenedDatabase();
    static QString readOnlyText(bool turkish, const QString &database);

    // --- session (filled by the login)
    QString User;
    QString UserG;
    QString UserName;
    QString UserSifre;
    int UserMuhOnay = 0;
    QString UserID; // numeric id as text
    bool DeletingItems = false;

    // --- front desk values shared between windows
    QString SeciliUyeID;   // member chosen for the transaction entry (text, "" for none)
    QString GirisAnahtarNo; // locker key handed back by the check-in window ("" not confirmed)
    QString GirisAnahtarText; // the check-in window's current key text
    QString GirisMode;     // "GIRIS" once the check-in window has read a member

    // --- components
    TMorvaniDB DB;
    TMorvaniDB DBSetup;
    TDDSet tUser;
    TDDSet tSube;
    TDDSet tDoviz;
    TDDSet tDovizD;
    TDDSet tLangCode;
    TDDSet qCombo;
    TDDSet qDummy;

    ProgramContext &context() { return m_context; }
    UiSeam &ui() { return m_ui; }
    CoreServices &services() { return m_services; }
    ConnectionSettings &connection() { return m_connection; }
    SettingsStore &settings() { return *m_settings; }
    SqlHelpers &sql() { return *m_sql; }
    SchemaService &schema() { return *m_schema; }
    Counters &counters() { return *m_counters; }
    ErrorReporter &errors() { return *m_errors; }
    StatementLog &statementLog() { return *m_statementLog; }

    // --- connection settings
    void LoadConnectionSettings();
    void BuildConnectionString(TMorvaniDB &db, const QString &database) { m_connection.BuildConnectionString(db, database); }
    bool DatabaseExists(const QString &name) { return m_connection.DatabaseExists(name); }
    QString DatabaseNameOf(const TMorvaniDB &db) const { return ConnectionSettings::DatabaseNameOf(db); }
    QString ServerNameOf() const { return ConnectionSettings::ServerNameOf(&DB); }
    QString DatabaseIniRead(const QString &s, const QString &k, const QString &d) { return m_connection.DatabaseIniRead(s, k, d); }
    void DatabaseIniWrite(const QString &s, const QString &k, const QString &v) { m_connection.DatabaseIniWrite(s, k, v); }

    // --- settings
    QString ConfigRead(const QString &s, const QString &k, const QString &d) { return m_settings->ConfigRead(s, k, d); }
    void ConfigWrite(const QString &s, const QString &k, const QString &v) { m_settings->ConfigWrite(s, k, v); }
    QString TerminalConfigRead(const QString &s, const QString &k, const QString &d) { return m_settings->TerminalConfigRead(s, k, d); }
    void TerminalConfigWrite(const QString &s, const QString &k, const QString &v) { m_settings->TerminalConfigWrite(s, k, v); }
    void ConfigCacheClear() { m_settings->ConfigCacheClear(); }
    QString TnmRead(const QString &f, const QString &s, const QString &k, const QString &d) { return m_settings->TnmRead(f, s, k, d); }

    // --- SQL helpers
    bool ExecSQL(const QString &sql) { return m_sql->ExecSQL(sql); }
    int ExecRowCount(const QString &sql) { return m_sql->ExecRowCount(sql); }
    bool ExecQuiet(const QString &sql) { return m_sql->ExecQuiet(sql); }
    bool ExecSQL2(const QString &sql) { return m_sql->ExecSQL2(sql); }
    bool ExecSQL3(const QString &sql) { return m_sql->ExecSQL3(sql); }
    bool ExecSQL5(const QString &sql) { return m_sql->ExecSQL5(sql); }
    bool SQLExists(const QString &sql) { return m_sql->SQLExists(sql); }
    bool SQLExists2(const QString &sql) { return m_sql->SQLExists2(sql); }
    bool SQLExistsTarih(const QString &sql) { return m_sql->SQLExistsTarih(sql); }
    bool SQLExistsQuiet(const QString &sql) { return m_sql->SQLExistsQuiet(sql); }
    bool OpenSQL(TDDSet *ds, const QString &sql, TMorvaniDB *db = nullptr) { return m_sql->OpenSQL(ds, sql, db); }
    QString SQLLookup(const QString &sql) { return m_sql->SQLLookup(sql); }
    double SQLLookupFloat(const QString &sql) { return m_sql->SQLLookupFloat(sql); }
    QString SQLQuote(const QString &t) const { return SqlHelpers::SQLQuote(t); }
    QString SQLDate(const QDate &d) const { return m_sql->SQLDate(d); }
    QString SQLToday() const { return m_sql->SQLToday(); }
    QString SQLDateTime(const QDateTime &dt) const { return m_sql->SQLDateTime(dt); }
    QString SQLTime(const QString &format, const QTime &t) const { return m_sql->SQLTime(format, t); }
    void ErrorReport(const QString &text) { m_errors->ErrorReport(text); }
    bool AppLog(const QString &table, const QString &recNo, const QString &event, const QString &desc)
    {
        return m_statementLog->AppLog(DB, table, recNo, event, desc);
    }

    // --- counters
    qint64 NextNumber(const QString &name, TMorvaniDB *db = nullptr) { return m_counters->NextNumber(name, db); }

    // --- schema
    void CreateViewVersion(const QString &v, const QString &view, const QString &sql, bool drop, bool report)
    {
        m_schema->CreateViewVersion(v, view, sql, drop, report);
    }
    void RunOnce(const QString &n, const QString &label, const QString &sql) { m_schema->RunOnce(n, label, sql); }
    void CreateTableIfMissing(const QString &t, const QString &key, const QString &defs) { m_schema->CreateTableIfMissing(t, key, defs); }
    void AddColumnOnce(const QString &t, const QString &c, const QString &type) { m_schema->AddColumnOnce(t, c, type); }
    void AddMissingFields(TDDSet &ds) { m_schema->AddMissingFields(ds); }
    QStringList TableList(TMorvaniDB &db) { return m_schema->TableList(db); }
    bool DatabaseYarat(const QString &name = {}) { return m_schema->DatabaseYarat(name); }
    void EnsureSetupDatabase() { m_schema->EnsureSetupDatabase(DBSetup); }

    // --- small services of the module
    QString ProgramSubFolder(const QString &name) const { return m_context.subFolder(name); }
    QString ComputerName() const { return m_context.computerName; }
    bool TurkishSystem() const { return m_context.turkishSystem; }
    // Text into a panel of the status bar; panel 0 stays empty in a foreign-language session.
    void StatusMessage(const QString &text, int panel);
    void TimedHint(int x, int y, const QString &caption, int maxWidth, int seconds, const QString &text)
    {
        m_ui.hint(x, y, caption, maxWidth, seconds, text);
    }

    // The form-name expression of the rights queries (Turkish letters folded, upper case).
    static QString formNameExpression();

private:
    ProgramContext &m_context;
    UiSeam &m_ui;
    ConnectionSettings m_connection;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<ErrorReporter> m_errors;
    std::unique_ptr<SqlHelpers> m_sql;
    std::unique_ptr<Counters> m_counters;
    std::unique_ptr<StatementLog> m_statementLog;
    std::unique_ptr<SchemaService> m_schema;
    CoreServices m_services;
};
