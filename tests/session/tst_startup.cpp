/*
 * Checks what TFSDM::create does at start-up. It creates, applies and reduces each CONFIG setting,
 * reads the report title from Database.Ini, picks the menu file and adds the local currency row.
 * It also builds the folders, resets session values, makes a first database in an empty folder,
 * and reacts to unreachable, cancelled, damaged, read-only and empty databases. The settings table
 * drives three data-driven tests through addSettingColumns. fields() maps each field name to a
 * getter and a poisoner on ProgramContext, so a test spoils the field, calls create and reads back
 * what create set. ShippedFiles::deploy is checked last, with the DB/Shipped.Ini manifest of
 * SHA-256 digests that decides which files on disk may be replaced.
 */
#include "TestFixture.h"

#include "security/DatabaseSelection.h"
#include "session/ShippedFiles.h"
#include "core/ConnectionString.h"
#include "core/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// The context values the start-up settings set, read and poisoned by name.
struct FieldAccess
{
    // Renders the field as text comparable with the Setting strings: "1" or "0" for bools, decimal
    // digits for ints, the value itself for strings.
    std::function<QString(const ProgramContext &)> get;
    std::function<void(ProgramContext &)> poison; // a value no setting gives
};

// Pointer-to-member template, one instantiation per bool field. Poisoning flips the field, so it
// differs from what it held before create runs.
template<bool ProgramContext::*M>
FieldAccess flag()
{
    return {[](const ProgramContext &c) { return c.*M ? QStringLiteral("1") : QStringLiteral("0"); },
            [](ProgramContext &c) { c.*M = !(c.*M); }};
}

// Poisons an int field with -99, which no Setting row expects.
template<int ProgramContext::*M>
FieldAccess number()
{
    return {[](const ProgramContext &c) { return QString::number(c.*M); }, [](ProgramContext &c) { c.*M = -99; }};
}

template<QString ProgramContext::*M>
FieldAccess text()
{
    return {[](const ProgramContext &c) { return c.*M; }, [](ProgramContext &c) { c.*M = QStringLiteral("zehir"); }};
}

const QHash<QString, FieldAccess> &fields()
{
    // Built once on first call. Each key must equal some Setting::field: QHash::value on an
    // unknown key returns a FieldAccess with empty std::function members, and calling one throws
    // std::bad_function_call.
    static const QHash<QString, FieldAccess> map = {
        {QStringLiteral("excelBackgroundColours"), flag<&ProgramContext::excelBackgroundColours>()},
        {QStringLiteral("listOutputKind"), number<&ProgramContext::listOutputKind>()},
        {QStringLiteral("userMenuByNetworkUser"), flag<&ProgramContext::userMenuByNetworkUser>()},
        {QStringLiteral("oddEvenBold"), flag<&ProgramContext::oddEvenBold>()},
        {QStringLiteral("showReportSqlFilter"), flag<&ProgramContext::showReportSqlFilter>()},
        {QStringLiteral("noRightsMessage"), text<&ProgramContext::noRightsMessage>()},
        {QStringLiteral("settingsCacheOn"), flag<&ProgramContext::settingsCacheOn>()},
        {QStringLiteral("listRecordLimit"), number<&ProgramContext::listRecordLimit>()},
        {QStringLiteral("statementLogOn"), flag<&ProgramContext::statementLogOn>()},
        {QStringLiteral("formNameCapture"), flag<&ProgramContext::formNameCapture>()},
        {QStringLiteral("trialBalanceByDifference"), flag<&ProgramContext::trialBalanceByDifference>()},
        {QStringLiteral("screenOutputReadOnly"), flag<&ProgramContext::screenOutputReadOnly>()},
        {QStringLiteral("mdiStandard"), flag<&ProgramContext::mdiStandard>()},
        {QStringLiteral("slowLogOn"), flag<&ProgramContext::slowLogOn>()},
        {QStringLiteral("slowLogThresholdSeconds"), number<&ProgramContext::slowLogThresholdSeconds>()},
        {QStringLiteral("gridContentBold"), flag<&ProgramContext::gridContentBold>()},
        {QStringLiteral("turkishComponentTexts"), flag<&ProgramContext::turkishComponentTexts>()},
        {QStringLiteral("localCurrency"), text<&ProgramContext::localCurrency>()},
        {QStringLiteral("mainCurrency"), text<&ProgramContext::mainCurrency>()},
    };
    return map;
}

// One start-up setting: where it lives, its default, the context field it sets, and what a
// stored value and an empty one make of that field.
struct Setting
{
    // Row tag shown in test output.
    const char *name;
    const char *section;
    const char *key;
    // True for a per-computer setting: its section is prefixed "DESK1-", the same computer name
    // the menuFile test expects in "DESK1.MNU".
    bool terminal;
    // The text create must write when the row is missing, and the field's value afterwards.
    const char *defaultValue;
    const char *field;
    // What the test stores in CONFIG beforehand. storedApplied is the field afterwards, which can
    // differ: "usd" is applied as "USD" while CONFIG keeps "usd".
    const char *stored;
    const char *storedApplied;
    // The field after an empty stored value. Bools become "0" and the two currencies "". The
    // record limit and slow threshold fall back to their defaults 1000 and 3.
    const char *emptyApplied;
};

