/*
 * Keeps the company and setup databases' schema current and creates new databases. One-time steps
 * are guarded by marker keys in the configuration store: a value other than "0" means the step has
 * already run. Creation statements carry dialect tokens expanded by applyTokens. SQL scripts are
 * split into GO batches after text replacements and sent one batch at a time. Data is copied table
 * by table for a version upgrade. Steps that change tables call invalidateCatalog afterwards, so
 * cached column lists are read again.
 */
#include "SchemaService.h"

#include "ConnectionSettings.h"
#include "ConnectionString.h"
#include "CoreServices.h"
#include "DDSet.h"
#include "MorvaniDB.h"
#include "ProgramContext.h"
#include "SettingsStore.h"
#include "SqlHelpers.h"
#include "UiSeam.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

// Registers the compiled-in "resources" file so that ":/db/..." paths resolve. The constructor
// calls it before any shipped script is opened.
static void initShippedResources()
{
    Q_INIT_RESOURCE(resources);
}

SchemaService::SchemaService(ProgramContext &context, SettingsStore &settings, SqlHelpers &sql, UiSeam &ui,
                             TMorvaniDB &db, ConnectionSettings &connection)
    : m_context(context)
    , m_settings(settings)
    , m_sql(sql)
    , m_ui(ui)
    , m_db(db)
    , m_connection(connection)
{
    initShippedResources();
}

// Turns a name into a path in the Qt resource system; for example "db/dbscript.sql" becomes
// ":/db/dbscript.sql".
QString SchemaService::shippedFile(const QString &name)
{
    return QStringLiteral(":/") + name;
}

// Reads a per-terminal switch that defaults to "0"; only the value "1" turns technical error
// messages on.
bool SchemaService::technicalErrors()
{
    return m_settings.TerminalConfigRead(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"),
                                         QStringLiteral("0"))
           == QLatin1String("1");
}

bool SchemaService::runStep(const QString &sql, bool report)
{
    // A step goes through ExecSQL when the caller asks for errors to be reported or the terminal
    // switch is on, and through ExecQuiet otherwise. The catalog is invalidated whatever the
    // result.
    const bool ok = (report || technicalErrors()) ? m_sql.ExecSQL(sql) : m_sql.ExecQuiet(sql);
    m_db.invalidateCatalog();
    return ok;
}

void SchemaService::CreateViewVersion(const QString &version, const QString &view, const QString &selectText,
                                      bool dropFirst, bool reportErrors)
{
    // The marker joins view, version and a suffix; for example view V_ODA with version 3 gives
    // "V_ODA 3 Olusturuldu".
    const QString marker = view + QLatin1Char(' ') + version + QStringLiteral(" Olusturuldu");
    if (m_settings.ConfigRead(QStringLiteral("Guncelleme"), marker, QStringLiteral("0")) != QLatin1String("0"))
        return;
    // The view text is followed by a comment naming the version, the session user and the creation
    // time.
    const QString text = selectText + QStringLiteral("\n\n/* Ver No:") + version + QStringLiteral("  Created by ")
                         + m_context.userCode + QStringLiteral(" at ")
                         + m_context.now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" */");
    if (dropFirst)
        m_sql.ExecQuiet(QStringLiteral(" DROP VIEW IF EXISTS ") + view);
    runStep(QStringLiteral(" CREATE VIEW ") + view + QStringLiteral(" AS \n") + text, reportErrors);
    // The marker is written whatever runStep returned, so a creation that failed is not tried
    // again at the next start.
    m_settings.ConfigWrite(QStringLiteral("Guncelleme"), marker, QStringLiteral("1"));
}

void SchemaService::RunOnce(const QString &number, const QString &label, const QString &statement)
{
    // For example label "FIX" with number "2" gives the marker "FIX 2.Kez Yapildi". The statement
    // runs quietly and the marker is written even when it fails.
    const QString marker = label + QLatin1Char(' ') + number + QStringLiteral(".Kez Yapildi");
    if (m_settings.ConfigRead(QStringLiteral("Guncelleme"), marker, QStringLiteral("0")) != QLatin1String("0"))
        return;
    runStep(statement, false);
    m_settings.ConfigWrite(QStringLiteral("Guncelleme"), marker, QStringLiteral("1"));
}

