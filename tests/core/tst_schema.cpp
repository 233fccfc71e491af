/*
 * Drives the schema upkeep reached through sdm() against the engine chosen for the run, SQLite or
 * PostgreSQL. Each TestFixture supplies an opened database that already holds the base tables, a
 * working folder, and a UI seam. The seam records messages, status lines, questions and busy
 * depth, and it answers confirm and input prompts from queues. One-time steps are checked through
 * their marker rows in CONFIG, read with configValue. Tests that need another database use
 * ScratchDb or DropServerDatabase, so server databases are dropped at the end. Column helpers
 * invalidate the catalog first, so changes made with raw SQL are seen.
 */
#include "TestFixture.h"

#include "session/ShippedFiles.h"
#include "session/TFDM.h"
#include "core/ConnectionString.h"
#include "core/SchemaService.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringEncoder>

namespace {

// An empty database of this run's engine (an SQLite file in the given folder, or a database on
// the test server), dropped again when the test ends.
class ScratchDb
{
public:
    // For SQLite this only sets a connection string to tag.db in the folder, leaving m_name empty,
    // so the destructor drops nothing. For PostgreSQL the name is the lower-cased tag plus the
    // process id, so parallel runs do not collide. Any leftover with that name is dropped with
    // FORCE, and the database is then made with the dialect's SQL. Both steps go through a
    // connection to the postgres catalog, because the target cannot be used while it is being
    // dropped or before it exists.
    ScratchDb(const QString &tag, const QString &folder)
    {
        if (TestFixture::engine() == DbKind::SQLite) {
            db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + folder + QLatin1Char('/') + tag
                                   + QStringLiteral(".db"));
            return;
        }
        m_name = QStringLiteral("rvt_%1_%2").arg(tag.toLower()).arg(QCoreApplication::applicationPid());
        TMorvaniDB server(QStringLiteral("server"));
        server.setConnectionString(serverString(QStringLiteral("postgres")));
        server.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
        server.execOrThrow(server.dialect().createDatabaseSql(m_name));
        db.setConnectionString(serverString(m_name));
    }
    // Closes its own connection before the drop. Any exception from the drop is swallowed, since
    // one escaping a destructor would end the whole test run.
    ~ScratchDb()
    {
        db.close();
        if (m_name.isEmpty())
            return;
        TMorvaniDB server(QStringLiteral("server"));
        server.setConnectionString(serverString(QStringLiteral("postgres")));
        try {
            server.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
    // Joins the fixture's server settings with the given catalog. Other tests also use it to reach
    // databases made by the code under test.
    static QString serverString(const QString &catalog)
    {
        return QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer() + QStringLiteral(";Initial Catalog=")
               + catalog;
    }
    // Runs setup SQL on the scratch database. On failure it fails the current test, reporting the
    // driver's error text together with the statement.
    void exec(const QString &sql)
    {
        QSqlQuery q = db.query();
        if (!db.exec(q, sql))
            QFAIL(qPrintable(db.lastError().text() + QStringLiteral(" :: ") + sql));
    }

    // Public so tests can hand it directly to the code under test, as a source, a destination or a
    // script target.
    TMorvaniDB db{QStringLiteral("scratch")};

private:
    // Empty for SQLite; set only when a server database was created and must be dropped.
    QString m_name;
};

// Drops a server database when the test ends (server mode only).
struct DropServerDatabase
{
    // Left empty when nothing was created, as in the SQLite branch of the setup test, which turns
    // the destructor into a no-op.
    QString name;
    ~DropServerDatabase()
    {
        if (name.isEmpty() || TestFixture::engine() != DbKind::PostgreSQL)
            return;
        TMorvaniDB server(QStringLiteral("server"));
        server.setConnectionString(ScratchDb::serverString(QStringLiteral("postgres")));
        try {
            server.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + name.toLower() + QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
};

// Reads one marker row of the program's CONFIG entries. The two sentinel strings keep a query
// error and a missing row apart from a real value, so a failed comparison shows which of the two
// happened.
QString configValue(TestFixture &fx, const QString &section, const QString &key)
{
    QSqlQuery q = fx.db().query();
    if (!fx.db().exec(q, QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='Rovidud' AND SECTIONSTR=")
                             + SqlDialect::quote(section) + QStringLiteral(" AND KEYNAME=") + SqlDialect::quote(key)))
        return QStringLiteral("<error>");
    return q.next() ? q.value(0).toString() : QStringLiteral("<missing>");
}

// True only when the dialect's existence query both runs and returns a row.
bool viewExists(TMorvaniDB &db, const QString &view)
{
    QSqlQuery q = db.query();
    return db.exec(q, db.dialect().viewExistsSql(view)) && q.next();
}

// Clears the cached catalog first, so columns added or dropped with raw SQL since the last read
// are seen.
QStringList columnNames(TMorvaniDB &db, const QString &table)
{
    db.invalidateCatalog();
    QStringList out;
    for (const ColumnInfo &c : db.columns(table))
        out << c.name;
    return out;
}

// Matches the name exactly, including case, after clearing the cache. When the column is missing
// it returns a default ColumnInfo, so a caller comparing size or kind fails on the comparison
// rather than here.
ColumnInfo column(TMorvaniDB &db, const QString &table, const QString &name)
{
    db.invalidateCatalog();
    for (const ColumnInfo &c : db.columns(table)) {
        if (c.name == name)
            return c;
    }
    return {};
}

// Reads a one-value query as an int. It is also used for plain values such as SIRANO and ID, not
// only counts.
int count(TMorvaniDB &db, const QString &sql)
{
    return db.scalar(sql).toInt();
}

// Returns the path whether or not the write took place, so it can be used inline as an argument.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace

// Declares every test up front; the definitions follow below, grouped by the schema feature they
// drive.
class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function, so every test first goes through ROVIDUD_REQUIRE_ENGINE.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void createViewVersion_createsOnceAndMarks();
    void createViewVersion_markerDoneLeavesViewAlone();
    void createViewVersion_raisedVersionRecreatesOnce();
    void createViewVersion_failureIsQuietAndNotRetried();
    void createViewVersion_failureReportedWhenAsked_data();
    void createViewVersion_failureReportedWhenAsked();
    void runOnce_runsOnceAndMarks();
    void addColumnOnce_addsMissingColumnOnce();
    void addColumnOnce_existingColumnJustMarks();
    void addColumnOnce_quotedTable();
    void addColumnOnce_oldTypeNames_data();
    void addColumnOnce_oldTypeNames();
    void addColumnOnce_identity();
    void addMissingFields_addsAndOpens();
    void addMissingFields_unknownKindShown();
    void runScriptFile_batches_data();
    void runScriptFile_batches();
    void runScriptFile_errorsShownWhenAsked_data();
    void runScriptFile_errorsShownWhenAsked();
    void runScriptFile_replacements();
    void runScriptFile_encodings_data();
    void runScriptFile_encodings();
    void runScriptFile_missingFile();
    void tableList_baseTablesOnly();
    void createTableIfMissing_idempotent();
    void createBaseSchema_twiceOnFreshDatabase();
    void startupSteps_createFrameworkTables();
    void startupSteps_oldOtelGainsColumns();
    void logView_readable();
    void tfdmCreate_agendaViews();
    void tfdmCreate_frontDeskIndexesOnOlderDatabases();
    void databaseYarat_demoNeverAsks();
    void databaseYarat_refusesBadNames_data();
    void databaseYarat_refusesBadNames();
    void databaseYarat_createsWithBaseTables_data();
    void databaseYarat_createsWithBaseTables();
    void databaseYarat_existingReturnsTrue();
    void databaseYarat_cancelledInput_data();
    void databaseYarat_cancelledInput();
    void ensureSetupDatabase_createsAndSeeds();
    void copyDatabase_commonTablesKeepNumbers();
    void copyDatabase_failureAsksAndStops();
    void versionUpgrade_data();
    void versionUpgrade();
};

// ---------------------------------------------------------------- views

void TestSchema::createViewVersion_createsOnceAndMarks()
{
    TestFixture fx;
    fx.context.userCode = QStringLiteral("ADMIN");
    // The arguments are the version, the view name and the select text, followed by two flags. The
    // fourth flag is false here, which the failure test shows means the old view is not dropped
    // first. The fifth asks for errors to be reported. With no marker present, the view is made,
    // the marker named from the view and version is set to 1, and no status line appears.
    fx.sdm().CreateViewVersion(QStringLiteral("5"), QStringLiteral("VWTEST"), QStringLiteral("SELECT 1 AS A"), false, false);
    QVERIFY(viewExists(fx.db(), QStringLiteral("VWTEST")));
    QCOMPARE(fx.scalar(QStringLiteral("SELECT A FROM VWTEST")).toInt(), 1);
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme"), QStringLiteral("VWTEST 5 Olusturuldu")), QStringLiteral("1"));
    QVERIFY(fx.ui.statuses.isEmpty());
}

void TestSchema::createViewVersion_markerDoneLeavesViewAlone()
{
    TestFixture fx;
    // A marker already set to 1 makes the call do nothing: the view is not created even though it
    // is absent, so the marker decides, not the catalog.
    fx.sdm().ConfigWrite(QStringLiteral("Guncelleme"), QStringLiteral("VWTEST 5 Olusturuldu"), QStringLiteral("1"));
    fx.sdm().CreateViewVersion(QStringLiteral("5"), QStringLiteral("VWTEST"), QStringLiteral("SELECT 1 AS A"), true, false);
    QVERIFY(!viewExists(fx.db(), QStringLiteral("VWTEST")));
}

void TestSchema::createViewVersion_raisedVersionRecreatesOnce()
{
    TestFixture fx;
    fx.sdm().CreateViewVersion(QStringLiteral("5"), QStringLiteral("VWTEST"), QStringLiteral("SELECT 1 AS A"), false, false);
    // Version 6 with the drop flag replaces version 5's view. Repeating version 6 with different
    // text finds its marker and does nothing, so changing a view's text needs a new version
    // number.
    fx.sdm().CreateViewVersion(QStringLiteral("6"), QStringLiteral("VWTEST"), QStringLiteral("SELECT 2 AS A"), true, false);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT A FROM VWTEST")).toInt(), 2);
    // the same version again changes nothing, even with another text
    fx.sdm().CreateViewVersion(QStringLiteral("6"), QStringLiteral("VWTEST"), QStringLiteral("SELECT 3 AS A"), true, false);
    QCOMPARE(fx.scalar(QStringLiteral("SELECT A FROM VWTEST")).toInt(), 2);
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme"), QStringLiteral("VWTEST 6 Olusturuldu")), QStringLiteral("1"));
    QVERIFY(fx.ui.statuses.isEmpty());
}

void TestSchema::createViewVersion_failureIsQuietAndNotRetried()
{
    TestFixture fx;
    fx.sdm().CreateViewVersion(QStringLiteral("1"), QStringLiteral("VWTEST"), QStringLiteral("SELECT 1 AS A"), false, false);
    // a new version without dropping first cannot replace the view: quiet, marked anyway
    fx.sdm().CreateViewVersion(QStringLiteral("2"), QStringLiteral("VWTEST"), QStringLiteral("SELECT 2 AS A"), false, false);
    // The failure keeps the old view, shows no message and logs one status line. It still writes
    // the version 2 marker, so the step is never tried again.
    QCOMPARE(fx.scalar(QStringLiteral("SELECT A FROM VWTEST")).toInt(), 1);
    QCOMPARE(fx.ui.messages.size(), 0);
    QCOMPARE(fx.ui.statuses.size(), 1);
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme"), QStringLiteral("VWTEST 2 Olusturuldu")), QStringLiteral("1"));
}

void TestSchema::createViewVersion_failureReportedWhenAsked_data()
{
    // Two ways to have an error shown: the caller's flag, or the terminal setting at 1 with the
    // flag off.
    QTest::addColumn<bool>("reportErrors");
    QTest::addColumn<QString>("technicalSetting");
    QTest::newRow("caller asks") << true << QStringLiteral("0");
    QTest::newRow("terminal setting asks") << false << QStringLiteral("1");
}

void TestSchema::createViewVersion_failureReportedWhenAsked()
{
    QFETCH(bool, reportErrors);
    QFETCH(QString, technicalSetting);
    TestFixture fx;
    fx.sdm().TerminalConfigWrite(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"),
                                 technicalSetting);
    // The trailing FROM makes the select invalid on both engines, so creation fails. The result is
    // one Error message, no view, and the marker written anyway.
    fx.sdm().CreateViewVersion(QStringLiteral("1"), QStringLiteral("VWTEST"), QStringLiteral("SELECT 1 AS A FROM"),
                               false, reportErrors);
    QCOMPARE(fx.ui.messages.size(), 1);
    QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Error);
    QVERIFY(!viewExists(fx.db(), QStringLiteral("VWTEST")));
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme"), QStringLiteral("VWTEST 1 Olusturuldu")), QStringLiteral("1"));
}

// ---------------------------------------------------------------- one-time steps

void TestSchema::runOnce_runsOnceAndMarks()
{
    TestFixture fx;
    const QString insert = QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('RUNONCE',1)");
    // Running the same step name and number twice inserts the row once: the marker written by the
    // first run blocks the second. A new number counts as a new step and runs its statement.
    fx.sdm().RunOnce(QStringLiteral("1"), QStringLiteral("TESTADIM"), insert);
    fx.sdm().RunOnce(QStringLiteral("1"), QStringLiteral("TESTADIM"), insert);
    QCOMPARE(count(fx.db(), QStringLiteral("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME='RUNONCE'")), 1);
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme"), QStringLiteral("TESTADIM 1.Kez Yapildi")), QStringLiteral("1"));
    QVERIFY(fx.ui.statuses.isEmpty());
    // a new number is a new step
    fx.sdm().RunOnce(QStringLiteral("2"), QStringLiteral("TESTADIM"),
                     QStringLiteral("UPDATE SAYACLAR SET SIRANO=7 WHERE TABLENAME='RUNONCE'"));
    QCOMPARE(count(fx.db(), QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='RUNONCE'")), 7);
}

void TestSchema::addColumnOnce_addsMissingColumnOnce()
{
    TestFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE TADD (ID INTEGER)"));
    // The column is added and its marker set under a section of its own, separate from the view
    // and step markers.
    fx.sdm().AddColumnOnce(QStringLiteral("TADD"), QStringLiteral("YENI"), QStringLiteral("NVARCHAR(20)"));
    QVERIFY(columnNames(fx.db(), QStringLiteral("TADD")).contains(QStringLiteral("YENI")));
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("TADD YENI Eklendi")), QStringLiteral("1"));

    // dropped by hand later: the step does not bring it back
    fx.exec(QStringLiteral("ALTER TABLE TADD DROP COLUMN YENI"));
    // Clears the cached column list after the raw ALTER, so the session's next lookup reflects the
    // drop.
    fx.db().invalidateCatalog();
    // The marker decides, not the column's presence: with the column gone by hand, the call sees
    // the marker and does nothing.
    fx.sdm().AddColumnOnce(QStringLiteral("TADD"), QStringLiteral("YENI"), QStringLiteral("NVARCHAR(20)"));
    QVERIFY(!columnNames(fx.db(), QStringLiteral("TADD")).contains(QStringLiteral("YENI")));
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("TADD YENI Eklendi")), QStringLiteral("1"));
    QVERIFY(fx.ui.statuses.isEmpty());
}

