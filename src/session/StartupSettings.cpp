/*
 * Reads start-up options through SettingsStore and ConnectionSettings, each with a default text,
 * and stores them in ProgramContext fields; a switch counts as on only when its text is exactly
 * "1". readCurrency() also makes sure the local currency has a row in DOVIZ. makeFolders() creates
 * the report, TSR and per-user folders from context values, so userCode and reportFolderRpr must
 * be set before it runs.
 */
#include "StartupSettings.h"

#include "core/ConnectionSettings.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"

#include <QSqlQuery>

namespace StartupSettings {

static bool on(const QString &value)
{
    // Any other text, such as "true", " 1" or "2", reads as off.
    return value == QLatin1String("1");
}

void readViewSettings(ProgramContext &c, SettingsStore &s)
{
    c.excelBackgroundColours = on(s.ConfigRead(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"), QStringLiteral("1")));
    // The text is converted without a check, so a value that is not a number gives 0, the first
    // output kind.
    c.listOutputKind = s.TerminalConfigRead(QStringLiteral("Printer"),
                                            QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                                            QStringLiteral("0"))
                           .toInt();
    c.userMenuByNetworkUser = on(s.ConfigRead(QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"), QStringLiteral("0")));
    // The trailing space is part of the key that is looked up, so it must stay.
    c.oddEvenBold = on(s.ConfigRead(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Yazi Koyu "), QStringLiteral("0")));
    const QString menuFolder = c.subFolder(QStringLiteral("MNU"));
    // With the network-user switch off and computer name "PC1", the file is the path returned for
    // the MNU folder followed by "PC1.MNU".
    c.userMenuFile = menuFolder + (c.userMenuByNetworkUser ? c.windowsUserName : c.computerName) + QStringLiteral(".MNU");
}

void readCurrency(ProgramContext &c, SettingsStore &s, TMorvaniDB &db)
{
    c.localCurrency = TurkishText::upper(s.ConfigRead(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")));
    c.mainCurrency = s.ConfigRead(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
    // Only the local code is checked. A blank or all-space code returns before any query, and the
    // main currency is kept as read, without upper-casing.
    if (c.localCurrency.trimmed().isEmpty())
        return; // an empty code names no currency
    try {
        QSqlQuery q = db.query();
        // The INSERT runs only when the SELECT succeeded and returned no row. The select is
        // finished first so the same query object can run the insert, whose result is not checked.
        if (db.exec(q, QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU=") + SqlDialect::quote(c.localCurrency)) && !q.next()) {
            q.finish();
            db.exec(q, QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + SqlDialect::quote(c.localCurrency)
                           + QStringLiteral(",'TURK LIRASI')"));
        }
    } catch (const std::exception &) {
        // a missing currency row is not worth stopping the start for
    }
}

// A user code as the name of a folder under "Users": separators and dot names stay inside.
static QString userFolderName(const QString &userCode)
{
    // For example "a/b" becomes "a_b" and ".." becomes "_"; an empty code stays empty, so the path
    // passed on is "Users/".
    QString name = userCode;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name;
}

void makeFolders(ProgramContext &c)
{
    // The first three calls are made for their effect on the folders; only the per-user path is
    // kept.
    c.subFolder(c.reportFolderRpr);
    c.subFolder(QStringLiteral("TSR"));
    c.subFolder(QStringLiteral("Users"));
    c.perUserFolder = c.subFolder(QStringLiteral("Users/") + userFolderName(c.userCode));
}

void readSessionSettings(ProgramContext &c, SettingsStore &s, ConnectionSettings &connection)
{
    // Read from the database's own settings through ConnectionSettings, not from the config store,
    // with an empty default.
    c.reportTitle2 = connection.DatabaseIniRead(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());
    c.showReportSqlFilter = on(s.ConfigRead(QStringLiteral("Rapor Tasarım"), QStringLiteral("Raporlarken SQL i Filitreleri ile Birlikte Göster"), QStringLiteral("0")));
    c.noRightsMessage = s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Ozel Yetkiniz Yok Mesajı"), QString());
    // Rights checking is switched on at every start; no setting read here turns it off.
    c.rightsChecking = true;
    c.settingsCacheOn = true;
    c.settingsCacheOn = on(s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Parametreleri Hafızada Tut"), QStringLiteral("1")));
    bool ok = false;
    const int limit = s.ConfigRead(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"), QStringLiteral("1000")).toInt(&ok);
    // A text that is not a number falls back to 1000; "0" or a negative number is kept as given.
    c.listRecordLimit = ok ? limit : 1000;
    c.statementLogOn = on(s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Log Tutma Aktif"), QStringLiteral("1")));
    c.formNameCapture = on(s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0")));
    c.trialBalanceByDifference = on(s.ConfigRead(QStringLiteral("Genel Tanimlar"), QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"), QStringLiteral("0")));
    c.screenOutputReadOnly = on(s.ConfigRead(QStringLiteral("Rapor Tasarim"), QStringLiteral("Ekran Ciktisina Mudahale Edilemesin"), QStringLiteral("1")));
    c.mdiStandard = on(s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("MDI Sistem Std Olarak Aktif"), QStringLiteral("1")));
}

void readLogSettings(ProgramContext &c, SettingsStore &s)
{
    c.slowLogOn = on(s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0")));
    bool ok = false;
    // Here the text is trimmed before conversion, so " 5" gives 5; anything else that is not a
    // number gives 3 seconds.
    const int threshold = s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), QStringLiteral("3")).trimmed().toInt(&ok);
    c.slowLogThresholdSeconds = ok ? threshold : 3;
    c.gridContentBold = on(s.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"), QStringLiteral("0")));
    c.turkishComponentTexts = on(s.ConfigRead(QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), QStringLiteral("1")));
}

} // namespace StartupSettings
