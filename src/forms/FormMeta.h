#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class SettingsStore;
class TMorvaniDB;

// The FORMLAR row of a standard list window: created with the window's own values the first
// time the window opens, read after; administrators tune a window there. Also the one-time
// upgrade of a FORMLAR table older than the columns the windows read, and the small statements
// of the window's design commands.
//
// The rows read are kept per connection for the session, so that opening a list costs no
// statement of its own: every write of the program to FORMLAR (the statements here, label texts,
// the FORMLAR design list) drops the rows it touches through forget(). A change made outside
// the program applies from the next session.
class FormMeta
{
public:
    // The row as the window uses it.
    struct Row
    {
        QString formName;      // FORMADI
        QString caption;       // CAPTION
        int wstate = 0;        // WSTATE: 2 opens maximized
        int maxRecords = 0;    // MAXKAYIT
        QString listTitle;     // LBASLIK
        QString recordTitle;   // KBASLIK
        QString detailTitle;   // DBASLIK
        int width = 0;         // WIDTH
        int height = 0;        // HEIGHT
        bool listEditing = false;   // LGIRIS
        bool detailEditing = false; // DGIRIS
        QString dateField;     // TARIHALANI
        QString tabField;      // TABALAN
        int tabWidth = 0;      // TABGENISLIK
        QString tabSql;        // TABSQL
        QString tabs;          // TABS, one caption per line
        QString labels;        // ETIKETLER, "name=text;" pairs
        QString requiredText;  // ZORUNLUALAN, "A,B,"
        bool designActive = true;     // TASARIMAKTIF: NULL or 1
        bool recordPageActive = false; // KAYITSAYFASIAKTIF = 1
        QString detailTable;   // DETAYTABLO
        QString detailKey;     // DETAYKEY
        QString masterKey;     // MASTERKEY
        QString tableName;     // ETABLENAME
        QString filter;        // EFILTER
        QString columns;       // ECOLUMNS
        QString order;         // EORDER
    };

    // What a new row is made of: the window's design.
    struct Defaults
    {
        QString caption;
        bool maximized = false;
        int maxRecords = 1000;
        QString recordTitle; // preset by the window; empty: the caption
        QString detailTitle; // preset by the window; empty: the caption
        bool listEditing = false;
        bool detailEditing = false;
        QString tableName;
        QString filter;
        QString columns;
        QString order;
        int width = 0;
        int height = 0;
        QString dateField;
    };

    FormMeta(TMorvaniDB &db, SettingsStore &settings);

    // The upgrade of an older FORMLAR, run once per database (setting "Guncelleme" /
    // "Formlar Tablosu Yenilendi"): adds WIDTH, HEIGHT, TASARIMAKTIF, KAYITSAYFASIAKTIF, sets
    // TASARIMAKTIF to 1 where it is empty, widens EFILTER to 150 characters (its values kept)
    // and adds DETAYTABLO, DETAYKEY, MASTERKEY. Returns true when it ran now.
    bool upgradeTable();

    // The row of a window as the table holds it now; no value when there is none. Throws
    // EDatabaseError when the table cannot be read.
    std::optional<Row> read(const QString &formName);
    // The row, inserted first from the defaults when missing (created tells which); a row read
    // before on this connection is given without a statement.
    Row readOrCreate(const QString &formName, const Defaults &defaults, bool *created = nullptr);
    // Drops the kept row of a window (every row when the name is empty): the program wrote it.
    static void forget(TMorvaniDB &db, const QString &formName = {});
    // The INSERT of a new row (texts cut to their column sizes).
    QString insertSql(const QString &formName, const Defaults &defaults) const;

    // TARIHALANI of a row that has none.
    bool storeDateField(const QString &formName, const QString &field);
    // "UPDATE FORMLAR SET ZORUNLUALAN=..." with each field followed by ",".
    bool saveRequiredFields(const QString &formName, const QStringList &fields);
    // "UPDATE FORMLAR SET WIDTH = w,HEIGHT = h WHERE FORMADI=...".
    bool saveSize(const QString &formName, int width, int height);
    // The window's rows of FORMDETAY and FORMLAR.
    bool deleteDesign(const QString &formName);

    // ZORUNLUALAN split at commas, blanks trimmed, empty pieces dropped, upper case.
    static QStringList requiredFields(const QString &requiredText);
    static QString requiredText(const QStringList &fields);
    // Whole-name test: "ADI" is not required by "SOYADI,".
    static bool isRequired(const QString &requiredText, const QString &fieldName);

    // Column sizes of the texts the window writes.
    static constexpr int NameSize = 50;
    static constexpr int FilterSize = 150;
    static constexpr int ColumnsSize = 100;
    static constexpr int OrderSize = 15;
    static constexpr int DateFieldSize = 15;
    static constexpr int RequiredSize = 100;

private:
    bool run(const QString &sql);

    TMorvaniDB &m_db;
    SettingsStore &m_settings;
};