void TestSchema::addColumnOnce_existingColumnJustMarks()
{
    TestFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE TADD (ID INTEGER, YENI VARCHAR(5))"));
    // The existing column is found even through the lower-case name. It is left as it is, with its
    // size still 5 rather than 20, and the marker is written with the name exactly as passed.
    fx.sdm().AddColumnOnce(QStringLiteral("TADD"), QStringLiteral("yeni"), QStringLiteral("NVARCHAR(20)"));
    QVERIFY(fx.ui.statuses.isEmpty());
    QCOMPARE(column(fx.db(), QStringLiteral("TADD"), QStringLiteral("YENI")).size, 5);
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("TADD yeni Eklendi")), QStringLiteral("1"));
}

void TestSchema::addColumnOnce_quotedTable()
{
    TestFixture fx;
    // USER is a reserved word in SQL, so the ALTER has to quote the table name. The base schema
    // already holds USER.
    fx.sdm().AddColumnOnce(QStringLiteral("USER"), QStringLiteral("EKALAN"), QStringLiteral("INT"));
    QVERIFY(columnNames(fx.db(), QStringLiteral("USER")).contains(QStringLiteral("EKALAN")));
    QVERIFY(fx.ui.statuses.isEmpty());
}

void TestSchema::addColumnOnce_oldTypeNames_data()
{
    // Older type names such as NVARCHAR, BIT and NTEXT, paired with the FieldKind and size the
    // catalog should report once the column exists. BIT comes back as SmallInt and NTEXT as Memo,
    // so each name has to be mapped to a type the engine supports.
    QTest::addColumn<QString>("type");
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("NVARCHAR(20)") << QStringLiteral("NVARCHAR(20)") << FieldKind::String << 20;
    QTest::newRow("varchar(8)") << QStringLiteral("varchar(8)") << FieldKind::String << 8;
    QTest::newRow("INT") << QStringLiteral("INT") << FieldKind::Integer << 0;
    QTest::newRow("FLOAT") << QStringLiteral("FLOAT") << FieldKind::Float << 0;
    QTest::newRow("DATETIME") << QStringLiteral("DATETIME") << FieldKind::DateTime << 0;
    QTest::newRow("SMALLINT") << QStringLiteral("SMALLINT") << FieldKind::SmallInt << 0;
    QTest::newRow("BIT") << QStringLiteral("BIT") << FieldKind::SmallInt << 0;
    QTest::newRow("NTEXT") << QStringLiteral("NTEXT") << FieldKind::Memo << 0;
}

