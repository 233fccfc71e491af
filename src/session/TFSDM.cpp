/*
 * Builds and owns the central data module: two database connections, the shared data sets, the
 * core services and the session values that start-up fills in. The constructor creates the
 * services in dependency order and publishes them through CoreServices and a static instance
 * pointer. It also wires the hooks between the connection settings and the schema service.
 * create() must run after construction: it opens DB, checks it, and runs the numbered start-up
 * steps in a fixed order. Several later steps read values that earlier steps stored in the
 * ProgramContext.
 */
#include "TFSDM.h"

#include "StartupSettings.h"

// Set by the constructor and cleared by the destructor only while it still points at that object,
// so a newer module is not unregistered by an older one.
static TFSDM *g_instance = nullptr;

TFSDM::TFSDM(ProgramContext &context, UiSeam &ui, QObject *parent)
    : QObject(parent)
    , DB(QStringLiteral("DB"))
    , DBSetup(QStringLiteral("DBSetup"))
    , tUser(nullptr, QStringLiteral("tUser"))
    , tSube(nullptr, QStringLiteral("tSube"))
    , tDoviz(nullptr, QStringLiteral("tDoviz"))
    , tDovizD(nullptr, QStringLiteral("tDovizD"))
    , tLangCode(nullptr, QStringLiteral("tLangCode"))
    , qCombo(nullptr, QStringLiteral("qCombo"))
    , qDummy(nullptr, QStringLiteral("qDummy"))
    , m_context(context)
    , m_ui(ui)
    , m_connection(context, ui)
{
    setObjectName(QStringLiteral("FSDM"));
    DB.connectionTimeout = 45;
    DB.setCommandTimeout(90);
    DBSetup.connectionTimeout = 45;
    // Order matters: each service takes references to the ones made before it. ErrorReporter needs
    // the settings, SqlHelpers needs settings and errors, and SchemaService needs settings, sql
    // and the connection settings.
    m_settings = std::make_unique<SettingsStore>(m_context, DB, m_ui);
    m_errors = std::make_unique<ErrorReporter>(m_context, *m_settings, m_ui);
    m_sql = std::make_unique<SqlHelpers>(m_context, DB, *m_settings, *m_errors, m_ui);
    m_counters = std::make_unique<Counters>(m_context, DB, m_ui, *m_errors);
    m_statementLog = std::make_unique<StatementLog>(m_context, m_ui);
    m_schema = std::make_unique<SchemaService>(m_context, *m_settings, *m_sql, m_ui, DB, m_connection);
    // Both connections are attached, so statements on the setup database are logged as well as
    // those on the company database.
    m_statementLog->attach(DB);
    m_statementLog->attach(DBSetup);

    m_services.context = &m_context;
    m_services.ui = &m_ui;
    m_services.db = &DB;
    m_services.dbSetup = &DBSetup;
    m_services.settings = m_settings.get();
    m_services.errors = m_errors.get();
    m_services.sql = m_sql.get();
    m_services.counters = m_counters.get();
    m_services.statementLog = m_statementLog.get();
    m_services.schema = m_schema.get();
    // Only after every pointer above is filled is the bundle published, so no service reads a null
    // field through CoreServices.
    CoreServices::install(&m_services);
    g_instance = this;

    // Runs each time DB opens, so the connection settings are applied just before connecting,
    // including the open in create().
    DB.beforeConnect = [this](TMorvaniDB &db) { m_connection.beforeConnectMain(db); };
    // The connection settings are constructed before the schema service exists, so their
    // create-database callbacks are bound here and reach it through this.
    m_connection.createDatabaseFile = [this](const QString &path) { return m_schema->createDatabaseFile(path); };
    m_connection.createServerDatabase = [this](const QString &name) { return m_schema->DatabaseYarat(name); };

    // Every data set but tLangCode works on the company database; tLangCode is bound to DBSetup
    // further down.
    for (TDDSet *ds : {&tUser, &tSube, &tDoviz, &tDovizD, &qCombo, &qDummy})
        ds->setConnection(&DB);
    tUser.eTableName = QStringLiteral("USER");
    // a new user starts at level 7; start-up adds the rights check before a delete
    tUser.OnNewRecord = [](TDDSet &ds) { ds.setValue(QStringLiteral("YETKISI"), 7); };
    tSube.eTableName = QStringLiteral("SUBELER");
    tDoviz.eTableName = QStringLiteral("DOVIZ");
    tDovizD.eTableName = QStringLiteral("DOVIZISL");
    // The detail set of currency movements is filtered by the KODU parameter with tDoviz as its
    // master, so it follows the currency row selected there.
    tDovizD.eFilter = QStringLiteral("KODU = :KODU");
    tDovizD.setMaster(&tDoviz);
    tLangCode.setConnection(&DBSetup);
    tLangCode.eTableName = QStringLiteral("LANGCODE");
}

