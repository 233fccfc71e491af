#pragma once

#include <QString>
#include <QStringList>

class TDDSet;
class TFSDM;

// What the user list, the group list and the per-form rights editor write into USER and USERD:
// the defaults of new rows, passwords as hashes, the flags of one rights row, rights
// rows for the groups or users of one form, rows for every captured form ("Users.Cfg"), and
// copying the rows of one group to another. The windows only show the data sets and call these.
class RightsAdmin
{
public:
    explicit RightsAdmin(TFSDM &sdm);

    // --- the windows' statements and filters
    static QString userListFilter(); // users only: " (YGRUBU IS NULL OR YGRUBU=0) "
    static QString groupListFilter(); // groups only: "YGRUBU<>0"
    static QString groupLookupSql(); // the group picker of the user's record page
    static QString groupRightsSql(); // the group's rights rows, parameter :KODU
    static QString groupFilter(const QString &code); // one group, for the "Grup" button
    // The rights editor of a form: its own row and its menu row.
    static QString editorFilter(const QString &caption);
    static QString editorTitle(const QString &caption); // caption + " Yetkileri"

    // --- new rows (called from the data sets' new-record step)
    static void newUser(TDDSet &users); // YGRUBU 0
    static void newGroup(TDDSet &groups); // YGRUBU 1
    static void newEditorRow(TDDSet &rows, const QString &caption); // FORM = caption

    // The name of a user or group (the editor's "User Adı").
    QString nameOf(const QString &code);

    // Before a user row is posted: a password typed into SIFRESI (a new row's, or one that
    // differs from the stored value) is replaced by its hash (PasswordHash) and SIFRESIFRELI set.
    static void hashTypedPassword(TDDSet &users);

    // Printing the user list is refused.
    static void refusePrint();
    static QString printRefusal();

    // --- one rights row: all nine flags to 1 or 0, posted, the cursor to the next row
    // Group list: nothing happens on an empty list (false).
    static bool setAllFlags(TDDSet &rows, bool granted);
    // Rights editor: an empty list shows its message (false).
    static bool grantAllToRow(TDDSet &rows);
    static bool revokeAllFromRow(TDDSet &rows);
    static const QStringList &flagColumns(); // LISTE EKLE YENILE SIL SEC COGALT YAZDIR DETAY RAPOR

    // --- rows for the groups ("Grupları Ekle") or users ("Kullanıcıları Ekle") of a form that
    // have none yet, all flags 1, after the question; rows (when given) reopen afterwards.
    // The number of rows added; -1 when declined.
    int addGroupsToForm(const QString &caption, TDDSet *rows = nullptr);
    int addUsersToForm(const QString &caption, TDDSet *rows = nullptr);
    static QString addToFormSql(const QString &caption, bool groups);

    // --- "Tüm Modülleri Ekle": a row and a menu row for every caption of "Users.Cfg" that the
    // group lacks (exact code and form). With "Yetkilendirme"/"Hakların Sil haric hepsi TRUE
    // gelsin" on, the row's flags follow the group's level; the menu row has every flag.
    struct ModulesResult
    {
        bool fileFound = false;
        int added = 0; // rows inserted
        int failed = 0; // rows the database refused (skipped)
    };
    ModulesResult addAllModules(const QString &group, int level);
    QString captureFilePath() const;
    static QString missingCaptureFileMessage();

    // --- copying rights: the rows of `from` replace those of `to` for the same forms; the
    // other rows of `to` stay. The number of rows copied; -1 on failure (reported) or when the
    // codes are empty or equal.
    int copyRights(const QString &from, const QString &to);

private:
    bool execQuiet(const QString &sql);

    TFSDM &m_sdm;
};