void TestSchema::addColumnOnce_oldTypeNames()
{
    QFETCH(QString, type);
    QFETCH(FieldKind, kind);
    QFETCH(int, size);
    TestFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE TADD (ID INTEGER)"));
    fx.sdm().AddColumnOnce(QStringLiteral("TADD"), QStringLiteral("YENI"), type);
    // Printing the status lines on failure makes a rejected ALTER visible in the test output.
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));
    const ColumnInfo c = column(fx.db(), QStringLiteral("TADD"), QStringLiteral("YENI"));
    QCOMPARE(c.name, QStringLiteral("YENI"));
    QCOMPARE(c.kind, kind);
    QCOMPARE(c.size, size);
}

void TestSchema::addColumnOnce_identity()
{
    TestFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE TADD (KODU VARCHAR(5))"));
    // Two rows exist before the identity column is added, so on the server they must receive
    // distinct numbers, and a later insert must continue the numbering.
    fx.exec(QStringLiteral("INSERT INTO TADD (KODU) VALUES ('A')"));
    fx.exec(QStringLiteral("INSERT INTO TADD (KODU) VALUES ('B')"));
    fx.sdm().AddColumnOnce(QStringLiteral("TADD"), QStringLiteral("TADDID"), QStringLiteral("int NOT NULL IDENTITY (1, 1)"));
    // The marker is written on both engines, including SQLite where the column is not added, so
    // the step is not tried again.
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("TADD TADDID Eklendi")), QStringLiteral("1"));
    QVERIFY(fx.ui.statuses.isEmpty());
    if (fx.kind() == DbKind::SQLite) {
        // SQLite cannot add an identity to an existing table: the base schema carries them
        QVERIFY(!columnNames(fx.db(), QStringLiteral("TADD")).contains(QStringLiteral("TADDID")));
        return;
    }
    QVERIFY(column(fx.db(), QStringLiteral("TADD"), QStringLiteral("TADDID")).identity);
    QCOMPARE(count(fx.db(), QStringLiteral("SELECT COUNT(DISTINCT TADDID) FROM TADD WHERE TADDID IS NOT NULL")), 2);
    fx.exec(QStringLiteral("INSERT INTO TADD (KODU) VALUES ('C')"));
    QCOMPARE(count(fx.db(), QStringLiteral("SELECT COUNT(DISTINCT TADDID) FROM TADD")), 3);
}

void TestSchema::addMissingFields_addsAndOpens()
{
    TestFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE TADD (ID INTEGER)"));
    fx.exec(QStringLiteral("INSERT INTO TADD (ID) VALUES (4)"));
    // The data set declares five stored fields and one calculated field over a table that holds
    // only ID. AddMissingFields adds the four missing stored columns, taking kind and size from
    // the declarations, and leaves the calculated one out. It then opens the data set, which sees
    // the existing row with ID 4.
    TDDSet ds(nullptr, QStringLiteral("tAdd"));
    ds.setConnection(&fx.db());
    ds.eTableName = QStringLiteral("TADD");
    ds.addField(QStringLiteral("ID"), FieldKind::Integer);
    ds.addField(QStringLiteral("ADI"), FieldKind::String, 30);
    ds.addField(QStringLiteral("ADET"), FieldKind::Integer);
    ds.addField(QStringLiteral("TUTAR"), FieldKind::BCD);
    ds.addField(QStringLiteral("TARIH"), FieldKind::DateTime);
    ds.addCalculatedField(QStringLiteral("HESAP"), FieldKind::String, 10);
    fx.sdm().AddMissingFields(ds);
    QVERIFY(ds.isActive());
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.value(QStringLiteral("ID")).toInt(), 4);
    QCOMPARE(column(fx.db(), QStringLiteral("TADD"), QStringLiteral("ADI")).size, 30);
    QCOMPARE(column(fx.db(), QStringLiteral("TADD"), QStringLiteral("ADET")).kind, FieldKind::Integer);
    QCOMPARE(column(fx.db(), QStringLiteral("TADD"), QStringLiteral("TUTAR")).kind, FieldKind::BCD);
    QCOMPARE(column(fx.db(), QStringLiteral("TADD"), QStringLiteral("TARIH")).kind, FieldKind::DateTime);
    QVERIFY(!columnNames(fx.db(), QStringLiteral("TADD")).contains(QStringLiteral("HESAP")));
    QVERIFY(fx.ui.messages.isEmpty());
}

void TestSchema::addMissingFields_unknownKindShown()
{
    TestFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE TADD (ID INTEGER)"));
    TDDSet ds(nullptr, QStringLiteral("tAdd"));
    ds.setConnection(&fx.db());
    ds.eTableName = QStringLiteral("TADD");
    ds.addField(QStringLiteral("ID"), FieldKind::Integer);
    // An Unknown kind cannot be turned into a column. The call shows a message naming the field,
    // still adds ADI declared after it, and may then throw on opening because GARIP is missing.
    ds.addField(QStringLiteral("GARIP"), FieldKind::Unknown);
    ds.addField(QStringLiteral("ADI"), FieldKind::String, 10);
    try {
        fx.sdm().AddMissingFields(ds);
    } catch (const EException &) {
        // the data set cannot open without the column it declares
    }
    QCOMPARE(fx.ui.texts().first(), QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :GARIP"));
    QVERIFY(columnNames(fx.db(), QStringLiteral("TADD")).contains(QStringLiteral("ADI")));
}

// ---------------------------------------------------------------- scripts

void TestSchema::runScriptFile_batches_data()
{
    // Each row is a script, the tables expected present and absent afterwards, and the expected
    // error count. The rows pin down the splitting rule. A batch ends only at a line that starts
    // with upper-case GO, even when more text follows, as with GOTO or a trailing comment. An
    // indented or lower-case go stays inside its batch, and text after the last GO is never run.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("errors");
    const QString t1 = QStringLiteral("CREATE TABLE S1 (A INTEGER)\n");
    const QString t2 = QStringLiteral("CREATE TABLE S2 (A INTEGER)\n");
    const QStringList both = {QStringLiteral("S1"), QStringLiteral("S2")};
    QTest::newRow("two batches") << t1 + QStringLiteral("GO\n") + t2 + QStringLiteral("GO\n") << both << QStringList() << 0;
    QTest::newRow("last batch without GO is not run")
        << t1 + QStringLiteral("GO\n") + t2 << QStringList{QStringLiteral("S1")} << QStringList{QStringLiteral("S2")} << 0;
    QTest::newRow("GOTO line ends a batch") << t1 + QStringLiteral("GOTO\n") + t2 + QStringLiteral("GO\n") << both
                                            << QStringList() << 0;
    QTest::newRow("GO with trailing text ends a batch") << t1 + QStringLiteral("GO -- one\n") + t2 + QStringLiteral("GO\n")
                                                        << both << QStringList() << 0;
    QTest::newRow("CRLF lines") << QStringLiteral("CREATE TABLE S1 (A INTEGER)\r\nGO\r\nCREATE TABLE S2 (A INTEGER)\r\nGO\r\n")
                                << both << QStringList() << 0;
    // The first batch includes the line "  GO", fails as one statement and counts as the single
    // error; S2 in the following batch still runs.
    QTest::newRow("indented GO belongs to the batch")
        << t1 + QStringLiteral("  GO\nGO\n") + t2 + QStringLiteral("GO\n") << QStringList{QStringLiteral("S2")}
        << QStringList{QStringLiteral("S1")} << 1;
    QTest::newRow("lower-case go belongs to the batch")
        << t1 + QStringLiteral("go\n") + t2 + QStringLiteral("GO\n") << QStringList() << both << 1;
    QTest::newRow("multi-line batch") << QStringLiteral("CREATE TABLE S1 (\n A INTEGER,\n B VARCHAR(5)\n)\nGO\n")
                                      << QStringList{QStringLiteral("S1")} << QStringList() << 0;
    // The second batch creates S1 again and fails, yet S2 in the third batch is still made.
    QTest::newRow("failing batch does not stop the rest")
        << QStringLiteral("CREATE TABLE S1 (A INTEGER)\nGO\nCREATE TABLE S1 (A INTEGER)\nGO\n") + t2 + QStringLiteral("GO\n")
        << both << QStringList() << 1;
}

void TestSchema::runScriptFile_batches()
{
    QFETCH(QString, script);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(int, errors);
    TestFixture fx;
    const QString path = writeFile(fx.folder() + QStringLiteral("/t.sql"), script.toUtf8());
    // A null target means the fixture's own database, and false means errors are collected rather
    // than shown as messages.
    const SchemaService::ScriptResult r = fx.sdm().schema().RunScriptFile(path, nullptr, false);
    QCOMPARE(r.errors.size(), errors);
    for (const QString &t : present)
        QVERIFY2(fx.db().tableExists(t), qPrintable(t));
    for (const QString &t : absent)
        QVERIFY2(!fx.db().tableExists(t), qPrintable(t));
    QVERIFY(fx.ui.messages.isEmpty());
}

void TestSchema::runScriptFile_errorsShownWhenAsked_data()
{
    QTest::addColumn<bool>("show");
    QTest::newRow("shown") << true;
    QTest::newRow("collected only") << false;
}

void TestSchema::runScriptFile_errorsShownWhenAsked()
{
    QFETCH(bool, show);
    TestFixture fx;
    const QString path = writeFile(fx.folder() + QStringLiteral("/t.sql"),
                                   "INSERT INTO NOSUCHTABLE VALUES (1)\nGO\nCREATE TABLE S1 (A INTEGER)\nGO\n");
    ScratchDb other(QStringLiteral("scriptdst"), fx.folder());
    // With a target given, the script runs there and not on the fixture's database. batches counts
    // both batches, the failing one included. The failure gives one status line holding the
    // command and the message, and the same text is shown as a message only when show is true.
    const SchemaService::ScriptResult r = fx.sdm().schema().RunScriptFile(path, &other.db, show);
    QCOMPARE(r.batches, 2);
    QCOMPARE(r.errors.size(), 1);
    QVERIFY(other.db.tableExists(QStringLiteral("S1")));
    QVERIFY(!fx.db().tableExists(QStringLiteral("S1")));
    QCOMPARE(fx.ui.statuses.size(), 1);
    QVERIFY(fx.ui.statuses.first().startsWith(QStringLiteral("Error. Command : INSERT INTO NOSUCHTABLE VALUES (1)\n Message : ")));
    QCOMPARE(fx.ui.messages.size(), show ? 1 : 0);
    if (show)
        QCOMPARE(fx.ui.messages.first().text, fx.ui.statuses.first());
}

void TestSchema::runScriptFile_replacements()
{
    TestFixture fx;
    const QString path = writeFile(fx.folder() + QStringLiteral("/t.sql"),
                                   "CREATE TABLE OTELADI_T (A VARCHAR(200))\nGO\n"
                                   "INSERT INTO OTELADI_T (A) VALUES ('DATADIR')\nGO\n");
    // The replacement pairs act on the script text before it runs, both in names, where OTELADI_T
    // becomes FIRMA_T, and inside string literals, where DATADIR becomes /veri.
    const auto r = fx.sdm().schema().RunScriptFile(path, nullptr, false,
                                                   {{QStringLiteral("OTELADI"), QStringLiteral("FIRMA")},
                                                    {QStringLiteral("DATADIR"), QStringLiteral("/veri")}});
    QVERIFY(r.ok());
    QCOMPARE(fx.scalar(QStringLiteral("SELECT A FROM FIRMA_T")).toString(), QStringLiteral("/veri"));
}

void TestSchema::runScriptFile_encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The same script as UTF-8, as UTF-8 with a byte order mark, and as Windows-1254. Each must
    // load so the Turkish letters reach the database unchanged, and the mark must not spoil the
    // first statement.
    const QString text = QStringLiteral("CREATE TABLE S1 (A VARCHAR(20))\nGO\nINSERT INTO S1 (A) VALUES ('Şule Çığ')\nGO\n");
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QStringEncoder cp1254("windows-1254");
    QTest::newRow("Windows-1254") << QByteArray(cp1254.encode(text));
}