void SchemaService::CreateTableIfMissing(const QString &table, const QString &keyColumn, const QString &columnDefs)
{
    QString defs = columnDefs.trimmed();
    // A definition using the @IDENTITY@ token gets no PRIMARY KEY clause from here. Otherwise
    // keyColumn becomes the key; for example OTEL gets ", PRIMARY KEY (OTEL)". An empty keyColumn
    // adds no key.
    if (!defs.contains(QLatin1String("@IDENTITY@")) && !keyColumn.isEmpty())
        defs += QStringLiteral(", PRIMARY KEY (") + keyColumn + QLatin1Char(')');
    // IF NOT EXISTS makes the call repeatable on every start; failures are not reported because
    // ExecQuiet is used.
    m_sql.ExecQuiet(m_db.dialect().applyTokens(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + SqlDialect::tableRef(table)
                                               + QStringLiteral(" ( ") + defs + QStringLiteral(" )")));
    m_db.invalidateCatalog();
}

void SchemaService::AddColumnOnce(const QString &table, const QString &column, const QString &type)
{
    // These markers live in their own section, "Guncelleme YeniAlanlar"; for example "OTEL UNVAN
    // Eklendi".
    const QString marker = table + QLatin1Char(' ') + column + QStringLiteral(" Eklendi");
    if (m_settings.ConfigRead(QStringLiteral("Guncelleme YeniAlanlar"), marker, QStringLiteral("0")) != QLatin1String("0"))
        return;
    bool exists = false;
    // The column check ignores case. If reading the columns throws, the message goes to the status
    // line and the column counts as missing, so adding it is attempted anyway.
    try {
        for (const ColumnInfo &c : m_db.columns(table))
            exists = exists || c.name.compare(column, Qt::CaseInsensitive) == 0;
    } catch (const EException &e) {
        m_ui.status(e.message(), 0);
    }
    if (!exists) {
        const SqlDialect &d = m_db.dialect();
        const QString mapped = d.mapColumnType(type);
        // A type that the dialect maps to its identity type needs the identity form of ADD COLUMN.
        // An empty statement means the dialect has nothing to run, and it is skipped.
        const QString sql = mapped == d.identityColumnType() ? d.addIdentityColumnSql(table, column)
                                                            : d.addColumnSql(table, column, mapped);
        if (!sql.isEmpty())
            runStep(sql, false);
    }
    // The marker is written whatever happened above, so the step runs at most once per marker.
    m_settings.ConfigWrite(QStringLiteral("Guncelleme YeniAlanlar"), marker, QStringLiteral("1"));
}

void SchemaService::AddMissingFields(TDDSet &ds)
{
    TMorvaniDB &db = *ds.effectiveConnection();
    // Quotes are removed so that the name can be handed to addColumnSql as a plain table name.
    QString table = ds.eTableName;
    table.remove(QLatin1Char('"'));
    const SqlDialect &d = db.dialect();
    for (const TField *f : ds.missingColumns()) {
        // BCD fields always get DECIMAL(18,2), whatever their size. Other kinds use the dialect's
        // mapping, and an empty result means the kind has no column type.
        const QString type = f->kind == FieldKind::BCD ? QStringLiteral("DECIMAL(18,2)") : d.columnTypeFor(f->kind, f->size);
        if (type.isEmpty()) {
            m_ui.message(UiSeam::Kind::Plain, core().tr(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :")) + f->fieldName);
            continue;
        }
        const QString sql = d.addColumnSql(table, f->fieldName, type);
        // the helpers run on the company database; a data set of another connection adds there
        if (&db == &m_db)
            m_sql.ExecSQL5(sql);
        else
            db.execOrThrow(sql);
        db.invalidateCatalog();
    }
    // Closing and reopening makes the data set read its fields again, now including the added
    // columns.
    ds.close();
    ds.open();
}

// A line that begins with "GO" ends the current batch, and the GO line itself is not sent. Only
// text followed by such a line becomes a batch, so anything after the last GO is dropped. A
// trailing "\r" is removed first so that Windows line ends match.
QStringList SchemaService::splitBatches(const QString &text)
{
    QStringList batches;
    QString batch;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String("GO"))) {
            batches << batch;
            batch.clear();
            continue;
        }
        batch += line + QLatin1Char('\n');
    }
    return batches;
}

