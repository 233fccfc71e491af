#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class TFSDM;
class TDDSet;
class UiSeam;

// A company offered by the second login window: a row of SIRKETLER in the setup database.
struct LoginCompany
{
    int id = 0;
    QString name;             // SIRKETADI
    QString connectionString; // SIRKETCS
};

// A language offered by the login window: a row of LANGCODE in the setup database.
struct LoginLanguage
{
    QString code; // LANGCODE
    QString name; // LANGNAME
};

// What the login settles beyond the session fields of the central data module.
struct LoginSession
{
    QString branchId;        // SUBELER.SUBEID of the user's branch; empty without one
    QString branchCode;      // SUBEKODU
    QString branchName;      // SUBEADI
    QString allowedBranches; // USER.SKODU: branch codes the user may work in, empty for all
    QString duty;            // USER.GOREVI
    QString reportSuffix;    // "" in a Turkish session, else "_" and the language in lower case
    QDateTime loginTime;
    bool loggedIn = false;
};

// Everything the login windows do, without widgets: the steps of show and of OK, the password
// change, the session fields and the status line. The windows only move focus and close on
// the results.
class LoginService
{
public:
    // Balloon hints go to `hints` (the module's dialog seam when null).
    explicit LoginService(TFSDM &sdm, UiSeam *hints = nullptr);

    // --- what lives for the whole process
    static LoginSession &session();     // cleared by every show and by logout()
    static QString &lastUserCode();     // survives logouts

    // --- window creation: the USER columns the login reads; the session user is cleared
    void prepareCreate();

    // --- show
    // Company list (step 1 of the second window). A missing SIRKETLER table is created in the
    // setup database, and an empty one receives the current company as its first row.
    // ok is false when the list still cannot be read (the reason has been shown).
    QVector<LoginCompany> companies(bool *ok = nullptr);
    // Per-workstation "LOGIN"/"LOGINDE SIRKET SECIMI AKTIF".
    bool companyPickerVisible();
    // Step 2: the one-time upgrade of USER.
    void upgradeUserTable();
    // Steps 4 and 5: the leaving user is marked "P", the session is cleared.
    void beginShow();
    // Step 6: LANGCODE of the setup database, ordered by name; a failure is repaired once by
    // completing the setup database.
    QVector<LoginLanguage> languages(bool *ok = nullptr);
    // The user's stored language (USER.DIL), read when the code box is left.
    QString storedLanguage(const QString &userCode);
    // The picker changed: the session language follows at once.
    void setSessionLanguage(const QString &code);
    // "tr" for an empty code, "TR" and "TURKISH"; otherwise the code as chosen.
    static QString normalizedLanguage(const QString &code);

    // --- OK
    enum class Focus { None, UserCode, Password };
    enum class Outcome { MoveToPassword, Refused, LoggedIn };
    enum class PasswordChange { None, TemporaryPassword, NoPassword };

    struct Attempt
    {
        QString userCode;
        QString password;
        QString language;              // LANGCODE of the picker; empty when none chosen
        bool focusInUserCode = false;  // OK pressed while the code box had the focus
        std::optional<LoginCompany> company; // second window only
    };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        Focus focus = Focus::None;
        bool selectPassword = false;   // the password box's text is selected
        PasswordChange mustChange = PasswordChange::None;
        int unreadMessages = -1;       // -1: not counted
        bool defaultPassphrase = false; // a supervisor (level 7) while the shipped passphrase is in use
    };
    // Runs the steps of OK; failures have shown their message when this returns.
    Result ok(const Attempt &attempt);

    // The text shown before a forced password change.
    static QString passwordChangeMessage(PasswordChange reason);
    // After a forced change: the user now has a non-empty password other than the temporary one.
    bool passwordChangeDone(const QString &userCode);
    // Told to a supervisor after the login while the installation uses the shipped passphrase.
    static QString defaultPassphraseMessage();
    // Ends the session (a forced change that was not made).
    void logout();

    // Panel 1 of the main window after login.
    QString statusLineText();
    QString userLabelText() const;
    QString loginTimeLabelText() const;

    // --- password change dialog
    enum class ChangeOutcome { FocusUser, Mismatch, UnknownUser, WrongOldPassword, Declined, Changed, Failed };
    ChangeOutcome changePassword(const QString &userCode, const QString &oldPassword,
                                 const QString &newPassword, const QString &newPasswordAgain);

    // Columns of USER that hold module permissions (small integers this program does not read).
    QStringList modulePermissionColumns();

private:
    bool switchCompany(const LoginCompany &company);
    // Opens a statement in ds; ok is false when it failed (reported by the helpers).
    bool open(TDDSet &ds, const QString &sql);
    bool bootstrapIfEmpty();
    void settleLanguage(const QString &picked);
    void settleBranch(const TDDSet &user);
    int countUnreadMessages();
    void clearSession();
    void ensurePasswordColumns();
    // The login's rewrite of a matched password: the user's row (unless changed meanwhile)
    // gets the hash; false when it was not written.
    bool rewritePassword(const TDDSet &user, const QVariant &oldStored, const QString &hash);
    // Writes a hash into the open row of `table` (the change log leaves SIFRESI out); a failure
    // is reported without the value.
    bool storeHash(TDDSet &table, const QString &hash);

    TFSDM &m_sdm;
    UiSeam &m_hints;
};