// Section and key strings are compared exactly. The trailing blank of "Std Formda Yazi Koyu " and
// the two spellings of the report design section must stay as written.
const Setting settings[] = {
    {"excel colours", "Excel", "Excelde Background Renkleri Kullan", false, "1", "excelBackgroundColours", "0", "0", "0"},
    {"list output kind", "Printer", "Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)", true, "0",
     "listOutputKind", "2", "2", "0"},
    {"menu by network user", "Menu", "Kullanıcı Tanımlı Raporlar Network User Name Gore", false, "0", "userMenuByNetworkUser",
     "1", "1", "0"},
    {"bold rows", "Gorunum", "Std Formda Yazi Koyu ", false, "0", "oddEvenBold", "1", "1", "0"},
    {"SQL filter on reports", "Rapor Tasarım", "Raporlarken SQL i Filitreleri ile Birlikte Göster", false, "0",
     "showReportSqlFilter", "1", "1", "0"},
    {"no rights message", "Sistem", "Ozel Yetkiniz Yok Mesajı", false, "", "noRightsMessage", "Yöneticinize başvurun",
     "Yöneticinize başvurun", ""},
    {"settings cache", "Sistem", "Parametreleri Hafızada Tut", false, "1", "settingsCacheOn", "0", "0", "0"},
    {"list record limit", "DataSet", "Listelerde Std Kayit Sayisi", false, "1000", "listRecordLimit", "250", "250", "1000"},
    {"statement log", "Sistem", "Log Tutma Aktif", false, "1", "statementLogOn", "0", "0", "0"},
    {"form name capture", "Sistem", "Form Adı Kaydet Modu", false, "0", "formNameCapture", "1", "1", "0"},
    {"trial balance by difference", "Genel Tanimlar", "Mizanda Bakiye Sutunlarini Fark Alarak Hesapla", false, "0",
     "trialBalanceByDifference", "1", "1", "0"},
    {"screen output read-only", "Rapor Tasarim", "Ekran Ciktisina Mudahale Edilemesin", false, "1", "screenOutputReadOnly",
     "0", "0", "0"},
    {"MDI", "Sistem", "MDI Sistem Std Olarak Aktif", false, "1", "mdiStandard", "0", "0", "0"},
    {"slow statement log", "Sistem", "UZUNSQL Log tutma aktif", false, "0", "slowLogOn", "1", "1", "0"},
    {"slow statement threshold", "Sistem", "UZUNSQL logu icin alt limit (3 sn.)", false, "3", "slowLogThresholdSeconds",
     "7", "7", "3"},
    {"bold grid text", "Sistem", "Ekranda Listeler Koyu Formatta Gorunsun", false, "0", "gridContentBold", "1", "1", "0"},
    {"Turkish component texts", "Genel", "Formlarda Turkce Aktif", false, "1", "turkishComponentTexts", "0", "0", "0"},
    {"local currency", "TL", "TL Kodu", false, "TL", "localCurrency", "usd", "USD", ""},
    {"main currency", "TL", "Ana Para Birimi", false, "TL", "mainCurrency", "EUR", "EUR", ""},
};

void addSettingColumns()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("storedApplied");
    QTest::addColumn<QString>("emptyApplied");
    for (const Setting &s : settings) {
        // Converted with fromUtf8 because sections and keys hold Turkish letters; field names are
        // plain ASCII and use fromLatin1.
        const QString section = s.terminal ? QStringLiteral("DESK1-") + QString::fromUtf8(s.section) : QString::fromUtf8(s.section);
        QTest::newRow(s.name) << section << QString::fromUtf8(s.key) << QString::fromUtf8(s.defaultValue)
                              << QString::fromLatin1(s.field) << QString::fromUtf8(s.stored) << QString::fromUtf8(s.storedApplied)
                              << QString::fromUtf8(s.emptyApplied);
    }
}

QString configValue(TestFixture &fx, const QString &section, const QString &key)
{
    QSqlQuery q = fx.db().query();
    // Reads only rows of the 'Rovidud' program. A failed query yields "<error>" so it can never
    // equal a real value.
    if (!fx.db().exec(q, QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='Rovidud' AND SECTIONSTR=")
                             + SqlDialect::quote(section) + QStringLiteral(" AND KEYNAME=") + SqlDialect::quote(key)))
        return QStringLiteral("<error>");
    // Tells apart a missing row ("<missing>"), a stored empty string ("") and duplicates ("<2
    // rows>" and so on). A create that inserted a second row for a stored key would therefore fail
    // the comparison.
    QString value = QStringLiteral("<missing>");
    int rows = 0;
    while (q.next()) {
        value = q.value(0).toString();
        ++rows;
    }
    return rows > 1 ? QStringLiteral("<%1 rows>").arg(rows) : value;
}

void storeSetting(TestFixture &fx, const QString &section, const QString &key, const QString &value)
{
    // Inserts the row directly, before create runs, so create finds an existing key rather than a
    // missing one.
    fx.exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('Rovidud',")
            + SqlDialect::quote(section) + QLatin1Char(',') + SqlDialect::quote(key) + QLatin1Char(',')
            + SqlDialect::quote(value) + QLatin1Char(')'));
}

QStringList currencies(TestFixture &fx)
{
    QSqlQuery q = fx.db().query();
    QStringList out;
    // Each row as "KODU=ADI" in code order, for example "TL=TURK LIRASI". A failed query (no DOVIZ
    // table) yields an empty list.
    if (fx.db().exec(q, QStringLiteral("SELECT KODU,ADI FROM DOVIZ ORDER BY KODU"))) {
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    }
    return out;
}