SchemaService::ScriptResult SchemaService::runScriptText(const QString &text, TMorvaniDB &db, bool showErrors,
                                                         const QHash<QString, QString> &replacements)
{
    ScriptResult result;
    QString replaced = text;
    // Replacements are plain text substitutions over the whole script before splitting, applied in
    // the hash's iteration order. For example OTELADI is replaced by the database name.
    for (auto it = replacements.constBegin(); it != replacements.constEnd(); ++it)
        replaced.replace(it.key(), it.value());
    const QStringList batches = splitBatches(replaced);
    for (const QString &batch : batches) {
        QString sql = batch;
        // comment-only batches send nothing
        QString meaningful;
        // Lines whose trimmed text starts with "--" are ignored only for this emptiness test; the
        // batch that is sent still contains them.
        for (const QString &l : sql.split(QLatin1Char('\n'))) {
            if (!l.trimmed().startsWith(QLatin1String("--")))
                meaningful += l;
        }
        if (meaningful.trimmed().isEmpty())
            continue;
        // Only batches that are actually sent are counted.
        ++result.batches;
        bool ok = false;
        QString error;
        // A failing batch does not stop the script. Its error, whether returned or thrown as
        // EException, is collected, shown on the status line, and shown in a message box only when
        // showErrors is set.
        try {
            QSqlQuery q = db.query();
            ok = db.exec(q, db.dialect().applyTokens(sql));
            if (!ok)
                error = db.lastError().text();
        } catch (const EException &e) {
            error = e.message();
        }
        if (!ok) {
            result.errors << error;
            const QString msg = QStringLiteral("Error. Command : ") + sql.trimmed() + QStringLiteral("\n Message : ") + error;
            m_ui.status(msg, 0);
            if (showErrors)
                m_ui.message(UiSeam::Kind::Plain, msg);
        }
    }
    db.invalidateCatalog();
    return result;
}

SchemaService::ScriptResult SchemaService::RunScriptFile(const QString &path, TMorvaniDB *db, bool showErrors,
                                                         const QHash<QString, QString> &replacements)
{
    // A file that cannot be read gives one error and zero batches, and nothing is sent. A null db
    // means the company database.
    bool ok = false;
    const QString text = IniFile::readText(path, &ok);
    if (!ok) {
        ScriptResult r;
        r.errors << QStringLiteral("Dosya okunamadı: ") + path;
        if (showErrors)
            m_ui.message(UiSeam::Kind::Plain, r.errors.first());
        return r;
    }
    return runScriptText(text, db ? *db : m_db, showErrors, replacements);
}

QStringList SchemaService::TableList(TMorvaniDB &db)
{
    QStringList out;
    QSqlQuery q = db.query();
    // Names are returned upper-cased so that callers can compare without regard to case. When the
    // query fails, the list is empty.
    if (db.exec(q, db.dialect().tableListSql())) {
        while (q.next())
            out << q.value(0).toString().toUpper();
    }
    return out;
}

SchemaService::ScriptResult SchemaService::createBaseSchema(TMorvaniDB &db, const QString &databaseName)
{
    ScriptResult result;
    // The compatibility functions are created first so that the script can call them; their
    // failures are collected too.
    for (const QString &f : db.dialect().compatFunctionStatements()) {
        QSqlQuery q = db.query();
        if (!db.exec(q, f))
            result.errors << db.lastError().text();
    }
    // A dbscript.sql placed in the program's DB folder overrides the one shipped in the resources.
    QString path = m_context.resolvePath(QStringLiteral("DB/dbscript.sql"));
    if (!QFileInfo::exists(path))
        path = shippedFile(QStringLiteral("db/dbscript.sql"));
    // subFolder creates DBSQL and ends the path with "/"; chop removes that "/" before the path is
    // substituted for DATADIR.
    QString dataDir = m_context.subFolder(QStringLiteral("DBSQL"));
    dataDir.chop(1);
    const ScriptResult script = RunScriptFile(path, &db, false,
                                              {{QStringLiteral("OTELADI"), databaseName}, {QStringLiteral("DATADIR"), dataDir}});
    // The batch count comes from the script alone, while the errors include those of the
    // compatibility functions.
    result.batches = script.batches;
    result.errors += script.errors;
    return result;
}

bool SchemaService::ensureBaseSchema(TMorvaniDB &db)
{
    QSqlQuery q = db.query();
    if (!db.exec(q, db.dialect().tableListSql()))
        throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    // Any table at all means the schema exists, and nothing is done (false). true is returned only
    // after a successful creation.
    if (q.next())
        return false;
    // The listing query is finished before the transaction begins, so no result set is left open
    // on the connection.
    q.finish();
    const ConnectionString cs(db.connectionString());
    // SQLite takes the file's base name; for example "DB/MORVANI.db" gives "MORVANI". The server
    // takes the catalog from the connection string.
    const QString name = db.kind() == DbKind::SQLite ? QFileInfo(cs.dataSource()).completeBaseName()
                                                     : cs.catalog();
    ScriptResult result;
    {
        BusyCursor busy(&m_ui);
        // one transaction (both engines take their DDL in one), so that a failure leaves the
        // database as empty as it was and the next start tries again
        DbStep step(db);
        result = createBaseSchema(db, name);
        // Without this commit, DbStep leaves the transaction uncommitted when it goes out of
        // scope.
        if (result.ok())
            step.commit();
    }
    db.invalidateCatalog();
    // Only the first error is shown in the exception; the others are dropped.
    if (!result.ok())
        throw EException((m_context.turkishSystem
                              ? QStringLiteral("Veritabanında hiç tablo yok ve tablolar oluşturulamadı: ")
                              : QStringLiteral("The database has no tables and they could not be created: "))
                         + result.errors.first());
    return true;
}