void TestSchema::runScriptFile_encodings()
{
    QFETCH(QByteArray, bytes);
    TestFixture fx;
    const QString path = writeFile(fx.folder() + QStringLiteral("/t.sql"), bytes);
    const auto r = fx.sdm().schema().RunScriptFile(path, nullptr, false);
    QVERIFY2(r.ok(), qPrintable(r.errors.join(QLatin1Char('\n'))));
    QCOMPARE(fx.scalar(QStringLiteral("SELECT A FROM S1")).toString(), QStringLiteral("Şule Çığ"));
}

void TestSchema::runScriptFile_missingFile()
{
    TestFixture fx;
    // A missing file counts as one error and, since show is true, produces one message.
    const auto r = fx.sdm().schema().RunScriptFile(fx.folder() + QStringLiteral("/none.sql"), nullptr, true);
    QCOMPARE(r.errors.size(), 1);
    QCOMPARE(fx.ui.messages.size(), 1);
}

void TestSchema::tableList_baseTablesOnly()
{
    TestFixture fx;
    fx.exec(QStringLiteral("CREATE TABLE kucuk (A INTEGER)"));
    // TableList must include a table made with raw SQL, reported in upper case so kucuk appears as
    // KUCUK. It must leave out views such as LOGLISTESI and any internal table whose name starts
    // with SQLITE_.
    const QStringList tables = fx.sdm().TableList(fx.db());
    for (const char *t : {"CONFIG", "LOG", "USER", "SAYACLAR", "UYEKART", "AJANDA", "DOVIZ", "KUCUK"})
        QVERIFY2(tables.contains(QString::fromLatin1(t)), t);
    QVERIFY(viewExists(fx.db(), QStringLiteral("LOGLISTESI")));
    QVERIFY(!tables.contains(QStringLiteral("LOGLISTESI")));
    for (const QString &t : tables)
        QVERIFY2(!t.startsWith(QStringLiteral("SQLITE_")), qPrintable(t));
}

void TestSchema::createTableIfMissing_idempotent()
{
    TestFixture fx;
    const QString defs = QStringLiteral("KODU VARCHAR(10) NOT NULL, ADI VARCHAR(20)");
    // The second argument becomes the primary key, and a repeated call on an existing table
    // neither recreates nor empties it. So the row survives, and a duplicate key fails with a
    // unique violation.
    fx.sdm().CreateTableIfMissing(QStringLiteral("TYENI"), QStringLiteral("KODU"), defs);
    fx.exec(QStringLiteral("INSERT INTO TYENI (KODU,ADI) VALUES ('A','bir')"));
    fx.sdm().CreateTableIfMissing(QStringLiteral("TYENI"), QStringLiteral("KODU"), defs);
    QCOMPARE(count(fx.db(), QStringLiteral("SELECT COUNT(*) FROM TYENI")), 1);
    QVERIFY(column(fx.db(), QStringLiteral("TYENI"), QStringLiteral("KODU")).primaryKey);
    QSqlQuery q = fx.db().query();
    QVERIFY(!fx.db().exec(q, QStringLiteral("INSERT INTO TYENI (KODU,ADI) VALUES ('A','iki')")));
    QCOMPARE(fx.db().lastErrorClass(), SqlErrorClass::UniqueViolation);

    // The @IDENTITY@ placeholder in the column text becomes the engine's identity type, so two
    // inserts without an id get two distinct numbers.
    fx.sdm().CreateTableIfMissing(QStringLiteral("TSAYAC"), QStringLiteral("TSAYACID"),
                                  QStringLiteral("TSAYACID @IDENTITY@, ADI VARCHAR(20)"));
    fx.exec(QStringLiteral("INSERT INTO TSAYAC (ADI) VALUES ('x')"));
    fx.exec(QStringLiteral("INSERT INTO TSAYAC (ADI) VALUES ('y')"));
    QCOMPARE(count(fx.db(), QStringLiteral("SELECT COUNT(DISTINCT TSAYACID) FROM TSAYAC")), 2);
    QVERIFY(column(fx.db(), QStringLiteral("TSAYAC"), QStringLiteral("TSAYACID")).identity);
    QVERIFY(fx.ui.statuses.isEmpty());
}

void TestSchema::createBaseSchema_twiceOnFreshDatabase()
{
    TestFixture fx;
    ScratchDb fresh(QStringLiteral("basetwice"), fx.folder());
    QVERIFY(fx.sdm().TableList(fresh.db).isEmpty());
    // Runs the base schema into an empty scratch database twice. The second run must also succeed,
    // with the same batch count, so every batch has to cope with objects that already exist.
    const auto first = fx.sdm().schema().createBaseSchema(fresh.db, QStringLiteral("BASETWICE"));
    QVERIFY2(first.ok(), qPrintable(first.errors.join(QLatin1Char('\n'))));
    QVERIFY(first.batches > 0);
    const auto second = fx.sdm().schema().createBaseSchema(fresh.db, QStringLiteral("BASETWICE"));
    QVERIFY2(second.ok(), qPrintable(second.errors.join(QLatin1Char('\n'))));
    QCOMPARE(second.batches, first.batches);
    const QStringList tables = fx.sdm().TableList(fresh.db);
    for (const char *t : {"CONFIG", "LOG", "USER", "USERD", "SAYACLAR", "UYEKART", "UYEISLEM", "AJANDA", "DOVIZ"})
        QVERIFY2(tables.contains(QString::fromLatin1(t)), t);
}