QByteArray sha256(const QByteArray &bytes)
{
    // Lower-case hex digest, the form the manifest stores for each shipped file.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so checks that compare with shipped content
    // also verify that content is not empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function in this class.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // All three setting tests share one row per Setting entry.
    void missingSetting_createdWithDefault_data() { addSettingColumns(); }
    void missingSetting_createdWithDefault();
    void storedSetting_applied_data() { addSettingColumns(); }
    void storedSetting_applied();
    void emptySetting_yieldsEmpty_data() { addSettingColumns(); }
    void emptySetting_yieldsEmpty();
    void slowThreshold_notANumber_data();
    void slowThreshold_notANumber();
    void reportTitle_fromSettingsFile();
    void menuFile_data();
    void menuFile();
    void currency_data();
    void currency();
    void currency_missingTableSwallowed();
    void folders();
    void userFolder_staysInsideUsers();
    void sessionValues();
    void start_quietOnBaseSchema();
    void firstStart_emptyProgramFolder();
    void start_unreachableServerThrows();
    void start_cancelledSelectionEnds();
    void start_damagedSettingsFile_data();
    void start_damagedSettingsFile();
    void start_readOnlyDatabase();
    void start_emptyDatabaseGetsBaseSchema_data();
    void start_emptyDatabaseGetsBaseSchema();
    void start_emptyDatabaseSchemaFails();
    void deploy_writesMissingFiles();
    void deploy_existingFiles_data();
    void deploy_existingFiles();
    void deploy_shippedVersionAdopted();
};

// ---------------------------------------------------------------- settings of the creation handler

void TestStartup::missingSetting_createdWithDefault()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, field);
    TestFixture fx(false);
    // The key must be absent before create, so the row checked below is one create wrote.
    QCOMPARE(configValue(fx, section, key), QStringLiteral("<missing>"));
    // Spoils the field first; if create skipped it, the field would not come back equal to the
    // default.
    fields().value(field).poison(fx.context);
    fx.sdm().create();
    QCOMPARE(configValue(fx, section, key), defaultValue);
    QCOMPARE(fields().value(field).get(fx.context), defaultValue);
}

void TestStartup::storedSetting_applied()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, storedApplied);
    TestFixture fx(false);
    storeSetting(fx, section, key, stored);
    fields().value(field).poison(fx.context);
    fx.sdm().create();
    QCOMPARE(fields().value(field).get(fx.context), storedApplied);
    // Still exactly one row holding the stored text: create reads the value but neither rewrites
    // nor duplicates it.
    QCOMPARE(configValue(fx, section, key), stored);
}

void TestStartup::emptySetting_yieldsEmpty()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(QString, emptyApplied);
    TestFixture fx(false);
    // QString() stores an empty VALUESTR, unlike the missing row of the first test.
    storeSetting(fx, section, key, QString());
    fields().value(field).poison(fx.context);
    fx.sdm().create();
    QCOMPARE(fields().value(field).get(fx.context), emptyApplied);
    // The empty row stays empty instead of being replaced by the default.
    QCOMPARE(configValue(fx, section, key), QString());
}

void TestStartup::slowThreshold_notANumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("seconds");
    // Text that is not a whole number ("üç", "2,5") gives the default 3. " 5 " is read as 5
    // despite its blanks, and "0" is kept as 0 rather than taken as missing.
    QTest::newRow("letters") << QStringLiteral("üç") << 3;
    QTest::newRow("decimal") << QStringLiteral("2,5") << 3;
    QTest::newRow("blanks around a number") << QStringLiteral(" 5 ") << 5;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
}

void TestStartup::slowThreshold_notANumber()
{
    QFETCH(QString, stored);
    QFETCH(int, seconds);
    TestFixture fx(false);
    storeSetting(fx, QStringLiteral("Sistem"), QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), stored);
    // -99 matches none of the expected values, so the comparison shows that create set the field.
    fx.context.slowLogThresholdSeconds = -99;
    fx.sdm().create();
    QCOMPARE(fx.context.slowLogThresholdSeconds, seconds);
}