bool SchemaService::createDatabaseFile(const QString &path)
{
    // The folder is created first so that the file can be created inside it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TMorvaniDB file(QStringLiteral("DBNew"));
    file.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + ConnectionString::quoteValue(path));
    try {
        file.open();
    } catch (const EException &e) {
        m_ui.message(UiSeam::Kind::Error, e.message());
        return false;
    }
    // The database name used in the script is the file's base name.
    const ScriptResult r = createBaseSchema(file, QFileInfo(path).completeBaseName());
    file.close();
    if (!r.ok())
        m_ui.message(UiSeam::Kind::Error, r.errors.first());
    return r.ok();
}

bool SchemaService::DatabaseYarat(const QString &givenName)
{
    QString name = givenName;
    // With no name given, the user is asked for one; cancelling returns false.
    if (name.isEmpty()) {
        const auto answer = m_ui.input(core().tr(QStringLiteral("Şirket Kodunu Giriniz")),
                                       core().tr(QStringLiteral("Boşluk veya Noktalama İşareti Olmamalıdır")), QString());
        if (!answer)
            return false;
        name = *answer;
    }
    name = name.trimmed();
    if (name.isEmpty())
        return false;
    // Names that isValidDatabaseName rejects stop here, before any database is touched.
    if (!ConnectionSettings::isValidDatabaseName(name)) {
        m_ui.message(UiSeam::Kind::Warning, m_context.turkishSystem
                                                ? QStringLiteral("Veritabanı adı yalnızca harf ve rakamlardan oluşmalıdır.")
                                                : QStringLiteral("Database name may contain letters and digits only."));
        return false;
    }
    // the setup database is shared by every company and never becomes one of them
    if (name.compare(m_connection.setupDatabaseName, Qt::CaseInsensitive) == 0) {
        m_ui.message(UiSeam::Kind::Warning, core().tr(QStringLiteral("Please Enter A Different Database Name")));
        return false;
    }
    // An existing database counts as success: nothing is created and no message is shown.
    if (m_connection.DatabaseExists(name))
        return true;
    bool created = false;
    {
        BusyCursor busy(&m_ui);
        if (m_connection.sqlServerMode) {
            // The new database is created over a server-level connection, then filled over a
            // second connection to the new database. Script errors reach only the status line.
            TMorvaniDB master(QStringLiteral("ADOdb"));
            master.setConnectionString(ConnectionSettings::serverConnectionString(
                m_connection.serverName, m_connection.loginName, m_connection.password));
            try {
                master.execOrThrow(master.dialect().createDatabaseSql(name));
                TMorvaniDB fresh(QStringLiteral("DBNew"));
                fresh.setConnectionString(m_connection.BuildConnectionString(name));
                const ScriptResult r = createBaseSchema(fresh, name);
                for (const QString &e : r.errors)
                    m_ui.status(e, 0);
            } catch (const EException &e) {
                m_ui.status(QStringLiteral("Error. Command : CREATE DATABASE\n Message : ") + e.message(), 0);
                m_ui.message(UiSeam::Kind::Plain, e.message());
            }
        } else {
            createDatabaseFile(m_context.resolvePath(QStringLiteral("DB/") + name + QStringLiteral(".db")));
        }
        // Success is judged by whether the database now exists, not by the script result.
        created = m_connection.DatabaseExists(name);
    }
    if (created) {
        // Demo databases are never offered as the default. Besides the named demo database, any
        // name containing "DEMO" in any case counts, such as "mydemo".
        const bool demo = name.compare(QString::fromLatin1(ConnectionSettings::DemoDatabase), Qt::CaseInsensitive) == 0
                          || name.toUpper().contains(QLatin1String("DEMO"));
        if (!demo) {
            const QString question = m_context.turkishSystem
                                         ? QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")
                                         : QStringLiteral("Make New Database Default For All Users ?");
            if (m_ui.confirm(core().tr(question))) {
                // The default is written to the connection settings file: the server database name
                // in server mode, otherwise the relative .db path.
                if (m_connection.sqlServerMode)
                    m_connection.DatabaseIniWrite(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), name);
                else
                    m_connection.DatabaseIniWrite(m_context.programName, QStringLiteral("Veri Tabanı Dosyası"),
                                                  QStringLiteral("DB/") + name + QStringLiteral(".db"));
            }
        }
        m_ui.message(UiSeam::Kind::Information,
                     name + (m_context.turkishSystem ? QStringLiteral(" isimli veritabanı başarı ile yaratıldı.")
                                                     : QStringLiteral(" Named Database Successfully Created.")));
    }
    return created;
}