// ---------------------------------------------------------------- start-up steps

void TestSchema::startupSteps_createFrameworkTables()
{
    TestFixture fx;
    // Drops the framework tables and runs the start-up steps again. Each table must come back with
    // exactly these columns in this order, plus the stated keys and identity columns. No status
    // line may appear, since failures are reported there.
    for (const char *t : {"ERISIM", "OTEL", "FORMLAR", "FORMDETAY", "TDMENU", "TDCONNSTR"})
        fx.exec(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(t));
    // Clears the catalog cache, so the start-up steps see the tables as missing rather than
    // reading a stale list.
    fx.db().invalidateCatalog();
    fx.sdm().schema().StartupSteps();

    const QStringList erisim = columnNames(fx.db(), QStringLiteral("ERISIM"));
    QCOMPARE(erisim, (QStringList{QStringLiteral("ERISIMID"), QStringLiteral("USERID"), QStringLiteral("SUBEID"),
                                  QStringLiteral("TARIH"), QStringLiteral("SAAT"), QStringLiteral("STATU")}));
    QVERIFY(column(fx.db(), QStringLiteral("ERISIM"), QStringLiteral("ERISIMID")).identity);

    const QStringList otel = columnNames(fx.db(), QStringLiteral("OTEL"));
    QCOMPARE(otel, (QStringList{QStringLiteral("OTEL"), QStringLiteral("ODASAYI"), QStringLiteral("KISISAYI"),
                                QStringLiteral("UNVAN"), QStringLiteral("ADRES"), QStringLiteral("VD"), QStringLiteral("VDNO"),
                                QStringLiteral("YETKILI"), QStringLiteral("TEL"), QStringLiteral("FAX"), QStringLiteral("CEP"),
                                QStringLiteral("OTELADI")}));
    QVERIFY(column(fx.db(), QStringLiteral("OTEL"), QStringLiteral("OTEL")).primaryKey);

    const QString formlar = QStringLiteral(
        "FORMADI CAPTION WSTATE MAXKAYIT LBASLIK KBASLIK DBASLIK WIDTH HEIGHT LGIRIS DGIRIS TARIHALANI TABALAN "
        "TABGENISLIK TABSQL ETIKETLER TABS ETABLENAME ECOLUMNS EORDER FSCRIPT ZORUNLUALAN TASARIMAKTIF "
        "KAYITSAYFASIAKTIF DETAYTABLO DETAYKEY MASTERKEY SCRIPTEVENTS CLASSNAME KAYITAKTIF EFILTER");
    QCOMPARE(columnNames(fx.db(), QStringLiteral("FORMLAR")), formlar.split(QLatin1Char(' ')));
    QVERIFY(column(fx.db(), QStringLiteral("FORMLAR"), QStringLiteral("FORMADI")).primaryKey);
    QCOMPARE(column(fx.db(), QStringLiteral("FORMLAR"), QStringLiteral("FSCRIPT")).kind, FieldKind::Memo);

    const QString formdetay = QStringLiteral(
        "FORMDETAYID FORMADI SAHIBI TABLOADI ALANADI ALANTIPI ALANUZUNLUK ALANETIKETI ETIKETUZAKLIGI UST SOL "
        "YUKSEKLIK GENISLIK GORUNUR SIRALAMA LTABLOSQL LLISTEALANI LKEYALANI SECIMLISTESI OBJEADI CLASSNAME PARENT");
    QCOMPARE(columnNames(fx.db(), QStringLiteral("FORMDETAY")), formdetay.split(QLatin1Char(' ')));
    QVERIFY(column(fx.db(), QStringLiteral("FORMDETAY"), QStringLiteral("FORMDETAYID")).primaryKey);

    QCOMPARE(columnNames(fx.db(), QStringLiteral("TDMENU")),
             QStringLiteral("MENUID FORMADI CAPTION USTMENU TUR KOMUT").split(QLatin1Char(' ')));
    QVERIFY(column(fx.db(), QStringLiteral("TDMENU"), QStringLiteral("MENUID")).identity);
    QCOMPARE(columnNames(fx.db(), QStringLiteral("TDCONNSTR")),
             QStringLiteral("TDCONNSTRID DEFAULTSTR CONNSTR ADI DBNAME").split(QLatin1Char(' ')));
    QVERIFY(column(fx.db(), QStringLiteral("TDCONNSTR"), QStringLiteral("TDCONNSTRID")).identity);
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));
}

void TestSchema::startupSteps_oldOtelGainsColumns()
{
    TestFixture fx;
    // Replaces OTEL with an old two-column form and removes every new-column marker, so the
    // start-up steps must add the remaining columns again. Clearing the config cache makes the
    // deleted markers count as absent.
    fx.exec(QStringLiteral("DROP TABLE IF EXISTS OTEL"));
    fx.exec(QStringLiteral("CREATE TABLE OTEL (OTEL VARCHAR(50) NOT NULL PRIMARY KEY, ODASAYI INTEGER)"));
    fx.exec(QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR='Guncelleme YeniAlanlar'"));
    fx.sdm().ConfigCacheClear();
    fx.db().invalidateCatalog();
    fx.sdm().schema().StartupSteps();
    const QStringList otel = columnNames(fx.db(), QStringLiteral("OTEL"));
    for (const char *c : {"OTELADI", "UNVAN", "ADRES", "VD", "VDNO", "TEL", "FAX", "CEP", "YETKILI", "KISISAYI"})
        QVERIFY2(otel.contains(QString::fromLatin1(c)), c);
    QCOMPARE(column(fx.db(), QStringLiteral("OTEL"), QStringLiteral("OTELADI")).size, 20);
    QCOMPARE(column(fx.db(), QStringLiteral("OTEL"), QStringLiteral("KISISAYI")).kind, FieldKind::Integer);
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("OTEL KISISAYI Eklendi")), QStringLiteral("1"));
    // Markers for other tables, such as USER's USERID, are written again too, because all of them
    // were deleted.
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("USER USERID Eklendi")), QStringLiteral("1"));
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));
}

