#pragma once

#include <QString>
#include <QVector>

class CoreServices;
class ProgramContext;
class SqlHelpers;
class SettingsStore;
class UiSeam;
class SqlDialect;

// What a group may do in a form: per-form rows of USERD, else the group's level (0..7).
// Forms are keyed by their caption, folded (Turkish letters to plain ones, upper case) on both
// sides of the comparison.
class Rights
{
public:
    // The session, SQL helpers, settings, dialogs, database and message translation of the
    // services.
    explicit Rights(CoreServices &services);

    // The eight outcomes a standard form remembers, and its own menu's items by position.
    struct FormRights
    {
        bool add = false, edit = false, del = false, select = false;
        bool copy = false, print = false, send = false, details = false;
        bool rowFound = false;
        bool menuRowFound = false;
        bool menuFlags[9] = {}; // LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, RAPOR, DETAY
        int level = 0;
        // Item i of the form's own menu: its flag, RAPOR beyond the ninth, level > 1 without a row.
        bool menuItem(int index) const;
    };

    // The program-side form key: Turkish letters folded, upper case.
    static QString formKey(const QString &caption);
    // The same folding written in SQL over a column (UPPER, then each Turkish capital replaced).
    static QString foldedColumn(const QString &column);

    bool canList(const QString &group, const QString &caption);
    bool canEdit(const QString &group, const QString &caption);
    bool canDelete(const QString &group, const QString &caption);
    bool canSelect(const QString &group, const QString &caption);

    // The ways the central openers open a window, each with its own check.
    enum class OpenPath {
        StandardList,   // standard opener, a list form for listing
        StandardRecord, // standard opener, a list form on a record (edit, new)
        OtherWindow,    // standard opener, any other window
        Modal,          // modal opener (page: the page it opens on)
        Picker,         // select mode
        GenericList,    // the generic list of any table, by its title
    };
    // Whether the session group may open the window; always true with rights checking off.
    // standardForm: a standard list form (the modal opener does not check those).
    bool mayOpen(const QString &group, const QString &caption, OpenPath path, bool standardForm, int page = 0);
    static bool usesModalRefusal(OpenPath path) { return path == OpenPath::Modal || path == OpenPath::Picker; }

    // Rights of a standard list or ADO form (with the status text of panel 0).
    FormRights formRights(const QString &group, const QString &caption);
    // The save button of a simple dialog when "Sipmle Formlar"/"Yetkilendirme" is on.
    bool simpleDialogSave(const QString &group, const QString &caption);
    bool simpleDialogRightsOn();

    // Refusal of a form-opening; the "Ozel Yetkiniz Yok Mesajı" setting replaces it.
    // The modal opener and the picker spell it without Turkish letters.
    QString refusalMessage(const QString &group, const QString &caption, bool modalOpener) const;

    // Appends a caption to "Users.Cfg" when "Sistem"/"Form Adı Kaydet Modu" is on.
    void captureFormName(const QString &caption);
    QString captureFilePath() const;

    // Deletes a user with its rights rows after the question; false when declined or failed.
    bool deleteUser(const QString &code);
    // Before the user data set deletes a user: the question, then the user's rights rows.
    // Declining throws EException "İşlem iptal Edildi".
    void prepareUserDelete(const QString &code);

    // Branch restriction texts.
    static QString sessionBranchFilter(const QString &branchId);
    static QString allowedBranchesFilter(const QString &codes);
    static QString branchListColumnFilter(const QString &column, const QString &codes);
    static QString branchPickListSql(const QString &codes, const SqlDialect &dialect);

private:
    enum class Check { List, Edit, Delete, Select };
    bool check(Check kind, const QString &group, const QString &caption);
    QString rowCondition(const QString &group, const QString &key) const;

    CoreServices &m_services;
    ProgramContext &m_context;
    SqlHelpers &m_sql;
    SettingsStore &m_settings;
    UiSeam &m_ui;
};