void SchemaService::EnsureSetupDatabase(TMorvaniDB &setupDb)
{
    const QString name = m_connection.setupDatabaseName;
    bool fresh = false;
    // In server mode a failed CREATE DATABASE is tolerated when the database exists afterwards;
    // fresh is then still set, so the setup script runs.
    if (m_connection.sqlServerMode) {
        if (!m_connection.DatabaseExists(name)) {
            TMorvaniDB master(QStringLiteral("ADOdb"));
            master.setConnectionString(ConnectionSettings::serverConnectionString(
                m_connection.serverName, m_connection.loginName, m_connection.password));
            try {
                master.execOrThrow(master.dialect().createDatabaseSql(name));
            } catch (const EException &e) {
                if (!m_connection.DatabaseExists(name)) {
                    m_ui.message(UiSeam::Kind::Plain, QStringLiteral("Can not create ZERAZAZORA Database. ") + e.message());
                    return;
                }
            }
            fresh = true;
        }
        m_connection.BuildConnectionString(setupDb, name);
    } else {
        const QString path = m_context.resolvePath(QStringLiteral("DB/") + name + QStringLiteral(".db"));
        // For SQLite the setup database counts as fresh when its file does not exist yet.
        fresh = !QFileInfo::exists(path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        setupDb.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + ConnectionString::quoteValue(path));
    }
    try {
        // On a database that is not fresh, the presence of LANGSENT shows that setup has already
        // run, and nothing more is done.
        if (!fresh && setupDb.tableExists(QStringLiteral("LANGSENT")))
            return;
    } catch (const EException &e) {
        m_ui.message(UiSeam::Kind::Plain, e.message());
        return;
    }
    QString setupScript = m_context.resolvePath(QStringLiteral("DB/setupdb.sql"));
    if (!QFileInfo::exists(setupScript))
        setupScript = shippedFile(QStringLiteral("db/setupdb.sql"));
    // The setup script runs with errors shown; the optional seed file runs quietly.
    RunScriptFile(setupScript, &setupDb, true);
    const QString seed = m_context.resolvePath(QStringLiteral("LANG/LANGSENT.sql"));
    if (QFileInfo::exists(seed)) {
        RunScriptFile(seed, &setupDb, false);
        // After seeding, the LANGSENT counter is reset to ten above the largest id. For example, a
        // largest id of 340 gives 350, and an empty table gives 10.
        const QStringList statements = {
            QStringLiteral("DELETE FROM SAYACLAR WHERE ") + SqlDialect::counterNameEquals(QStringLiteral("LANGSENT")),
            QStringLiteral("INSERT INTO SAYACLAR VALUES('LANGSENT',1) "),
            QStringLiteral("UPDATE SAYACLAR SET SIRANO = (SELECT COALESCE(MAX(LANGSENTID),0)+10 FROM LANGSENT) WHERE TABLENAME = 'LANGSENT' "),
        };
        for (const QString &s : statements) {
            QSqlQuery q = setupDb.query();
            setupDb.exec(q, s);
        }
    }
}