void TestSchema::logView_readable()
{
    TestFixture fx;
    // The fixture's start already made LOGLISTESI at version 2. A LOG row written through the
    // quoted reserved column names USER and TABLE must come out of the view as KULLANICI and
    // TABLOADI, with LOGID filled in.
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme"), QStringLiteral("LOGLISTESI 2 Olusturuldu")), QStringLiteral("1"));
    fx.exec(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,\"USER\",ISLEM,\"TABLE\",KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
                           "('2026-12-15 00:00:00','10:30:00','ADMIN','EKLE','UYEKART','12','ADI','Ali')"));
    QSqlQuery q = fx.db().query();
    QVERIFY(fx.db().exec(q, QStringLiteral("SELECT LOGID,TARIH,SAAT,KULLANICI,ISLEM,TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK "
                                           "FROM LOGLISTESI")));
    QVERIFY(q.next());
    QVERIFY(q.value(0).toInt() > 0);
    QCOMPARE(q.value(3).toString(), QStringLiteral("ADMIN"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("EKLE"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("UYEKART"));
    QCOMPARE(q.value(6).toString(), QStringLiteral("Ali"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("12"));
    QVERIFY(!q.next());
}

void TestSchema::tfdmCreate_agendaViews()
{
    TestFixture fx;
    TFDM fdm(fx.sdm());
    // TFDM::create makes both agenda views and writes their version markers.
    fdm.create();
    QVERIFY(viewExists(fx.db(), QStringLiteral("VWAJANDA3")));
    QVERIFY(viewExists(fx.db(), QStringLiteral("QAJANDA")));
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme"), QStringLiteral("VWAJANDA3 5 Olusturuldu")), QStringLiteral("1"));
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme"), QStringLiteral("QAJANDA 7 Olusturuldu")), QStringLiteral("1"));
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));

    fx.exec(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI) VALUES (1,'Ayşe')"));
    fx.exec(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI) VALUES (2,'Can')"));
    fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI) VALUES (3,'Masaj')"));
    // This appointment has two staff ids, while the next one has GOREVLIID2 set to 0. So QAJANDA
    // should list the first twice, once per staff member, and the second only once.
    fx.exec(QStringLiteral("INSERT INTO AJANDA (START,FINISH,CAPTION,GOREVLIID,GOREVLIID2,HIZMETID,UYEID,UCRET) VALUES "
                           "('2026-12-15 10:30:00','2026-12-15 11:30:00','Masaj',1,2,3,7,150)"));
    fx.exec(QStringLiteral("INSERT INTO AJANDA (START,FINISH,CAPTION,GOREVLIID,GOREVLIID2,HIZMETID,UYEID) VALUES "
                           "('2026-12-16 09:00:00','2026-12-16 10:00:00','Tek',1,0,3,8)"));
    const int twoStaff = fx.scalar(QStringLiteral("SELECT ID FROM AJANDA WHERE UYEID=7")).toInt();

    QSqlQuery q = fx.db().query();
    // The SQL text reads ID=0 followed by the number, which still compares numerically; for id 5
    // it becomes ID=05 and matches 5.
    QVERIFY(fx.db().exec(q, QStringLiteral("SELECT GOREVLIID FROM QAJANDA WHERE ID=0") + QString::number(twoStaff)
                                + QStringLiteral(" ORDER BY GOREVLIID")));
    QStringList staff;
    while (q.next())
        staff << q.value(0).toString();
    QCOMPARE(staff, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(count(fx.db(), QStringLiteral("SELECT COUNT(*) FROM QAJANDA WHERE UYEID=8")), 1);

    // VWAJANDA3 keeps one row per appointment, with names taken from the lookup tables, the date
    // cut back to midnight and the start time given as hours and minutes.
    QVERIFY(fx.db().exec(q, QStringLiteral("SELECT HIZMETADI,GOREVLIADI,TARIH,SAAT,UCRET FROM VWAJANDA3 WHERE ID=0")
                                + QString::number(twoStaff)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Masaj"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("Ayşe"));
    QCOMPARE(SqlDialect::dateTimeText(SqlDialect::parseDateTime(q.value(2))), QStringLiteral("2026-12-15 00:00:00"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("10:30"));
    QCOMPARE(q.value(4).toDouble(), 150.0);
    QVERIFY(!q.next());
    QCOMPARE(count(fx.db(), QStringLiteral("SELECT COUNT(*) FROM VWAJANDA3")), 2);
}

// A database made before the front desk's indexes were in the base script gets them once.
void TestSchema::tfdmCreate_frontDeskIndexesOnOlderDatabases()
{
    TestFixture fx;
    // Drops the indexes that the base script created, and create must then build each again. The
    // existence query returns a row only when the index exists, so a null or invalid result means
    // it is missing.
    const QStringList indexes {QStringLiteral("IX_UYEGELIS_ACIK"), QStringLiteral("UX_UYEGELIS_ANAHTARNO"),
                               QStringLiteral("UX_UYEKART_KARTNO"), QStringLiteral("IX_UYEKART_ADI_UP"),
                               QStringLiteral("IX_UYEKART_SOYADI_UP"), QStringLiteral("IX_UYEKART_KARTNO_UP"),
                               QStringLiteral("IX_UYEKART_UYEBITIS")};
    for (const QString &index : indexes)
        fx.exec(QStringLiteral("DROP INDEX ") + index);
    TFDM fdm(fx.sdm());
    fdm.create();
    for (const QString &index : indexes) {
        const QVariant found = fx.scalar(fx.db().dialect().indexExistsSql(index));
        QVERIFY2(found.isValid() && !found.isNull(), qPrintable(index));
    }
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));
}

// ---------------------------------------------------------------- database creation

void TestSchema::databaseYarat_demoNeverAsks()
{
    TestFixture fx;
    const QString name = QStringLiteral("RVTDEMO%1").arg(QCoreApplication::applicationPid());
    DropServerDatabase cleanup{name};
    // A yes is queued but must never be used: no question is asked. The settings must still point
    // at the fixture's database afterwards, so the new database did not become the default.
    fx.ui.confirmAnswers.enqueue(true);
    QVERIFY(fx.sdm().DatabaseYarat(name));
    QVERIFY(fx.ui.questions.isEmpty());
    QVERIFY(fx.sdm().DatabaseExists(name));
    QCOMPARE(fx.sdm().DatabaseIniRead(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("-")),
             fx.kind() == DbKind::PostgreSQL ? fx.databaseName() : QStringLiteral("-"));
    QCOMPARE(fx.sdm().DatabaseIniRead(QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("-")),
             fx.kind() == DbKind::SQLite ? QStringLiteral("DB/MORVANI.db") : QStringLiteral("-"));
}

void TestSchema::databaseYarat_refusesBadNames_data()
{
    // Names that must be refused: punctuation, a blank, a quote followed by SQL, a relative path,
    // a non-ASCII letter, and the name of the setup database.
    QTest::addColumn<QString>("name");
    QTest::newRow("dash") << QStringLiteral("yeni-firma");
    QTest::newRow("blank inside") << QStringLiteral("yeni firma");
    QTest::newRow("quote") << QStringLiteral("x\";DROP DATABASE postgres;--");
    QTest::newRow("path") << QStringLiteral("../disari");
    QTest::newRow("Turkish letter") << QStringLiteral("ŞİRKET");
    QTest::newRow("the setup database") << QStringLiteral("zerazazora");
}

void TestSchema::databaseYarat_refusesBadNames()
{
    QFETCH(QString, name);
    TestFixture fx;
    // Comparing the DB folder listing before and after, and checking for disari.db one level up,
    // shows that a refused name creates no file anywhere.
    const QStringList before = QDir(fx.folder() + QStringLiteral("/DB")).entryList(QDir::Files);
    QVERIFY(!fx.sdm().DatabaseYarat(name));
    QCOMPARE(fx.ui.messages.size(), 1);
    QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Warning);
    QVERIFY(fx.ui.questions.isEmpty());
    QCOMPARE(QDir(fx.folder() + QStringLiteral("/DB")).entryList(QDir::Files), before);
    QVERIFY(!QFileInfo::exists(fx.folder() + QStringLiteral("/disari.db")));
}

void TestSchema::databaseYarat_createsWithBaseTables_data()
{
    QTest::addColumn<bool>("makeDefault");
    QTest::newRow("made the default") << true;
    QTest::newRow("not the default") << false;
}

void TestSchema::databaseYarat_createsWithBaseTables()
{
    QFETCH(bool, makeDefault);
    TestFixture fx;
    const QString name = QStringLiteral("RVTNEW%1").arg(QCoreApplication::applicationPid());
    DropServerDatabase cleanup{name};
    QVERIFY(!fx.sdm().DatabaseExists(name));
    // The single question asks whether the new database should become the default, and makeDefault
    // answers it. busyDepth back at 0 means every busy indicator that was started was also ended.
    // Depending on the answer, the settings then name either the new database or still the
    // fixture's own.
    fx.ui.confirmAnswers.enqueue(makeDefault);
    QVERIFY(fx.sdm().DatabaseYarat(name));
    QCOMPARE(fx.ui.questions, QStringList{QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")});
    QCOMPARE(fx.ui.texts().last(), name + QStringLiteral(" isimli veritabanı başarı ile yaratıldı."));
    QCOMPARE(fx.ui.busyDepth, 0);
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));

    TMorvaniDB created(QStringLiteral("created"));
    if (fx.kind() == DbKind::SQLite) {
        QVERIFY(QFileInfo::exists(fx.folder() + QStringLiteral("/DB/") + name + QStringLiteral(".db")));
        created.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + fx.folder() + QStringLiteral("/DB/") + name
                                    + QStringLiteral(".db"));
        QCOMPARE(fx.sdm().DatabaseIniRead(QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası"), QString()),
                 makeDefault ? QStringLiteral("DB/") + name + QStringLiteral(".db") : QStringLiteral("DB/MORVANI.db"));
    } else {
        created.setConnectionString(ScratchDb::serverString(name));
        QCOMPARE(fx.sdm().DatabaseIniRead(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QString()),
                 makeDefault ? name : fx.databaseName());
    }
    const QStringList tables = fx.sdm().TableList(created);
    for (const char *t : {"CONFIG", "LOG", "USER", "SAYACLAR", "UYEKART", "UYEGELIS", "AJANDA", "DOVIZ"})
        QVERIFY2(tables.contains(QString::fromLatin1(t)), t);
    // the new database works with the compatibility functions of hand-written reports
    QCOMPARE(created.scalar(QStringLiteral("SELECT CHARINDEX('b','abc')")).toInt(), 2);
    created.close();
}