void TestStartup::reportTitle_fromSettingsFile()
{
    TestFixture fx(false);
    fx.sdm().create();
    IniFile ini(fx.folder() + QStringLiteral("/Database.Ini"));
    QVERIFY(ini.load());
    // The first create writes the key into Database.Ini with an empty value, and reportTitle2 is
    // empty.
    QVERIFY(ini.hasKey(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2")));
    QCOMPARE(fx.context.reportTitle2, QString());

    // A value edited into the file is picked up by the next create.
    ini.setValue(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QStringLiteral("Kaplıca Şubesi"));
    QVERIFY(ini.save());
    fx.sdm().create();
    QCOMPARE(fx.context.reportTitle2, QStringLiteral("Kaplıca Şubesi"));
    // never a settings-table row
    QCOMPARE(configValue(fx, QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2")), QStringLiteral("<missing>"));
}

void TestStartup::menuFile_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("file");
    // With the setting "1" the file is named after the network user ("tester"); with "0" or no row
    // it is named after the computer.
    QTest::newRow("by network user") << QStringLiteral("1") << QStringLiteral("tester.MNU");
    QTest::newRow("by computer") << QStringLiteral("0") << QStringLiteral("DESK1.MNU");
    QTest::newRow("missing setting: by computer") << QString() << QStringLiteral("DESK1.MNU");
}

void TestStartup::menuFile()
{
    QFETCH(QString, stored);
    QFETCH(QString, file);
    TestFixture fx(false);
    if (!stored.isNull())
        storeSetting(fx, QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"), stored);
    fx.sdm().create();
    QCOMPARE(fx.context.userMenuFile, fx.folder() + QStringLiteral("/MNU/") + file);
    // create also makes the MNU folder the menu file lives in.
    QVERIFY(QFileInfo(fx.folder() + QStringLiteral("/MNU")).isDir());
}

void TestStartup::currency_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("localCode");
    QTest::addColumn<QStringList>("expected");
    // A null localCode stores no setting, so the default code TL is used. An empty-but-not-null
    // code ("") stores an empty setting and adds no row.
    QTest::newRow("empty table gains the local currency")
        << QStringList() << QString() << QStringList{QStringLiteral("TL=TURK LIRASI")};
    QTest::newRow("existing row left alone") << QStringList{QStringLiteral("TL"), QStringLiteral("Türk Lirası")} << QString()
                                             << QStringList{QStringLiteral("TL=Türk Lirası")};
    QTest::newRow("other currencies do not count")
        << QStringList{QStringLiteral("USD"), QStringLiteral("Dolar")} << QString()
        << QStringList{QStringLiteral("TL=TURK LIRASI"), QStringLiteral("USD=Dolar")};
    QTest::newRow("local code upper-cased") << QStringList() << QStringLiteral("try")
                                            << QStringList{QStringLiteral("TRY=TURK LIRASI")};
    // The quote stays in the code, so the row's insert has to quote it.
    QTest::newRow("quote in the local code") << QStringList() << QStringLiteral("T'L")
                                             << QStringList{QStringLiteral("T'L=TURK LIRASI")};
    QTest::newRow("empty local code adds nothing") << QStringList() << QStringLiteral("") << QStringList();
}

void TestStartup::currency()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, localCode);
    QFETCH(QStringList, expected);
    TestFixture fx(false);
    if (!existing.isEmpty())
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + SqlDialect::quote(existing.at(0)) + QLatin1Char(',')
                + SqlDialect::quote(existing.at(1)) + QLatin1Char(')'));
    if (!localCode.isNull())
        storeSetting(fx, QStringLiteral("TL"), QStringLiteral("TL Kodu"), localCode);
    fx.sdm().create();
    QCOMPARE(currencies(fx), expected);
    // a second start adds nothing
    fx.sdm().create();
    QCOMPARE(currencies(fx), expected);
}

void TestStartup::currency_missingTableSwallowed()
{
    TestFixture fx(false);
    // Both currency tables are dropped, so the currency step fails on a missing table.
    fx.exec(QStringLiteral("DROP TABLE DOVIZISL"));
    fx.exec(QStringLiteral("DROP TABLE DOVIZ"));
    fx.sdm().create();
    // localCurrency is still set from the default and no message is shown.
    QCOMPARE(fx.context.localCurrency, QStringLiteral("TL"));
    QVERIFY(fx.ui.messages.isEmpty());
    // the steps after the currency ran
    QVERIFY(QFileInfo(fx.folder() + QStringLiteral("/TSR")).isDir());
    QVERIFY(fx.db().tableExists(QStringLiteral("TDCONNSTR")));
}

void TestStartup::folders()
{
    TestFixture fx(false);
    fx.context.userCode = QStringLiteral("KASA1");
    fx.sdm().create();
    // Each path is checked on its own and named in the failure text.
    for (const char *folder : {"MNU", "RPR", "TSR", "Users", "Users/KASA1"})
        QVERIFY2(QFileInfo(fx.folder() + QLatin1Char('/') + QString::fromLatin1(folder)).isDir(), folder);
    // The per-user folder ends with a slash and is named after userCode.
    QCOMPARE(fx.context.perUserFolder, fx.folder() + QStringLiteral("/Users/KASA1/"));
}

void TestStartup::userFolder_staysInsideUsers()
{
    TestFixture fx(false);
    // A code made of path steps must not give a folder outside Users, neither at the program
    // folder nor beside it.
    fx.context.userCode = QStringLiteral("../../kacak");
    fx.sdm().create();
    QVERIFY(fx.context.perUserFolder.startsWith(fx.folder() + QStringLiteral("/Users/")));
    QVERIFY(QFileInfo(fx.context.perUserFolder).isDir());
    QVERIFY(!QFileInfo::exists(fx.folder() + QStringLiteral("/kacak")));
    QVERIFY(!QFileInfo::exists(QFileInfo(fx.folder()).absolutePath() + QStringLiteral("/kacak")));
    fx.context.userCode = QStringLiteral("..");
    fx.sdm().create();
    QVERIFY(fx.context.perUserFolder.startsWith(fx.folder() + QStringLiteral("/Users/")));
    // ".." must not resolve to Users itself through a literal "Users/../".
    QVERIFY(fx.context.perUserFolder != fx.folder() + QStringLiteral("/Users/../"));
}