void SchemaService::StartupSteps()
{
    // Every step here is repeatable: tables are created only if missing, and columns are added
    // only once per marker. So the whole sequence runs on each start.
    CreateTableIfMissing(QStringLiteral("ERISIM"), QStringLiteral("ERISIMID"),
                         QStringLiteral("ERISIMID @IDENTITY@, USERID INTEGER, SUBEID INTEGER, TARIH @DATETIME@, "
                                        "SAAT @DATETIME@, STATU VARCHAR(1)"));
    CreateTableIfMissing(QStringLiteral("OTEL"), QStringLiteral("OTEL"),
                         QStringLiteral("OTEL VARCHAR(50) NOT NULL, ODASAYI INTEGER, KISISAYI INTEGER, UNVAN VARCHAR(250), "
                                        "ADRES VARCHAR(250), VD VARCHAR(30), VDNO VARCHAR(15), YETKILI VARCHAR(20), "
                                        "TEL VARCHAR(20), FAX VARCHAR(50), CEP VARCHAR(20), OTELADI VARCHAR(50)"));
    // OTEL columns that older databases lack are added; a column that already exists is left
    // unchanged.
    const QList<QPair<QString, QString>> otelColumns = {
        {QStringLiteral("OTELADI"), QStringLiteral("NVARCHAR(20)")}, {QStringLiteral("UNVAN"), QStringLiteral("NVARCHAR(100)")},
        {QStringLiteral("ADRES"), QStringLiteral("NVARCHAR(100)")},  {QStringLiteral("VD"), QStringLiteral("NVARCHAR(30)")},
        {QStringLiteral("VDNO"), QStringLiteral("NVARCHAR(15)")},    {QStringLiteral("TEL"), QStringLiteral("NVARCHAR(20)")},
        {QStringLiteral("FAX"), QStringLiteral("NVARCHAR(20)")},     {QStringLiteral("CEP"), QStringLiteral("NVARCHAR(20)")},
        {QStringLiteral("YETKILI"), QStringLiteral("NVARCHAR(30)")}, {QStringLiteral("KISISAYI"), QStringLiteral("INT")},
    };
    for (const auto &c : otelColumns)
        AddColumnOnce(QStringLiteral("OTEL"), c.first, c.second);
    AddColumnOnce(QStringLiteral("USER"), QStringLiteral("USERID"), QStringLiteral("int NOT NULL IDENTITY (1, 1)"));
    CoreServices *cs = CoreServices::current();
    // The setup database is checked only when a CoreServices instance exists and has a setup
    // connection.
    if (cs && cs->dbSetup)
        EnsureSetupDatabase(*cs->dbSetup);
    CreateTableIfMissing(QStringLiteral("FORMLAR"), QStringLiteral("FORMADI"),
                         QStringLiteral("FORMADI VARCHAR(50) NOT NULL, CAPTION VARCHAR(50), WSTATE SMALLINT, MAXKAYIT INTEGER, "
                                        "LBASLIK VARCHAR(50), KBASLIK VARCHAR(50), DBASLIK VARCHAR(50), WIDTH INTEGER, "
                                        "HEIGHT INTEGER, LGIRIS SMALLINT, DGIRIS SMALLINT, TARIHALANI VARCHAR(15), "
                                        "TABALAN VARCHAR(15), TABGENISLIK INTEGER, TABSQL VARCHAR(100), ETIKETLER VARCHAR(255), "
                                        "TABS VARCHAR(150), ETABLENAME VARCHAR(50), ECOLUMNS VARCHAR(100), EORDER VARCHAR(15), "
                                        "FSCRIPT TEXT, ZORUNLUALAN VARCHAR(100), TASARIMAKTIF INTEGER, KAYITSAYFASIAKTIF INTEGER, "
                                        "DETAYTABLO VARCHAR(30), DETAYKEY VARCHAR(30), MASTERKEY VARCHAR(30), SCRIPTEVENTS TEXT, "
                                        "CLASSNAME VARCHAR(50), KAYITAKTIF INTEGER, EFILTER VARCHAR(150)"));
    CreateTableIfMissing(QStringLiteral("FORMDETAY"), QStringLiteral("FORMDETAYID"),
                         QStringLiteral("FORMDETAYID INTEGER NOT NULL, FORMADI VARCHAR(50) NOT NULL, SAHIBI VARCHAR(50), "
                                        "TABLOADI VARCHAR(50), ALANADI VARCHAR(50), ALANTIPI VARCHAR(25), ALANUZUNLUK INTEGER, "
                                        "ALANETIKETI VARCHAR(100), ETIKETUZAKLIGI INTEGER, UST INTEGER, SOL INTEGER, "
                                        "YUKSEKLIK INTEGER, GENISLIK INTEGER, GORUNUR SMALLINT, SIRALAMA INTEGER, "
                                        "LTABLOSQL VARCHAR(255), LLISTEALANI VARCHAR(50), LKEYALANI VARCHAR(50), "
                                        "SECIMLISTESI VARCHAR(255), OBJEADI VARCHAR(100), CLASSNAME VARCHAR(100), PARENT VARCHAR(100)"));
    CreateTableIfMissing(QStringLiteral("TDMENU"), QStringLiteral("MENUID"),
                         QStringLiteral("MENUID @IDENTITY@, FORMADI VARCHAR(50), CAPTION VARCHAR(200), USTMENU INTEGER, "
                                        "TUR VARCHAR(15), KOMUT VARCHAR(200)"));
    CreateTableIfMissing(QStringLiteral("TDCONNSTR"), QStringLiteral("TDCONNSTRID"),
                         QStringLiteral("TDCONNSTRID @IDENTITY@, DEFAULTSTR VARCHAR(250), CONNSTR VARCHAR(250), ADI VARCHAR(50), "
                                        "DBNAME VARCHAR(50)"));
}