void TestSchema::databaseYarat_existingReturnsTrue()
{
    TestFixture fx;
    const QString name = QStringLiteral("RVTVAR%1").arg(QCoreApplication::applicationPid());
    DropServerDatabase cleanup{name};
    // Creates the database and adds a row, so the second call can show it keeps existing data.
    QVERIFY(fx.sdm().DatabaseYarat(name));
    TMorvaniDB created(QStringLiteral("created"));
    created.setConnectionString(fx.kind() == DbKind::SQLite
                                    ? QStringLiteral("Provider=SQLite;Data Source=") + fx.folder() + QStringLiteral("/DB/")
                                          + name + QStringLiteral(".db")
                                    : ScratchDb::serverString(name));
    created.execOrThrow(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('EUR','Avro')"));
    created.close();
    // Clears what the UI recorded, so the checks below see only the second call.
    fx.ui.clear();
    // a second creation finds it and leaves it as it is
    QVERIFY(fx.sdm().DatabaseYarat(name.toLower()));
    QVERIFY(fx.ui.questions.isEmpty());
    QVERIFY(fx.ui.messages.isEmpty());
    QCOMPARE(created.scalar(QStringLiteral("SELECT ADI FROM DOVIZ WHERE KODU='EUR'")).toString(), QStringLiteral("Avro"));
    created.close();
}

void TestSchema::databaseYarat_cancelledInput_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("blank") << false;
}

void TestSchema::databaseYarat_cancelledInput()
{
    QFETCH(bool, cancel);
    TestFixture fx;
    // With no name given, DatabaseYarat prompts for one. A cancelled prompt and an answer of only
    // blanks both end with false and no message.
    fx.ui.inputAnswers.enqueue(cancel ? std::optional<QString>() : std::optional<QString>(QStringLiteral("   ")));
    QVERIFY(!fx.sdm().DatabaseYarat());
    QCOMPARE(fx.ui.questions, QStringList{QStringLiteral("Şirket Kodunu Giriniz|Boşluk veya Noktalama İşareti Olmamalıdır")});
    QVERIFY(fx.ui.messages.isEmpty());
}