TFSDM::~TFSDM()
{
    // Both connections close before the services are unregistered.
    DB.close();
    DBSetup.close();
    if (CoreServices::current() == &m_services)
        CoreServices::install(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
}

TFSDM *TFSDM::instance()
{
    return g_instance;
}

void TFSDM::LoadConnectionSettings()
{
    // Closing first keeps DB from staying open under connection settings that the reload may
    // replace.
    DB.close();
    m_connection.LoadConnectionSettings();
}

QString TFSDM::formNameExpression()
{
    return QStringLiteral(" REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE("
                          "UPPER(FORM),'Ç','C'),'İ','I'),'Ş','S'),'Ğ','G'),'Ü','U'),'ç','c'),'ı','i'),'İ','I'),'ş','s'),"
                          "'ğ','g'),'ü','u') ");
}

void TFSDM::StatusMessage(const QString &text, int panel)
{
    // Passing an empty string clears panel 0 rather than leaving stale text in it.
    m_ui.status(panel == 0 && m_context.foreignLanguage ? QString() : text, panel);
}

QString TFSDM::readOnlyText(bool turkish, const QString &database)
{
    return turkish ? QStringLiteral("Veritabanı salt okunur açıldı; program bu veritabanına kayıt yazamaz ve "
                                    "bu haliyle çalışamaz. Veritabanı dosyasının ya da sunucudaki veritabanının "
                                    "yazma iznini kontrol ediniz: ")
                         + database
                   : QStringLiteral("The database opened read-only; the program cannot write to it and cannot "
                                    "work this way. Check the write permission of the database file or of the "
                                    "server database: ")
                         + database;
}

void TFSDM::checkOpenedDatabase()
{
    // Checked before ensureBaseSchema, which would have to write to an empty database.
    if (DB.isReadOnly())
        throw EException(readOnlyText(m_context.turkishSystem, DatabaseNameOf(DB)));
    m_schema->ensureBaseSchema(DB);
}

void TFSDM::create()
{
    // while the module loads: DB opens, its before-connect step reading the settings
    DB.open();
    // before anything is written: a read-only database is said once, an empty one is set up
    checkOpenedDatabase();

    // 1. session values
    m_context.ownInstanceName = QStringLiteral("ZOMARSQL");
    // The report folder names are stored before makeFolders runs in step 10.
    m_context.reportFolderRpr = QStringLiteral("RPR");
    m_context.reportFolderFr3 = QStringLiteral("FR3");
    m_context.reportFolderFrf = QStringLiteral("FRF");
    // The list record limit starts at 1000 here; readSessionSettings in step 11 may set it again.
    m_context.listRecordLimit = 1000;
    m_context.sessionLevel = 0;
    // 2. the connection settings again (closes DB; the next statement reopens it)
    LoadConnectionSettings();
    // Copied only after the reload, so the mode reflects the settings now in force.
    m_context.sqlServerMode = m_connection.sqlServerMode;
    // 3. the log view
    m_schema->CreateViewVersion(QStringLiteral("2"), QStringLiteral("LOGLISTESI"),
                                QStringLiteral(" SELECT LOGID,TARIH,SAAT,\"USER\" AS KULLANICI,ISLEM,\"TABLE\" AS TABLOADI,"
                                               "ICERIK1,KAYITNO,DEGISIKLIK FROM LOG "),
                                true, false);
    // 4. form-name expression (the same on both engines)
    m_context.formNameExpression = formNameExpression();
    // 5. workstation
    if (m_context.computerName.isEmpty())
        m_context.readWorkstation();
    // 6.-7. view settings and the user menu file
    StartupSettings::readViewSettings(m_context, *m_settings);
    // 8. currency
    StartupSettings::readCurrency(m_context, *m_settings, DB);
    // 9. language
    if (m_context.sessionLanguage.isEmpty())
        m_context.sessionLanguage = QStringLiteral("tr");
    // The compare ignores case, so "TR" counts as Turkish. Because an empty language defaults to
    // "tr" above, a session with no language set is never foreign.
    m_context.foreignLanguage = m_context.sessionLanguage.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;
    // 10. folders
    StartupSettings::makeFolders(m_context);
    // 11.-13. report title, rights, cache, list limit and switches
    StartupSettings::readSessionSettings(m_context, *m_settings, m_connection);
    // 14.-16. tables the program makes itself, the setup database
    m_schema->StartupSteps();
    // 17. slow-statement log, grid text
    StartupSettings::readLogSettings(m_context, *m_settings);
}