// A column as it must be written in a statement: the reserved words the base schema uses as
// column names stand quoted in upper case, every other name unquoted.
static QString columnRef(const QString &name)
{
    static const QStringList reserved = {QStringLiteral("USER"), QStringLiteral("TABLE"), QStringLiteral("NOT")};
    // For example "user" becomes "\"USER\"", while "OTEL" is returned unchanged.
    return reserved.contains(name.toUpper()) ? QLatin1Char('"') + name.toUpper() + QLatin1Char('"') : name;
}

// Moves an identity column's numbering past the rows copied in with their own numbers.
static bool reseedIdentity(TMorvaniDB &db, const QString &table, const QString &column, QString *error)
{
    const QString sql = db.dialect().identityCatchUpSql(table, column);
    // An empty statement means the dialect needs no catch-up, which counts as success.
    if (sql.isEmpty())
        return true;
    QSqlQuery q = db.query();
    if (db.exec(q, sql))
        return true;
    *error = db.lastError().text();
    return false;
}

bool SchemaService::copyDatabase(TMorvaniDB &source, TMorvaniDB &destination)
{
    // Only tables present in both databases are copied, matched without regard to case. Tables
    // only in the source are skipped silently.
    const QStringList sourceTables = TableList(source);
    const QStringList destTables = TableList(destination);
    for (const QString &table : sourceTables) {
        if (!destTables.contains(table, Qt::CaseInsensitive))
            continue;
        m_ui.status(table + QStringLiteral(" > ") + table, 0);
        // Both catalogs are invalidated so that each table's columns are read fresh.
        source.invalidateCatalog();
        destination.invalidateCatalog();
        const QVector<ColumnInfo> srcCols = source.columns(table);
        QStringList names;
        QStringList identities;
        QVector<FieldKind> kinds;
        // identity values travel with their rows: other tables refer to them (USERD.USERID,
        // AJANDA.PARENTID, AJANDA.BONUSID), and numbering them again would break those links
        for (const ColumnInfo &c : destination.columns(table)) {
            bool inSource = false;
            for (const ColumnInfo &s : srcCols)
                inSource = inSource || s.name == c.name;
            if (!inSource)
                continue;
            names << columnRef(c.name);
            kinds << (c.identity ? FieldKind::Integer : c.kind);
            if (c.identity)
                identities << c.name;
        }
        // A table with no shared columns is skipped.
        if (names.isEmpty())
            continue;
        const QString select = QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                               + SqlDialect::tableRef(table);
        const QString insertHead = QStringLiteral("INSERT INTO ") + SqlDialect::tableRef(table) + QStringLiteral(" (")
                                   + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES ");
        auto copyTable = [&](QString *error) {
            QSqlQuery in = source.query();
            if (!source.exec(in, select)) {
                *error = source.lastError().text();
                return false;
            }
            // Each table is copied in its own destination transaction. Any failure rolls back the
            // whole table, so a table is never left half-filled.
            destination.transaction();
            QStringList rows;
            auto flush = [&]() {
                if (rows.isEmpty())
                    return true;
                QSqlQuery out = destination.query();
                const bool ok = destination.exec(out, insertHead + rows.join(QLatin1Char(',')));
                rows.clear();
                if (!ok)
                    *error = destination.lastError().text();
                return ok;
            };
            while (in.next()) {
                QStringList values;
                for (int i = 0; i < names.size(); ++i)
                    values << destination.dialect().literal(in.value(i), kinds[i]);
                rows << QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
                // Rows are sent in multi-row INSERTs of up to 200 value groups. For example 450
                // rows go as 200, 200 and 50.
                if (rows.size() >= 200 && !flush()) {
                    destination.rollback();
                    return false;
                }
            }
            if (!flush()) {
                destination.rollback();
                return false;
            }
            // Identity numbering is moved past the copied values before the commit, inside the
            // same transaction.
            for (const QString &column : identities) {
                if (!reseedIdentity(destination, table, column, error)) {
                    destination.rollback();
                    return false;
                }
            }
            return destination.commit();
        };
        QString error;
        bool ok = copyTable(&error);
        // On failure the user may retry once. If the retry also fails and the user chooses to
        // stop, the error text becomes "Aktarım Durduruldu". The continue question below still
        // follows.
        if (!ok && m_ui.confirm(core().tr(QStringLiteral("Hata :")) + error + QStringLiteral("\nSQL: ") + select
                                + QLatin1Char('\n') + core().tr(QStringLiteral("Tekrar Denensin mi ?")))) {
            ok = copyTable(&error);
            if (!ok && m_ui.confirm(core().tr(QStringLiteral("Yine Hata Oluştu; Durdurulsun mu ?")) + QStringLiteral("\n Hata: ") + error))
                error = core().tr(QStringLiteral("Aktarım Durduruldu"));
        }
        // Declining to continue stops the whole copy. Tables already committed stay in the
        // destination.
        if (!ok && !m_ui.confirm(table + core().tr(QStringLiteral(" tablosu aktarılamadı.Devam Edilsin mi ?")) + QLatin1Char('\n') + error)) {
            m_ui.message(UiSeam::Kind::Information, core().tr(QStringLiteral("Aktarım işlemi kullanıcı tarafından durduruldu.")));
            return false;
        }
    }
    return true;
}