void TestStartup::sessionValues()
{
    TestFixture fx(false);
    // Values create must reset: sessionLevel to 0, an empty language to "tr", rightsChecking to
    // true.
    fx.context.sessionLevel = 5;
    fx.context.sessionLanguage.clear();
    fx.context.rightsChecking = false;
    fx.sdm().create();
    QCOMPARE(fx.context.sessionLevel, 0);
    QCOMPARE(fx.context.sessionLanguage, QStringLiteral("tr"));
    QVERIFY(!fx.context.foreignLanguage);
    QVERIFY(fx.context.rightsChecking);
    // sqlServerMode is true only when the fixture runs on PostgreSQL.
    QCOMPARE(fx.context.sqlServerMode, fx.kind() == DbKind::PostgreSQL);
    QCOMPARE(fx.context.reportFolderRpr, QStringLiteral("RPR"));
    QVERIFY(!fx.context.formNameExpression.isEmpty());

    // A language other than "tr" is kept as given and sets foreignLanguage.
    fx.context.sessionLanguage = QStringLiteral("EN");
    fx.sdm().create();
    QCOMPARE(fx.context.sessionLanguage, QStringLiteral("EN"));
    QVERIFY(fx.context.foreignLanguage);
}

void TestStartup::start_quietOnBaseSchema()
{
    TestFixture fx(false);
    fx.sdm().create();
    // The failure text lists every status or message, so a stray one is visible in the test log.
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));
    QVERIFY2(fx.ui.messages.isEmpty(), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
    // and so is the next start, with every one-time step already marked
    fx.sdm().create();
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));
    // The one-time step has left its marker row, which is why the second start stays quiet.
    QCOMPARE(configValue(fx, QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("USER USERID Eklendi")), QStringLiteral("1"));
}

// ---------------------------------------------------------------- the first start

void TestStartup::firstStart_emptyProgramFolder()
{
    // Uses its own empty folder, context and ScriptedUi instead of a TestFixture, so create has to
    // make everything itself.
    QTemporaryDir dir;
    ProgramContext context;
    context.setProgramFolder(dir.path());
    context.computerName = QStringLiteral("DESK9");
    context.windowsUserName = QStringLiteral("kasiyer");
    ScriptedUi ui;
    {
        // Scoped so this TFSDM is destroyed before the second one opens the same database file.
        TFSDM sdm(context, ui);
        sdm.create();
        const QString file = dir.path() + QStringLiteral("/DB/MORVANI.db");
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(ConnectionString(sdm.DB.connectionString()).dataSource(), file);
        QVERIFY(!context.sqlServerMode);

        IniFile ini(dir.path() + QStringLiteral("/Database.Ini"));
        QVERIFY(ini.load());
        QCOMPARE(ini.value(QStringLiteral("Database"), QStringLiteral("SQL Server 2000")), QStringLiteral("0"));
        // Database.Ini records local mode ("0") and the database path relative to the program
        // folder.
        QCOMPARE(ini.value(QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB/MORVANI.db"));

        const QStringList tables = sdm.TableList(sdm.DB);
        for (const char *t : {"CONFIG", "LOG", "USER", "SAYACLAR", "UYEKART", "AJANDA", "DOVIZ", "OTEL", "TDMENU"})
            QVERIFY2(tables.contains(QString::fromLatin1(t)), t);
        QCOMPARE(sdm.DB.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGLISTESI")).toInt(), 0);
        QCOMPARE(sdm.DB.scalar(QStringLiteral("SELECT ADI FROM DOVIZ WHERE KODU='TL'")).toString(), QStringLiteral("TURK LIRASI"));
        QCOMPARE(sdm.DB.scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Sistem' "
                                              "AND KEYNAME='Log Tutma Aktif'")).toString(),
                 QStringLiteral("1"));
        // No menu setting yet, so the file is named after the computer, DESK9.
        QCOMPARE(context.userMenuFile, dir.path() + QStringLiteral("/MNU/DESK9.MNU"));

        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/DB/ZERAZAZORA.db")));
        // create also makes the DB/ZERAZAZORA.db file that DBSetup opens, and fills its LANGCODE
        // table.
        QCOMPARE(sdm.DBSetup.scalar(QStringLiteral("SELECT COUNT(*) FROM LANGCODE")).toInt(), 8);
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.texts().join(QLatin1Char('\n'))));
        QVERIFY2(ui.statuses.isEmpty(), qPrintable(ui.statuses.join(QLatin1Char('\n'))));
    }
    // the second start runs on the same file
    ScriptedUi ui2;
    TFSDM again(context, ui2);
    again.create();
    // The second start on the same file still finds exactly one DOVIZ row.
    QCOMPARE(again.DB.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ")).toInt(), 1);
    QVERIFY(ui2.messages.isEmpty());
}

void TestStartup::start_unreachableServerThrows()
{
    QTemporaryDir dir;
    IniFile ini(dir.path() + QStringLiteral("/Database.Ini"));
    ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("127.0.0.1:1"));
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("FIRMA"));
    QVERIFY(ini.save());
    ProgramContext context;
    context.setProgramFolder(dir.path());
    context.computerName = QStringLiteral("DESK1");
    ScriptedUi ui;
    TFSDM sdm(context, ui);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, sdm.create());
}