void TestSchema::ensureSetupDatabase_createsAndSeeds()
{
    TestFixture fx;
    // deploy puts the shipped files into the fixture folder, including the LANGSENT seed script.
    ShippedFiles::deploy(fx.context);
    const QString seedPath = fx.folder() + QStringLiteral("/LANG/LANGSENT.sql");
    QVERIFY(QFileInfo::exists(seedPath));
    DropServerDatabase cleanup;
    TMorvaniDB setup(QStringLiteral("DBSetupTest"));
    if (fx.kind() == DbKind::SQLite) {
        // the start made the setup file; remove it to make it again
        const QString file = fx.folder() + QStringLiteral("/DB/ZERAZAZORA.db");
        QVERIFY(QFileInfo::exists(file));
        // The setup connection is closed first, so the file is not held open while it is removed.
        fx.sdm().DBSetup.close();
        // SQLite may keep -wal and -shm files beside the database, so all three are removed and
        // nothing of the old file survives.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    } else {
        // the server's own setup database is shared; this test makes one of its own
        fx.sdm().connection().setupDatabaseName = QStringLiteral("rvt_setup_%1").arg(QCoreApplication::applicationPid());
        cleanup.name = fx.sdm().connection().setupDatabaseName;
        QVERIFY(!fx.sdm().DatabaseExists(cleanup.name));
    }
    fx.sdm().schema().EnsureSetupDatabase(setup);
    QVERIFY2(fx.ui.messages.isEmpty(), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
    if (fx.kind() == DbKind::SQLite)
        QCOMPARE(ConnectionString(setup.connectionString()).dataSource(), fx.folder() + QStringLiteral("/DB/ZERAZAZORA.db"));
    else
        QVERIFY(fx.sdm().DatabaseExists(cleanup.name));

    QSqlQuery q = setup.query();
    QVERIFY(setup.exec(q, QStringLiteral("SELECT LANGCODE,LANGNAME FROM LANGCODE ORDER BY LANGCODE")));
    QStringList langs;
    while (q.next())
        langs << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    // All eight language codes must be seeded, in code order.
    QCOMPARE(langs, QStringLiteral("AR=ARABIC DE=DEUTSCH EN=ENGLISH FR=FRENCH IT=ITALIAN NL=DUTCH RU=RUSSIAN TR=TURKCE")
                        .split(QLatin1Char(' ')));

    // every row of the shipped seed arrived, and the counter follows the highest number
    const QString seed = QString::fromUtf8([&] {
        QFile f(seedPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    // Counts the INSERT statements for LANGSENT in the seed text; each one must have become one
    // row.
    const int seedRows = seed.count(QStringLiteral("INSERT INTO LANGSENT ("));
    QVERIFY(seedRows > 0);
    QCOMPARE(count(setup, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")), seedRows);
    QVERIFY(count(setup, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")) > 0);
    const int maxId = count(setup, QStringLiteral("SELECT MAX(LANGSENTID) FROM LANGSENT"));
    // The counter row is set to the highest id plus 10, and exactly one such row exists. For
    // example, a seed whose top LANGSENTID is 500 leaves SIRANO at 510.
    QCOMPARE(count(setup, QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='LANGSENT'")), maxId + 10);
    QCOMPARE(count(setup, QStringLiteral("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME='LANGSENT'")), 1);

    // a second run on the existing setup database leaves it as it is
    setup.execOrThrow(QStringLiteral("UPDATE SAYACLAR SET SIRANO=99999 WHERE TABLENAME='LANGSENT'"));
    fx.sdm().schema().EnsureSetupDatabase(setup);
    // The counter is still 99999 and there are still eight codes, so the second run neither
    // reseeded nor reset anything.
    QCOMPARE(count(setup, QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='LANGSENT'")), 99999);
    QCOMPARE(count(setup, QStringLiteral("SELECT COUNT(*) FROM LANGCODE")), 8);
    setup.close();
}

// ---------------------------------------------------------------- company copy

void TestSchema::copyDatabase_commonTablesKeepNumbers()
{
    // Source and target share T1 and T2 with partly different columns, and each side also has a
    // table the other lacks. copyDatabase copies only the tables and columns present on both
    // sides. So ESKI is dropped, YENI stays null, SADECEKAYNAK is not created and SADECEHEDEF
    // stays empty.
    TestFixture fx;
    ScratchDb src(QStringLiteral("copysrc"), fx.folder());
    ScratchDb dst(QStringLiteral("copydst"), fx.folder());
    const QString identity = src.db.dialect().identityColumnType();
    // The identity and money types come from the dialect, so the same statements run on both
    // engines.
    src.exec(QStringLiteral("CREATE TABLE T1 (ID %1, ADI VARCHAR(10), ADET INTEGER, TUTAR %2, TARIH TIMESTAMP, ESKI VARCHAR(5))")
                 .arg(identity, src.db.dialect().moneyType()));
    // The column names USER, TABLE and NOT are reserved words, so the copy must quote them.
    src.exec(QStringLiteral("CREATE TABLE T2 (T1ID INTEGER, \"USER\" VARCHAR(15), \"TABLE\" VARCHAR(15), \"NOT\" VARCHAR(20))"));
    src.exec(QStringLiteral("CREATE TABLE SADECEKAYNAK (A INTEGER)"));
    // The doubled quote stores O'Neil, which checks that copied text keeps its apostrophe.
    src.exec(QStringLiteral("INSERT INTO T1 (ID,ADI,ADET,TUTAR,TARIH,ESKI) VALUES (5,'O''Neil',3,12.5,'2026-12-15 10:30:00','x')"));
    src.exec(QStringLiteral("INSERT INTO T1 (ID,ADI,ADET,TUTAR,TARIH,ESKI) VALUES (9,'Şule',NULL,NULL,NULL,'y')"));
    src.exec(QStringLiteral("INSERT INTO T2 (T1ID,\"USER\",\"TABLE\",\"NOT\") VALUES (9,'KASA1','UYEKART','not')"));
    src.exec(QStringLiteral("INSERT INTO SADECEKAYNAK (A) VALUES (1)"));
    dst.exec(QStringLiteral("CREATE TABLE T1 (ID %1, ADI VARCHAR(10), ADET INTEGER, TUTAR %2, TARIH TIMESTAMP, YENI VARCHAR(5))")
                 .arg(identity, dst.db.dialect().moneyType()));
    dst.exec(QStringLiteral("CREATE TABLE T2 (T1ID INTEGER, \"USER\" VARCHAR(15), \"TABLE\" VARCHAR(15), \"NOT\" VARCHAR(20))"));
    dst.exec(QStringLiteral("CREATE TABLE SADECEHEDEF (A INTEGER)"));

    QVERIFY(fx.sdm().schema().copyDatabase(src.db, dst.db));
    QVERIFY2(fx.ui.questions.isEmpty(), qPrintable(fx.ui.questions.join(QLatin1Char('\n'))));
    // Each copied table is reported as a status line of the form source > target; a table missing
    // from the target gets none.
    QVERIFY(fx.ui.statuses.contains(QStringLiteral("T1 > T1")));
    QVERIFY(!fx.ui.statuses.contains(QStringLiteral("SADECEKAYNAK > SADECEKAYNAK")));

    QSqlQuery q = dst.db.query();
    QVERIFY(dst.db.exec(q, QStringLiteral("SELECT ID,ADI,ADET,TUTAR,TARIH,YENI FROM T1 ORDER BY ID")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 5); // the numbers other tables refer to stay
    QCOMPARE(q.value(1).toString(), QStringLiteral("O'Neil"));
    QCOMPARE(q.value(2).toInt(), 3);
    QCOMPARE(q.value(3).toDouble(), 12.5);
    QCOMPARE(SqlDialect::dateTimeText(SqlDialect::parseDateTime(q.value(4))), QStringLiteral("2026-12-15 10:30:00"));
    QVERIFY(q.value(5).isNull());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 9);
    QCOMPARE(q.value(1).toString(), QStringLiteral("Şule"));
    QVERIFY(q.value(2).isNull());
    QVERIFY(!q.next());
    QVERIFY(dst.db.exec(q, QStringLiteral("SELECT T1.ADI,T2.\"USER\",T2.\"TABLE\",T2.\"NOT\" FROM T2 INNER JOIN T1 ON T1.ID=T2.T1ID")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Şule"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("KASA1"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("UYEKART"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("not"));
    QCOMPARE(count(dst.db, QStringLiteral("SELECT COUNT(*) FROM SADECEHEDEF")), 0);
    QVERIFY(!dst.db.tableExists(QStringLiteral("SADECEKAYNAK")));
    // the destination's numbering goes on after the copied rows
    dst.exec(QStringLiteral("INSERT INTO T1 (ADI) VALUES ('yeni')"));
    // The copied ids were 5 and 9, so the next generated id must be 10. The copy therefore has to
    // move the numbering past the copied rows.
    QCOMPARE(count(dst.db, QStringLiteral("SELECT ID FROM T1 WHERE ADI='yeni'")), 10);
}

void TestSchema::copyDatabase_failureAsksAndStops()
{
    TestFixture fx;
    ScratchDb src(QStringLiteral("copysrc"), fx.folder());
    ScratchDb dst(QStringLiteral("copydst"), fx.folder());
    // The target's A1 requires ADI to be NOT NULL while the source row holds null, so copying A1
    // always fails; B1 copies cleanly.
    src.exec(QStringLiteral("CREATE TABLE A1 (K INTEGER, ADI VARCHAR(10))"));
    src.exec(QStringLiteral("CREATE TABLE B1 (K INTEGER)"));
    src.exec(QStringLiteral("INSERT INTO A1 (K,ADI) VALUES (1,NULL)"));
    src.exec(QStringLiteral("INSERT INTO B1 (K) VALUES (1)"));
    dst.exec(QStringLiteral("CREATE TABLE A1 (K INTEGER, ADI VARCHAR(10) NOT NULL)"));
    dst.exec(QStringLiteral("CREATE TABLE B1 (K INTEGER)"));

    // retry: no; go on with the other tables: no
    fx.ui.confirmAnswers << false << false;
    // Answering no to both the retry and the go-on question stops the whole copy. It returns false
    // with one message, and B1 is not copied either, since it comes after A1.
    QVERIFY(!fx.sdm().schema().copyDatabase(src.db, dst.db));
    QCOMPARE(fx.ui.questions.size(), 2);
    QVERIFY(fx.ui.questions.at(0).startsWith(QStringLiteral("Hata :")));
    QVERIFY(fx.ui.questions.at(0).endsWith(QStringLiteral("Tekrar Denensin mi ?")));
    QVERIFY(fx.ui.questions.at(1).startsWith(QStringLiteral("A1 tablosu aktarılamadı.Devam Edilsin mi ?\n")));
    QCOMPARE(fx.ui.texts(), QStringList{QStringLiteral("Aktarım işlemi kullanıcı tarafından durduruldu.")});
    QCOMPARE(count(dst.db, QStringLiteral("SELECT COUNT(*) FROM A1")), 0);
    QCOMPARE(count(dst.db, QStringLiteral("SELECT COUNT(*) FROM B1")), 0);

    // retry: yes; stop after the second failure: yes; go on: yes
    fx.ui.clear();
    fx.ui.confirmAnswers << true << true << true;
    QVERIFY(fx.sdm().schema().copyDatabase(src.db, dst.db));
    // After the retry, the second failure asks whether to stop. Even a yes there still leads to
    // the go-on question, and a yes there copies B1 and returns true while A1 stays empty.
    QCOMPARE(fx.ui.questions.size(), 3);
    QVERIFY(fx.ui.questions.at(1).startsWith(QStringLiteral("Yine Hata Oluştu; Durdurulsun mu ?\n Hata: ")));
    QCOMPARE(fx.ui.questions.at(2), QStringLiteral("A1 tablosu aktarılamadı.Devam Edilsin mi ?\nAktarım Durduruldu"));
    QCOMPARE(count(dst.db, QStringLiteral("SELECT COUNT(*) FROM A1")), 0);
    QCOMPARE(count(dst.db, QStringLiteral("SELECT COUNT(*) FROM B1")), 1);
}

void TestSchema::versionUpgrade_data()
{
    // The answers feed the confirm prompts in order, and each row stops the flow at a different
    // point. The points are: declining at once, giving no company code, declining before the copy,
    // and the final question about making the new database the default. created, copied and
    // madeDefault are the results expected at that point.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("giveCode");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("madeDefault");
    using A = QList<bool>;
    QTest::newRow("declined at the start") << A{false} << true << false << false << false;
    QTest::newRow("no company code") << A{true} << false << false << false << false;
    QTest::newRow("declined before the copy") << A{true, false} << true << true << false << false;
    QTest::newRow("not made the default") << A{true, true, false} << true << true << true << false;
    QTest::newRow("made the default") << A{true, true, true} << true << true << true << true;
}

void TestSchema::versionUpgrade()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, giveCode);
    QFETCH(bool, created);
    QFETCH(bool, copied);
    QFETCH(bool, madeDefault);
    TestFixture fx;
    const QString name = QStringLiteral("RVTUP%1").arg(QCoreApplication::applicationPid());
    DropServerDatabase cleanup{name};
    // EUR is a row that exists only in the fixture's database, so finding it in the target shows
    // the copy happened.
    fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('EUR','Avro')"));
    // Inserting and then deleting an earlier user means KASA1's USERID is not the first number, so
    // the copy is shown to keep the exact id.
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI) VALUES ('SILINECEK','x')"));
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI) VALUES ('KASA1','Ali')"));
    fx.exec(QStringLiteral("DELETE FROM \"USER\" WHERE KODU='SILINECEK'"));
    const int userId = fx.scalar(QStringLiteral("SELECT USERID FROM \"USER\" WHERE KODU='KASA1'")).toInt();
    for (bool a : answers)
        fx.ui.confirmAnswers.enqueue(a);
    if (giveCode)
        fx.ui.inputAnswers.enqueue(name);
    const QString before = fx.sdm().connection().databaseName;

    // VersionUpgrade returns true only when the new database became the default. The connection's
    // database name then switches to it, as a DB/ file path on SQLite or a plain name on the
    // server.
    QCOMPARE(fx.sdm().schema().VersionUpgrade(), madeDefault);
    QCOMPARE(fx.sdm().DatabaseExists(name), created);
    QCOMPARE(fx.ui.busyDepth, 0);
    if (created) {
        TMorvaniDB target(QStringLiteral("target"));
        target.setConnectionString(fx.kind() == DbKind::SQLite
                                       ? QStringLiteral("Provider=SQLite;Data Source=") + fx.folder() + QStringLiteral("/DB/")
                                             + name + QStringLiteral(".db")
                                       : ScratchDb::serverString(name));
        // UYEKART exists as soon as the database is created, even in the row that declines before
        // the copy, so base tables come with creation.
        QVERIFY(target.tableExists(QStringLiteral("UYEKART")));
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU='EUR'")).toInt(), copied ? 1 : 0);
        if (copied)
            QCOMPARE(target.scalar(QStringLiteral("SELECT USERID FROM \"USER\" WHERE KODU='KASA1'")).toInt(), userId);
        target.close();
    }
    if (madeDefault) {
        QVERIFY(fx.ui.texts().contains(QStringLiteral("Versiyon Yenileme Basariyla Tamamlanmstir !")));
        QCOMPARE(fx.sdm().connection().databaseName,
                 fx.kind() == DbKind::SQLite ? QStringLiteral("DB/") + name + QStringLiteral(".db") : name);
    } else {
        // In every other case the session stays on the database it had before.
        QCOMPARE(fx.sdm().connection().databaseName, before);
    }
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