bool SchemaService::VersionUpgrade()
{
    if (!m_ui.confirm(core().tr(QStringLiteral("Versiyon Yükseltmek İçin Yeni DBScript.sql dosyası DB dizinine kopyalanmış olmalıdır,Emin misiniz ? "))))
        return false;
    const auto code = m_ui.input(core().tr(QStringLiteral("Yeni Versiyon İçin Yaratılacak Şirket Kodu")),
                                 core().tr(QStringLiteral("Boşluk veya Noktalama İşareti Olmamalıdır")), QString());
    if (!code || code->trimmed().isEmpty())
        return false;
    const QString name = code->trimmed();
    // The new name must be valid and must not name an existing database.
    if (!ConnectionSettings::isValidDatabaseName(name) || m_connection.DatabaseExists(name)) {
        m_ui.message(UiSeam::Kind::Warning, core().tr(QStringLiteral("Please Enter A Different Database Name")));
        return false;
    }
    // The current database is taken from the settings file in server mode, with "MORVANI" when the
    // key is missing; otherwise the loaded database name is used.
    const QString currentName = m_connection.sqlServerMode
                                    ? m_connection.DatabaseIniRead(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("MORVANI"))
                                    : m_connection.databaseName;
    // the new database is created like any other, but never becomes the default by the question
    bool created = false;
    TMorvaniDB dest(QStringLiteral("DBD"));
    if (m_connection.sqlServerMode) {
        TMorvaniDB master(QStringLiteral("TFDBSec"));
        master.setConnectionString(ConnectionSettings::serverConnectionString(
            m_connection.serverName, m_connection.loginName, m_connection.password));
        try {
            master.execOrThrow(master.dialect().createDatabaseSql(name));
            created = true;
        } catch (const EException &e) {
            m_ui.message(UiSeam::Kind::Plain, e.message());
        }
        // When the server-side CREATE DATABASE fails, the message is shown and the upgrade stops
        // before any schema is written.
        m_connection.BuildConnectionString(dest, name);
    } else {
        const QString path = m_context.resolvePath(QStringLiteral("DB/") + name + QStringLiteral(".db"));
        dest.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + ConnectionString::quoteValue(path));
        created = true;
    }
    if (!created)
        return false;
    {
        BusyCursor busy(&m_ui);
        // Script errors in the new database are ignored here; the copy below still runs.
        createBaseSchema(dest, name);
    }
    if (!m_ui.confirm(core().tr(QStringLiteral("Yeni Şirket Yaratıldı, Eski veriler düzenlenerek yeni şirkete aktarılacaktır."))))
        return false;
    TMorvaniDB src(QStringLiteral("DBS"));
    // The source connection gets longer connection and command timeouts for large tables.
    src.connectionTimeout = 150;
    src.setCommandTimeout(3600);
    if (m_connection.sqlServerMode)
        m_connection.BuildConnectionString(src, currentName);
    else
        src.setConnectionString(m_connection.fileConnectionString(currentName));
    const bool copied = copyDatabase(src, dest);
    src.close();
    dest.close();
    // When the copy stops, the new database remains but does not become the default.
    if (!copied)
        return false;
    if (!m_ui.confirm(core().tr(QStringLiteral("Veriler Yeni Şirkete Aktarıldı, Yeni şirket açılıştaki genel şirket yapılacaktır.."))))
        return false;
    // The main connection is closed before the settings change; LoadConnectionSettings then
    // reloads them, so the next connection uses the new database.
    m_db.close();
    if (m_connection.sqlServerMode)
        m_connection.DatabaseIniWrite(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), name);
    else
        m_connection.DatabaseIniWrite(m_context.programName, QStringLiteral("Veri Tabanı Dosyası"),
                                      QStringLiteral("DB/") + name + QStringLiteral(".db"));
    m_ui.message(UiSeam::Kind::Information, core().tr(QStringLiteral("Versiyon Yenileme Basariyla Tamamlanmstir !")));
    m_ui.status(QString(), 0);
    m_connection.LoadConnectionSettings();
    return true;
}