void TestStartup::start_cancelledSelectionEnds()
{
    QTemporaryDir dir;
    IniFile ini(dir.path() + QStringLiteral("/Database.Ini"));
    ini.setValue(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
    // Local mode naming a database file that does not exist, so create opens the selection window.
    ini.setValue(QStringLiteral("Rovidud"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/KAYIP.db"));
    QVERIFY(ini.save());
    ProgramContext context;
    context.setProgramFolder(dir.path());
    context.computerName = QStringLiteral("DESK1");
    ScriptedUi ui;
    TFSDM sdm(context, ui);
    int windows = 0;
    // Stands in for the selection window; returning false cancels it. The counter proves the
    // window opens exactly once.
    sdm.connection().openSelectionWindow = [&] {
        ++windows;
        return false;
    };
    QVERIFY_THROWS_EXCEPTION(EProgramEnd, sdm.create());
    QCOMPARE(windows, 1);
    // Cancelling must not create the named file.
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/DB/KAYIP.db")));
}

// ---------------------------------------------------------------- damaged settings, odd databases

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first, so paths under DB/ work in a fresh folder. A failing check
    // returns from this helper only.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A database without any table beside the fixture's: a file (zero bytes, or a header only) or
// a new server database. Its connection string; dropped by the returned cleanup.
QString emptyDatabase(TestFixture &fx, bool zeroBytes, std::function<void()> *cleanup)
{
    // SQLite: a file in the fixture folder, so its cleanup has nothing to do.
    if (fx.kind() == DbKind::SQLite) {
        const QString path = fx.folder() + QStringLiteral("/DB/BOS.db");
        writeFile(path, QByteArray());
        const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + path;
        if (!zeroBytes) {
            TMorvaniDB file(QStringLiteral("bos"));
            file.setConnectionString(cs);
            // Setting user_version makes SQLite write a file header without making any table. The
            // warning shows when the file stayed at zero bytes and the "no tables" case would test
            // nothing new.
            file.execOrThrow(QStringLiteral("PRAGMA user_version=7"));
            file.close();
            if (QFileInfo(path).size() == 0)
                qWarning("the header was not written");
        }
        *cleanup = [] {};
        return cs;
    }
    const QString name = fx.databaseName() + QStringLiteral("_bos");
    const QString server = QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer()
                           + QStringLiteral(";Initial Catalog=postgres");
    TMorvaniDB master(QStringLiteral("server"));
    master.setConnectionString(server);
    // Dropped first, so a database left behind by an earlier run does not make the create fail.
    master.execOrThrow(master.dialect().dropDatabaseSql(name));
    master.execOrThrow(master.dialect().createDatabaseSql(name));
    *cleanup = [server, name] {
        TMorvaniDB m(QStringLiteral("server"));
        m.setConnectionString(server);
        try {
            m.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    };
    return QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer() + QStringLiteral(";Initial Catalog=") + name;
}

int messagesContaining(const ScriptedUi &ui, const QString &part)
{
    int n = 0;
    for (const QString &t : ui.texts())
        n += t.contains(part) ? 1 : 0;
    return n;
}

} // namespace

// A desk whose settings file was damaged (bytes that are no text between its lines) keeps
// the file: a copy beside it, one message, the selection window. Cancelled, the program ends
// without a local database; a choice there lets the start go on on the chosen database.
void TestStartup::start_damagedSettingsFile_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("selection cancelled") << false;
    QTest::newRow("database chosen") << true;
}

void TestStartup::start_damagedSettingsFile()
{
    QFETCH(bool, choose);
    TestFixture fx(false);
    // Closes the fixture's connection before the settings file is changed under it.
    fx.db().close();
    const QString iniPath = fx.folder() + QStringLiteral("/Database.Ini");
    QByteArray damaged = readAll(iniPath);
    // Inserts the bytes right after the first line break. With no '\n', indexOf gives -1 and they
    // go at the very start.
    damaged.insert(damaged.indexOf('\n') + 1, QByteArray("\x00\x00\x17\x00\n", 5));
    writeFile(iniPath, damaged);
    const bool server = fx.kind() == DbKind::PostgreSQL;
    // In server mode the local database file is removed, so the last check shows that none is
    // made.
    if (server)
        QFile::remove(fx.folder() + QStringLiteral("/DB/MORVANI.db"));
    int windows = 0;
    QString serverInWindow;
    fx.sdm().connection().openSelectionWindow = [&] {
        ++windows;
        // Records the server name the window would show, to check that it comes from the settings
        // rather than from the damaged bytes.
        serverInWindow = fx.sdm().connection().serverName;
        if (!choose)
            return false;
        DatabaseSelection sel(fx.sdm());
        // Queued for the confirm question that the selection asks.
        fx.ui.confirmAnswers.enqueue(true);
        if (!server)
            return sel.select({false, {}, {}, {}}, QStringLiteral("MORVANI.db"), true);
        const ConnectionString cs(QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer());
        return sel.select({true, cs.dataSource(), cs.userId(), cs.password()}, fx.databaseName(), true);
    };
    if (choose) {
        fx.sdm().create();
        QCOMPARE(fx.db().scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU='TL'")).toInt(), 1);
        // The chosen connection has a catalog only on the server; a local SQLite connection has
        // none.
        QCOMPARE(ConnectionString(fx.db().connectionString()).catalog().isEmpty(), !server);
        IniFile ini(iniPath);
        QVERIFY(ini.load());
        // After a choice, Database.Ini is rewritten without a read problem and records the chosen
        // mode.
        QCOMPARE(ini.problem(), IniFile::Problem::None);
        QCOMPARE(ini.value(QStringLiteral("Database"), QStringLiteral("SQL Server 2000")),
                 server ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        QVERIFY_THROWS_EXCEPTION(EProgramEnd, fx.sdm().create());
        // When cancelled, the damaged file is left byte for byte as it was.
        QCOMPARE(readAll(iniPath), damaged);
    }
    QCOMPARE(windows, 1);
    if (server)
        QCOMPARE(serverInWindow, ConnectionString(QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer()).dataSource());
    QCOMPARE(messagesContaining(fx.ui, QStringLiteral("Veritabanı ayar dosyası okunamadı")), 1);
    // Exactly one backup copy is made, named "Database-bozuk-*.Ini", and it holds the damaged
    // bytes.
    const QStringList copies = QDir(fx.folder()).entryList({QStringLiteral("Database-bozuk-*.Ini")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readAll(fx.folder() + QLatin1Char('/') + copies.first()), damaged);
    // a server-mode desk never falls back on a database of its own
    if (server)
        QVERIFY(!QFileInfo::exists(fx.folder() + QStringLiteral("/DB/MORVANI.db")));
}

// A database that takes no writes is said once, before anything is written, and the start
// ends (the front desk cannot record a visit on it).
void TestStartup::start_readOnlyDatabase()
{
    TestFixture fx(false);
    fx.db().close();
    // Counts the settings rows while the database still takes writes, to show afterwards that
    // create wrote none.
    const int settingsBefore = fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt();
    fx.db().close();
    QString server;
    if (fx.kind() == DbKind::SQLite) {
        // SQLite is opened read-only through the override; PostgreSQL is made read-only for new
        // transactions.
        fx.sdm().connection().connectionOverride = fx.connectionString() + QStringLiteral(";Mode=Read");
    } else {
        server = QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer() + QStringLiteral(";Initial Catalog=postgres");
        TMorvaniDB master(QStringLiteral("server"));
        master.setConnectionString(server);
        master.execOrThrow(QStringLiteral("ALTER DATABASE ") + fx.databaseName()
                           + QStringLiteral(" SET default_transaction_read_only = on"));
    }
    try {
        fx.sdm().create();
        QFAIL("the start went on on a read-only database");
    } catch (const EDatabaseError &e) {
        QFAIL(qPrintable(QStringLiteral("a write was tried: ") + e.message()));
    } catch (const EException &e) {
        // The refusal arrives as an exception carrying readOnlyText for this database's name, not
        // as a UI message.
        QCOMPARE(e.message(), TFSDM::readOnlyText(true, fx.sdm().DatabaseNameOf(fx.db())));
    }
    QVERIFY2(fx.ui.messages.isEmpty(), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));
    fx.db().close();
    if (!server.isEmpty()) {
        TMorvaniDB master(QStringLiteral("server"));
        master.setConnectionString(server);
        // Undoes the server-side read-only mode, so the count below and later tests can use the
        // database.
        master.execOrThrow(QStringLiteral("ALTER DATABASE ") + fx.databaseName()
                           + QStringLiteral(" RESET default_transaction_read_only"));
    }
    fx.sdm().connection().connectionOverride.clear();
    QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt(), settingsBefore);
}

// An empty database file (zero bytes, or a file without tables) and an empty server database
// are new databases: they get the base schema, quietly, and the start goes on.
void TestStartup::start_emptyDatabaseGetsBaseSchema_data()
{
    QTest::addColumn<bool>("zeroBytes");
    QTest::newRow("zero bytes") << true;
    QTest::newRow("no tables") << false;
}

void TestStartup::start_emptyDatabaseGetsBaseSchema()
{
    QFETCH(bool, zeroBytes);
    TestFixture fx(false);
    // Only a SQLite file can be zero bytes long.
    if (zeroBytes && fx.kind() != DbKind::SQLite)
        QSKIP("a server database has no bytes of its own");
    fx.db().close();
    std::function<void()> cleanup;
    fx.sdm().connection().connectionOverride = emptyDatabase(fx, zeroBytes, &cleanup);
    fx.sdm().create();
    QVERIFY2(fx.ui.messages.isEmpty(), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
    QVERIFY2(fx.ui.statuses.isEmpty(), qPrintable(fx.ui.statuses.join(QLatin1Char('\n'))));
    // create stayed on the overridden empty database instead of switching to another one.
    QCOMPARE(fx.db().connectionString(), fx.sdm().connection().connectionOverride);
    const QStringList tables = fx.sdm().TableList(fx.db());
    for (const char *t : {"CONFIG", "LOG", "USER", "SAYACLAR", "UYEKART", "UYEGELIS", "OTEL", "TDMENU"})
        QVERIFY2(tables.contains(QString::fromLatin1(t)), t);
    // The new schema starts with an empty log list and the TL currency row.
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT COUNT(*) FROM LOGLISTESI")).toInt(), 0);
    QCOMPARE(fx.db().scalar(QStringLiteral("SELECT ADI FROM DOVIZ WHERE KODU='TL'")).toString(), QStringLiteral("TURK LIRASI"));
    fx.db().close();
    cleanup();
}

// When the base schema cannot be made, one clear message, and the database is left as empty
// as it was (the next start tries again) instead of half a schema and a message per table.
void TestStartup::start_emptyDatabaseSchemaFails()
{
    TestFixture fx(false);
    fx.db().close();
    std::function<void()> cleanup;
    fx.sdm().connection().connectionOverride = emptyDatabase(fx, false, &cleanup);
    // Replaces the schema script with three GO-separated statements, the middle one broken.
    writeFile(fx.folder() + QStringLiteral("/DB/dbscript.sql"),
              "CREATE TABLE BIRINCI (A INTEGER)\nGO\nCREATE TABLE BOZUK (\nGO\nCREATE TABLE UCUNCU (A INTEGER)\nGO\n");
    try {
        fx.sdm().create();
        QFAIL("the start went on without tables");
    } catch (const EException &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Veritabanında hiç tablo yok ve tablolar oluşturulamadı: ")),
                 qPrintable(e.message()));
    }
    QVERIFY2(fx.ui.messages.isEmpty(), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
    // Not even BIRINCI, which the script creates before the broken statement, is left behind.
    QVERIFY(fx.sdm().TableList(fx.db()).isEmpty());
    fx.db().close();
    cleanup();
}

// ---------------------------------------------------------------- shipped files

void TestStartup::deploy_writesMissingFiles()
{
    QTemporaryDir dir;
    ProgramContext context;
    context.setProgramFolder(dir.path());
    const QStringList written = ShippedFiles::deploy(context);
    // Returns the full path of each file it wrote; on an empty folder that is one path per entry.
    QCOMPARE(written.size(), ShippedFiles::entries().size());
    for (const ShippedFiles::Entry &e : ShippedFiles::entries()) {
        const QString target = dir.path() + QLatin1Char('/') + QString::fromLatin1(e.target);
        QVERIFY2(written.contains(target), e.target);
        const QByteArray shipped = readAll(QString::fromLatin1(e.resource));
        // Each resource must have content, since an unreadable one would also read as empty.
        QVERIFY(!shipped.isEmpty());
        QCOMPARE(readAll(target), shipped);
    }
    QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/LANG/LANGSENT.sql")));
    QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/DB/dbscript.sql")));
    // nothing to do the second time
    QCOMPARE(ShippedFiles::deploy(context), QStringList());
}

void TestStartup::deploy_existingFiles_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("remembered"); // content whose digest the manifest holds; null: none
    QTest::addColumn<bool>("refreshed");
    // A file is replaced only when its bytes still match the digest the manifest remembers. A
    // hand-edited file, or one with no manifest entry, is kept.
    QTest::newRow("older version nobody edited") << QByteArray("-- old script\n") << QByteArray("-- old script\n") << true;
    QTest::newRow("edited by hand") << QByteArray("-- my changes\n") << QByteArray("-- old script\n") << false;
    QTest::newRow("never written by the program") << QByteArray("-- someone's file\n") << QByteArray() << false;
}

void TestStartup::deploy_existingFiles()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, remembered);
    QFETCH(bool, refreshed);
    QTemporaryDir dir;
    ProgramContext context;
    context.setProgramFolder(dir.path());
    // The first deploy writes every file and its manifest entry; the test then puts its own bytes
    // on disk.
    ShippedFiles::deploy(context);
    const QString target = dir.path() + QStringLiteral("/DB/dbscript.sql");
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(onDisk);
    }
    IniFile manifest(dir.path() + QStringLiteral("/DB/Shipped.Ini"));
    QVERIFY(manifest.load());
    // A null remembered value removes the entry; otherwise the entry holds the digest of the
    // remembered content.
    if (remembered.isNull())
        manifest.removeKey(QStringLiteral("Files"), QStringLiteral("DB/dbscript.sql"));
    else
        manifest.setValue(QStringLiteral("Files"), QStringLiteral("DB/dbscript.sql"), QString::fromLatin1(sha256(remembered)));
    QVERIFY(manifest.save());

    const QStringList written = ShippedFiles::deploy(context);
    const QByteArray shipped = readAll(QStringLiteral(":/db/dbscript.sql"));
    // deploy returns only the paths it rewrote: the target when refreshed, otherwise nothing.
    QCOMPARE(written, refreshed ? QStringList{target} : QStringList());
    QCOMPARE(readAll(target), refreshed ? shipped : onDisk);
    // the other shipped files were not touched
    QCOMPARE(readAll(dir.path() + QStringLiteral("/LANG/LANGSENT.sql")), readAll(QStringLiteral(":/lang/LANGSENT.sql")));
}

void TestStartup::deploy_shippedVersionAdopted()
{
    QTemporaryDir dir;
    ProgramContext context;
    context.setProgramFolder(dir.path());
    ShippedFiles::deploy(context);
    // a file equal to the shipped one, put there without the program's record of it
    IniFile manifest(dir.path() + QStringLiteral("/DB/Shipped.Ini"));
    QVERIFY(manifest.load());
    manifest.removeKey(QStringLiteral("Files"), QStringLiteral("DB/dbscript.sql"));
    QVERIFY(manifest.save());
    // A file already equal to the shipped one is not rewritten. Its manifest entry is filled in
    // with the shipped digest, so the file counts as unedited from then on.
    QCOMPARE(ShippedFiles::deploy(context), QStringList());
    QVERIFY(manifest.load());
    const QByteArray shipped = readAll(QStringLiteral(":/db/dbscript.sql"));
    QCOMPARE(manifest.value(QStringLiteral("Files"), QStringLiteral("DB/dbscript.sql")).toLatin1(), sha256(shipped));
}

// Builds a QCoreApplication-based main that runs every private slot of TestStartup.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
