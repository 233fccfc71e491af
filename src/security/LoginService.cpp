/*
 * Runs the login window's logic against the session object TFSDM. It reads companies and languages
 * from the setup database and switches to the chosen company's database. It then checks the user
 * and password and fills the session (user, group, level, language, branch, report folders) in the
 * numbered order of ok. The session record and the last user code are function-local statics
 * shared by every LoginService. beginShow and logout mark the previous user logged out and clear
 * the session, while ok marks the new user logged in. Older password forms are rewritten as hashes
 * after a successful login.
 */
#include "LoginService.h"

#include "AccessMarks.h"
#include "PasswordHash.h"
#include "PasswordPrompts.h"
#include "PasswordProtector.h"
#include "session/TFSDM.h"
#include "core/ConnectionString.h"
#include "core/Messages.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// The columns of USER this program knows; the other small-integer columns hold the module
// permissions of the shared framework.
bool knownUserColumn(const QString &name)
{
    // Columns named here are skipped by modulePermissionColumns. The comparison ignores case.
    static const QStringList known = {
        QStringLiteral("USERID"), QStringLiteral("KODU"),   QStringLiteral("ADI"),          QStringLiteral("GOREVI"),
        QStringLiteral("DEPT"),   QStringLiteral("SIFRESI"), QStringLiteral("SIFRESIFRELI"), QStringLiteral("YETKISI"),
        QStringLiteral("DIL"),    QStringLiteral("GRUBU"),  QStringLiteral("YGRUBU"),       QStringLiteral("SKODU"),
        QStringLiteral("SUBEID"), QStringLiteral("DEPOID"), QStringLiteral("MUHONAY"),      QStringLiteral("USERGRUPID"),
    };
    return known.contains(name, Qt::CaseInsensitive);
}

// A user code as the name of a folder under "Users": separators and dot names stay inside.
QString userFolderName(const QString &userCode)
{
    QString name = userCode;
    // Both separators become "_", and an empty code or a dot name becomes "_". For example, "a/b"
    // becomes "a_b" and ".." becomes "_", so the folder stays directly under "Users".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name;
}

// A connection string with its password item taken out (company rows are readable by
// everyone who reaches the setup database).
QString withoutPassword(const QString &text)
{
    // Removes a Password item that stands at the start or after a ";", together with its value and
    // its closing ";". The value may be unquoted, or quoted with doubled quotes inside, and case
    // is ignored. For example, "Data Source=x;Password=\"p;q\";User ID=u" becomes "Data
    // Source=x;User ID=u".
    static const QRegularExpression re(
        QStringLiteral(R"((?<=^|;)\s*Password\s*=\s*("(?:[^"]|"")*"|'(?:[^']|'')*'|[^;]*)\s*(;|$))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.remove(re);
    return out;
}

QString fieldText(const TDDSet &ds, const char *name)
{
    const TField *f = ds.findField(QString::fromLatin1(name));
    // A missing or NULL field gives empty text.
    return f && !f->isNull() ? f->asString() : QString();
}

QVariant fieldValue(const TDDSet &ds, const char *name)
{
    const TField *f = ds.findField(QString::fromLatin1(name));
    // A missing field gives an invalid QVariant. A present field gives its value as it is, NULL
    // included.
    return f ? f->value() : QVariant();
}

QString idText(const TDDSet &ds, const char *name)
{
    const TField *f = ds.findField(QString::fromLatin1(name));
    // The field is read as an integer, so the id comes out as digits only. A missing or NULL field
    // gives empty text.
    return f && !f->isNull() ? QString::number(f->asInteger()) : QString();
}

} // namespace

// Hints go to the given seam, or to the session's own UI when none is given. The reference is
// bound once, at construction.
LoginService::LoginService(TFSDM &sdm, UiSeam *hints)
    : m_sdm(sdm)
    , m_hints(hints ? *hints : sdm.ui())
{
}

LoginSession &LoginService::session()
{
    // There is one session for the whole program, so every LoginService reads and changes the same
    // record.
    static LoginSession s;
    return s;
}

QString &LoginService::lastUserCode()
{
    static QString code;
    return code;
}

bool LoginService::open(TDDSet &ds, const QString &sql)
{
    return m_sdm.OpenSQL(&ds, sql);
}

void LoginService::ensurePasswordColumns()
{
    // SIFRESIFRELI is the flag column that the password checks read next to SIFRESI.
    m_sdm.AddColumnOnce(QStringLiteral("USER"), QStringLiteral("SIFRESIFRELI"), QStringLiteral("BIT"));
}

void LoginService::prepareCreate()
{
    m_sdm.AddColumnOnce(QStringLiteral("USER"), QStringLiteral("MUHONAY"), QStringLiteral("INT"));
    m_sdm.AddColumnOnce(QStringLiteral("USER"), QStringLiteral("USERGRUPID"), QStringLiteral("INT"));
    ensurePasswordColumns();
    // The user and group codes are cleared in both the session object and the context.
    m_sdm.User.clear();
    m_sdm.UserG.clear();
    m_sdm.context().userCode.clear();
    m_sdm.context().userGroup.clear();
}

// --- show

// Reads the rows of a statement of the setup database; false with the error text when it fails.
template<class Row, class Make>
static bool readRows(TMorvaniDB &db, const QString &sql, QVector<Row> *out, QString *error, Make make)
{
    // The output is cleared first, so a failed read leaves an empty list rather than rows from an
    // earlier try.
    out->clear();
    try {
        QSqlQuery q = db.query();
        if (!db.exec(q, sql)) {
            *error = db.lastError().text();
            return false;
        }
        while (q.next())
            out->append(make(q));
        return true;
    } catch (const EException &e) {
        *error = e.message();
        return false;
    }
}

QVector<LoginCompany> LoginService::companies(bool *ok)
{
    TMorvaniDB &setup = m_sdm.DBSetup;
    QString error;
    auto read = [&](QVector<LoginCompany> &out) {
        return readRows(setup, QStringLiteral("SELECT SIRKETID,SIRKETADI,SIRKETCS FROM SIRKETLER ORDER BY SIRKETID"),
                        &out, &error, [](const QSqlQuery &q) {
                            return LoginCompany{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
                        });
    };
    QVector<LoginCompany> list;
    bool readOk = read(list);
    if (!readOk) {
        // the table (or the whole setup database) is missing: make it, then read again
        if (setup.connectionString().isEmpty())
            m_sdm.EnsureSetupDatabase();
        // The table is made if it is absent, and the catalog is dropped so the next read sees its
        // columns. The setup database itself was ensured just above, but only when it had no
        // connection string.
        try {
            setup.execOrThrow(setup.dialect().applyTokens(
                QStringLiteral("CREATE TABLE IF NOT EXISTS SIRKETLER (SIRKETID @IDENTITY@, SIRKETADI VARCHAR(50), "
                               "SIRKETCS VARCHAR(500))")));
            setup.invalidateCatalog();
        } catch (const EException &e) {
            error = e.message();
        }
        // The second read decides readOk, and error keeps the text of the last failure.
        readOk = read(list);
    }
    if (readOk && list.isEmpty()) {
        // the first company is the one in use
        const ConnectionSettings &conn = m_sdm.connection();
        // The current connection is the override when one is set. Otherwise it is the string built
        // for the configured database name.
        const QString current = !conn.connectionOverride.isEmpty() ? conn.connectionOverride
                                                                    : conn.BuildConnectionString(conn.databaseName);
        try {
            // The name is cut to 50 characters and the string to 500, the sizes of the SIRKETLER
            // columns. The password item is removed before the string is stored.
            setup.execOrThrow(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES (")
                              + SqlDialect::quote(m_sdm.DatabaseNameOf(m_sdm.DB).left(50)) + QLatin1Char(',')
                              + SqlDialect::quote(withoutPassword(current).left(500)) + QLatin1Char(')'));
        } catch (const EException &e) {
            error = e.message();
        }
        readOk = read(list);
    }
    // A failure is shown only once, after all retries, with secrets redacted from the error text.
    if (!readOk)
        m_sdm.ui().message(UiSeam::Kind::Error, m_sdm.services().tr(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ")
                                                    + ErrorReporter::redactSecrets(error));
    if (ok)
        *ok = readOk;
    return list;
}

bool LoginService::companyPickerVisible()
{
    // With no stored setting the picker is shown. Of the stored values, only the exact value "1"
    // shows it.
    return m_sdm.TerminalConfigRead(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"),
                                    QStringLiteral("1"))
           == QLatin1String("1");
}

QStringList LoginService::modulePermissionColumns()
{
    QStringList out;
    try {
        for (const ColumnInfo &c : m_sdm.DB.columns(QStringLiteral("USER"))) {
            // A column counts as a module permission when it is not a known column, holds an
            // integer or boolean, and is not the identity column.
            if (!knownUserColumn(c.name)
                && (FieldKinds::isInteger(c.kind) || c.kind == FieldKind::Boolean) && !c.identity)
                out << c.name;
        }
    } catch (const EException &e) {
        // A catalog error goes to the status line, and whatever columns were gathered before it
        // are returned, possibly none.
        m_sdm.StatusMessage(e.message(), 0);
    }
    return out;
}

void LoginService::upgradeUserTable()
{
    const QString section = QStringLiteral("Guncelleme");
    const QString key = QStringLiteral("User Tablosu 4Guncellendi");
    // The upgrade runs once: any stored value other than "0" means it was already done.
    if (m_sdm.ConfigRead(section, key, QStringLiteral("0")) != QLatin1String("0"))
        return;
    m_sdm.AddColumnOnce(QStringLiteral("USER"), QStringLiteral("USERID"), QStringLiteral("int NOT NULL IDENTITY (1, 1)"));
    // Permission columns that are NULL are set to 1 for every user.
    for (const QString &column : modulePermissionColumns())
        m_sdm.ExecSQL(QStringLiteral("UPDATE \"USER\" SET ") + column + QStringLiteral("=1 WHERE ") + column
                      + QStringLiteral(" IS NULL"));
    // The flag is written after the updates.
    m_sdm.ConfigWrite(section, key, QStringLiteral("1"));
}

void LoginService::clearSession()
{
    // Everything the session object and the context keep about the user is reset, and the shared
    // session record is replaced with a fresh one.
    m_sdm.User.clear();
    m_sdm.UserG.clear();
    m_sdm.UserName.clear();
    m_sdm.UserSifre.clear();
    m_sdm.UserMuhOnay = 0;
    m_sdm.UserID.clear();
    ProgramContext &c = m_sdm.context();
    c.userCode.clear();
    c.userGroup.clear();
    c.sessionLevel = 0;
    session() = LoginSession();
}

void LoginService::beginShow()
{
    // The previous user is marked logged out with its session's branch before clearSession wipes
    // both the code and the branch. No mark is made when nobody was logged in.
    if (!m_sdm.User.isEmpty())
        AccessMarks(m_sdm).mark(m_sdm.User, QString::fromLatin1(AccessMarks::LoggedOut), session().branchId);
    clearSession();
}

void LoginService::logout()
{
    beginShow();
}

QVector<LoginLanguage> LoginService::languages(bool *ok)
{
    TMorvaniDB &setup = m_sdm.DBSetup;
    QString error;
    auto read = [&](QVector<LoginLanguage> &out) {
        return readRows(setup, QStringLiteral("SELECT LANGCODE,LANGNAME FROM LANGCODE ORDER BY LANGNAME"), &out, &error,
                        [](const QSqlQuery &q) {
                            return LoginLanguage{q.value(0).toString().trimmed(), q.value(1).toString()};
                        });
    };
    QVector<LoginLanguage> list;
    bool readOk = read(list);
    // A failed read is retried once after the setup database is ensured.
    if (!readOk) {
        m_sdm.EnsureSetupDatabase();
        readOk = read(list);
    }
    if (!readOk)
        m_sdm.ui().message(UiSeam::Kind::Error, m_sdm.services().tr(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ")
                                                    + ErrorReporter::redactSecrets(error));
    if (ok)
        *ok = readOk;
    return list;
}

QString LoginService::storedLanguage(const QString &userCode)
{
    // A blank code returns empty text without querying.
    if (userCode.trimmed().isEmpty())
        return {};
    return m_sdm.SQLLookup(QStringLiteral("SELECT DIL FROM \"USER\" WHERE KODU=") + m_sdm.SQLQuote(userCode.trimmed()))
        .trimmed();
}

QString LoginService::normalizedLanguage(const QString &code)
{
    const QString c = code.trimmed();
    // Empty, "TR" and "TURKISH", in any case, become "tr". Other codes stay as given, so "EN"
    // remains "EN".
    if (c.isEmpty() || c.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0
        || c.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("tr");
    return c;
}

void LoginService::setSessionLanguage(const QString &code)
{
    m_sdm.context().setSessionLanguage(normalizedLanguage(code));
}

// --- OK

bool LoginService::switchCompany(const LoginCompany &company)
{
    // A company without a connection string keeps the current database and counts as success.
    QString cs = company.connectionString.trimmed();
    if (cs.isEmpty())
        return true;
    ConnectionSettings &conn = m_sdm.connection();
    const ConnectionString parsed(cs);
    // company rows carry no password: a company on the server in use takes the one in use
    if (!parsed.has(QStringLiteral("Password")) && conn.sqlServerMode && !conn.password.isEmpty()
        && parsed.driverName() == QLatin1String("QPSQL")
        && parsed.dataSource().compare(conn.serverName, Qt::CaseInsensitive) == 0
        && parsed.userId().compare(conn.loginName, Qt::CaseInsensitive) == 0) {
        // A ";" is added when the string does not end with one, so the password becomes a separate
        // item.
        if (!cs.endsWith(QLatin1Char(';')))
            cs += QLatin1Char(';');
        cs += QStringLiteral("Password=") + ConnectionString::quoteValue(conn.password);
    }
    // The previous override is kept so a failed open can put it back. The database's own string is
    // emptied before opening, and again after a failure.
    const QString previous = conn.connectionOverride;
    conn.connectionOverride = cs;
    m_sdm.DB.close();
    m_sdm.DB.setConnectionString(QString());
    try {
        m_sdm.DB.open();
    } catch (const EException &e) {
        m_sdm.ui().message(UiSeam::Kind::Error, ErrorReporter::redactSecrets(e.message()));
        conn.connectionOverride = previous;
        m_sdm.DB.close();
        m_sdm.DB.setConnectionString(QString());
        return false;
    }
    // The configuration cache is cleared only after a successful open, so settings are read again
    // from the new company.
    m_sdm.ConfigCacheClear();
    return true;
}

bool LoginService::bootstrapIfEmpty()
{
    TDDSet any(nullptr, QStringLiteral("qUserAny"));
    // only a table that was read and found empty is bootstrapped, never one that failed
    if (!open(any, QStringLiteral("SELECT * FROM \"USER\"") + SqlDialect::limit(1)) || !any.isEmpty())
        return false;
    const bool turkish = m_sdm.TurkishSystem();
    // The group row GENEL gets YGRUBU=1, level 7, branch 1, and 1 in every module permission
    // column. The user S joins that group with the system's language.
    QString columns = QStringLiteral("KODU,ADI,YETKISI,YGRUBU,SUBEID");
    QString values = QStringLiteral("'GENEL','GENEL',7,1,1");
    for (const QString &c : modulePermissionColumns()) {
        columns += QLatin1Char(',') + c;
        values += QStringLiteral(",1");
    }
    TMorvaniDB &db = m_sdm.DB;
    // When the transaction starts, both inserts run inside it.
    const bool tx = db.transaction();
    const bool ok = m_sdm.ExecSQL(QStringLiteral("INSERT INTO \"USER\" (") + columns + QStringLiteral(") VALUES (") + values
                                  + QLatin1Char(')'))
                    && m_sdm.ExecSQL(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,DIL,GRUBU,YETKISI,SUBEID,YGRUBU) VALUES "
                                                    "('S','Supervisor',")
                                     + SqlDialect::quote(turkish ? QStringLiteral("TR") : QStringLiteral("EN"))
                                     + QStringLiteral(",'GENEL',7,1,0)"));
    // Under the transaction, a failure of either insert rolls back both rows.
    if (tx)
        ok ? db.commit() : db.rollback();
    if (!ok)
        return false;
    Messages::ShowMessage(turkish ? QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")
                                  : QStringLiteral("As the first User Code \"S\" Added!"));
    // The session language follows the system language, with "TR" normalised to "tr".
    setSessionLanguage(turkish ? QStringLiteral("TR") : QStringLiteral("EN"));
    return true;
}

void LoginService::settleLanguage(const QString &picked)
{
    ProgramContext &c = m_sdm.context();
    // A blank pick keeps the current session language. The result also becomes the language of
    // logged statements.
    setSessionLanguage(picked.trimmed().isEmpty() ? c.sessionLanguage : picked);
    m_sdm.DB.eUserLang = c.sessionLanguage;
    // Only a foreign session language gets a suffix. For example, "EN" gives "_en" and the folders
    // RPR_en, FR3_en and FRF_en; otherwise the plain folder names are used.
    const QString suffix = c.foreignLanguage ? QLatin1Char('_') + c.sessionLanguage.toLower() : QString();
    session().reportSuffix = suffix;
    c.reportFolderRpr = QStringLiteral("RPR") + suffix;
    c.reportFolderFr3 = QStringLiteral("FR3") + suffix;
    c.reportFolderFrf = QStringLiteral("FRF") + suffix;
    // Each report folder is passed to subFolder, as the Users folders are in ok.
    for (const QString &folder : {c.reportFolderRpr, c.reportFolderFr3, c.reportFolderFrf})
        c.subFolder(folder);
}

void LoginService::settleBranch(const TDDSet &user)
{
    LoginSession &s = session();
    // Everything about the previous branch is cleared first, so a user without a branch ends up
    // with none.
    m_sdm.DB.eSUBEID.clear();
    s.branchId.clear();
    s.branchCode.clear();
    s.branchName.clear();
    const QString id = idText(user, "SUBEID");
    TDDSet branch(nullptr, QStringLiteral("qSube"));
    // the leading 0 makes an empty id read as branch 0
    if (open(branch, QStringLiteral("SELECT * FROM SUBELER WHERE  SUBEID=0") + id)) {
        // For example, id "5" gives "SUBEID=05", and the found row supplies id, code and name.
        if (!branch.isEmpty()) {
            s.branchId = idText(branch, "SUBEID");
            s.branchCode = fieldText(branch, "SUBEKODU");
            s.branchName = fieldText(branch, "SUBEADI");
            m_sdm.DB.eSUBEID = s.branchId;
        } else if (!id.isEmpty()) {
            // only a lookup that ran and found nothing clears the user's branch
            m_sdm.ExecSQL(QStringLiteral("UPDATE \"USER\" SET SUBEID=NULL WHERE KODU=")
                          + m_sdm.SQLQuote(fieldText(user, "KODU")));
        }
    }
    // SKODU is kept as trimmed text. The status line shows it when it is not empty.
    s.allowedBranches = fieldText(user, "SKODU").trimmed();
}

int LoginService::countUnreadMessages()
{
    // -1 tells the caller that checking is off, which is the default "0". Otherwise the count is
    // returned, and the hint is shown even when the count is 0.
    if (!m_sdm.settings().isOn(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"),
                               QStringLiteral("0")))
        return -1;
    // Counts the messages addressed to the logged-in user that are still unread.
    const int count = m_sdm.SQLLookup(QStringLiteral("SELECT COUNT(*) FROM MESAJ WHERE ALAN=") + m_sdm.SQLQuote(m_sdm.User)
                                      + QStringLiteral(" AND OKUNDU = 0 "))
                          .toInt();
    m_hints.hint(-1, -1, QStringLiteral("Mesaj Sistemi"), 200, 10,
                 QString::number(count) + QLatin1Char(' ') + m_sdm.services().tr(QStringLiteral("Adet Okunmamış Mesajınız Var")));
    return count;
}

LoginService::Result LoginService::ok(const Attempt &attempt)
{
    Result r;
    // A failed company switch has already shown its error, so r goes back as it was constructed.
    ProgramContext &c = m_sdm.context();
    // 1. the company chosen in the second window
    if (attempt.company && !switchCompany(*attempt.company))
        return r;
    // 2.-3. the code, and OK pressed in the code box
    const QString code = attempt.userCode.trimmed();
    if (code.isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Kullanıcı Kodunu Giriniz"));
        r.focus = Focus::UserCode;
        return r;
    }
    // The first OK in the code box only moves focus to the password; nothing is checked yet.
    if (attempt.focusInUserCode) {
        r.outcome = Outcome::MoveToPassword;
        r.focus = Focus::Password;
        return r;
    }
    // The flag column is made sure before the user row is read. The result of bootstrapIfEmpty
    // below is not used: on an empty table it adds GENEL and S, and otherwise the lookup decides.
    ensurePasswordColumns();
    const bool turkish = m_sdm.TurkishSystem();
    // 4. the first users of a new installation
    bootstrapIfEmpty();
    // 5. the user (group rows never log in)
    TDDSet user(nullptr, QStringLiteral("qLoginUser"));
    // A failed query reads as a wrong code, just like a missing row.
    if (!open(user, QStringLiteral("SELECT * FROM \"USER\" WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU=")
                        + m_sdm.SQLQuote(code))
        || user.isEmpty()) {
        Messages::ShowMessage(turkish ? QStringLiteral("Kullanıcı Kodu Hatalı !") : QStringLiteral("Wrong User Code !"));
        r.focus = Focus::UserCode;
        return r;
    }
    // 6. the password: a hash, or the protected form or clear text of earlier versions
    const QString passphrase = PasswordPrompts::passphrase(m_sdm.connection());
    const QVariant stored = fieldValue(user, "SIFRESI");
    const PasswordHash::Check check =
        PasswordHash::checkUser(attempt.password, stored, fieldValue(user, "SIFRESIFRELI"), passphrase);
    // Up to this check no user, group or level has been set in the session.
    if (!check.matches) {
        Messages::ShowMessage(turkish ? QStringLiteral("Kullanıcı Şifresi Hatalı !") : QStringLiteral("Wrong User Password !"));
        r.focus = Focus::Password;
        r.selectPassword = true;
        return r;
    }
    // 7. language and report folders
    settleLanguage(attempt.language);
    // 8. the user and the per-user folder
    const QString kodu = fieldText(user, "KODU");
    m_sdm.User = kodu;
    c.userCode = kodu;
    lastUserCode() = kodu;
    // The Users folder is made before the per-user folder inside it, and the code passes through
    // userFolderName first.
    c.subFolder(QStringLiteral("Users"));
    c.perUserFolder = c.subFolder(QStringLiteral("Users/") + userFolderName(kodu));
    // 9. the stamp of logged statements
    if (m_sdm.settings().isOn(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1")))
        m_sdm.DB.eUserCode = kodu + QStringLiteral(" (") + (c.hostName.isEmpty() ? c.computerName : c.hostName)
                             + QLatin1Char(')');
    else
        m_sdm.DB.eUserCode.clear();
    // 10. group and level
    m_sdm.UserG = fieldText(user, "GRUBU");
    c.userGroup = m_sdm.UserG;
    // This is the stored text as read. A rehash below replaces it with the new hash.
    m_sdm.UserSifre = fieldText(user, "SIFRESI");
    if (check.rehash) {
        // an earlier version's form (or a weaker hash) becomes the hash of today; the session
        // keeps the hash either way, for the database switch
        try {
            const QString hash = PasswordHash::hash(attempt.password);
            // The result of rewritePassword is not checked. Only an exception keeps the session
            // value read above.
            rewritePassword(user, stored, hash);
            m_sdm.UserSifre = hash;
        } catch (const EException &) {
            // the row keeps its old form until the next login
        }
    }
    int level = 0;
    // The level comes from the group row, not the user's own, bounded to 0..7, so a YETKISI of 9
    // becomes 7. A user without a group, or whose group row is missing, gets level 0.
    if (!m_sdm.UserG.isEmpty()) {
        TDDSet group(nullptr, QStringLiteral("qLoginGroup"));
        if (open(group, QStringLiteral("SELECT * FROM \"USER\" WHERE KODU=") + m_sdm.SQLQuote(m_sdm.UserG))
            && !group.isEmpty())
            level = qBound(0, int(group.fieldByName(QStringLiteral("YETKISI"))->asInteger()), 7);
    }
    c.sessionLevel = level;
    // 11. branch
    settleBranch(user);
    // 12. the rest of the session
    LoginSession &s = session();
    s.duty = fieldText(user, "GOREVI");
    m_sdm.UserName = fieldText(user, "ADI");
    m_sdm.UserID = user.fieldByName(QStringLiteral("USERID"))->asString();
    // An empty or non-numeric MUHONAY text gives 0.
    m_sdm.UserMuhOnay = int(fieldText(user, "MUHONAY").toLongLong());
    s.loginTime = c.now();
    s.loggedIn = true;
    // 13. unread messages
    r.unreadMessages = countUnreadMessages();
    // 14. access status and the status line
    AccessMarks(m_sdm).mark(kodu, QString::fromLatin1(AccessMarks::LoggedIn), s.branchId);
    // The status line is built after branch and level are set, because it shows both.
    m_sdm.ui().status(statusLineText(), 1);
    // 17. passwords that must not stay
    const QString temporary = PasswordPrompts::temporaryPassword(m_sdm.settings());
    // The temporary password is checked before the empty-password case. An empty password forces a
    // change only at level 7 and above.
    if (!temporary.isEmpty() && attempt.password == temporary)
        r.mustChange = PasswordChange::TemporaryPassword;
    else if (attempt.password.isEmpty() && level >= 7)
        r.mustChange = PasswordChange::NoPassword;
    // This is reported only for level 7 and above.
    r.defaultPassphrase = level >= 7 && PasswordPrompts::isDefaultPassphrase(passphrase);
    r.outcome = Outcome::LoggedIn;
    return r;
}

QString LoginService::passwordChangeMessage(PasswordChange reason)
{
    switch (reason) {
    case PasswordChange::TemporaryPassword:
        return QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız.");
    case PasswordChange::NoPassword:
        return QStringLiteral("Yönetici yetkili bir kullanıcı şifresiz çalışamaz. Lütfen bir şifre belirleyiniz.");
    // None has no message, so an empty string is returned.
    case PasswordChange::None:
        break;
    }
    return {};
}

bool LoginService::passwordChangeDone(const QString &userCode)
{
    // Returns true only when the user's stored password is readable and is neither empty nor the
    // temporary password. A missing user or a failed query gives false.
    ensurePasswordColumns();
    TDDSet user(nullptr, QStringLiteral("qLoginUser"));
    if (!open(user, QStringLiteral("SELECT * FROM \"USER\" WHERE KODU=") + m_sdm.SQLQuote(userCode)) || user.isEmpty())
        return false;
    const QString passphrase = PasswordPrompts::passphrase(m_sdm.connection());
    const QVariant stored = fieldValue(user, "SIFRESI");
    const QVariant flag = fieldValue(user, "SIFRESIFRELI");
    // a protected value that cannot be read (another passphrase) is no usable password
    if (!PasswordHash::isHash(stored.toString()) && PasswordProtector::isProtectedFlag(flag)
        && !PasswordProtector(passphrase).unprotect(stored.toString()))
        return false;
    // each check of a hash costs a whole key derivation: the temporary password is checked only
    // when it is not the empty one already checked
    if (PasswordHash::checkUser(QString(), stored, flag, passphrase).matches)
        return false;
    const QString temporary = PasswordPrompts::temporaryPassword(m_sdm.settings());
    return temporary.isEmpty() || !PasswordHash::checkUser(temporary, stored, flag, passphrase).matches;
}

QString LoginService::defaultPassphraseMessage()
{
    return QStringLiteral("Şifre anahtarı hâlâ programla gelen varsayılan değerdedir. Korunan şifreler "
                          "bu anahtarı bilen herkes tarafından çözülebilir. Lütfen tüm bilgisayarlarda "
                          "Database.Ini dosyasının [Guvenlik] bölümündeki \"Sifre Anahtari\" değerini "
                          "şirketinize özel bir anahtarla değiştiriniz.");
}

// Reopens the row by USERID, or by code when the id is empty, as a table where only the password
// is written. Returns false when the row cannot be opened or is gone. It also returns false when
// its SIFRESI differs from the form read at login, a change of NULL-ness included.
bool LoginService::rewritePassword(const TDDSet &user, const QVariant &oldStored, const QString &hash)
{
    TDDSet table(nullptr, QStringLiteral("tUser"));
    table.setConnection(&m_sdm.DB);
    table.eTableName = QStringLiteral("USER");
    const QString id = idText(user, "USERID");
    table.eFilter = id.isEmpty() ? QStringLiteral("KODU=") + m_sdm.SQLQuote(fieldText(user, "KODU"))
                                 : QStringLiteral("USERID=") + id;
    table.eNotSetNumFZero = true; // only the password changes
    try {
        table.open();
    } catch (const EException &e) {
        m_sdm.ErrorReport(ErrorReporter::redactSecrets(e.message()));
        return false;
    }
    // a change made meanwhile (another desk) stays
    const QVariant now = fieldValue(table, "SIFRESI");
    if (table.isEmpty() || now.isNull() != oldStored.isNull() || now.toString() != oldStored.toString())
        return false;
    return storeHash(table, hash);
}

// SIFRESIFRELI is set to 1 together with the hash, in one edit and post.
bool LoginService::storeHash(TDDSet &table, const QString &hash)
{
    try {
        table.edit();
        table.setValue(QStringLiteral("SIFRESI"), hash);
        table.setValue(QStringLiteral("SIFRESIFRELI"), 1);
        table.post();
    } catch (const EException &e) {
        // Only a row still in edit state is cancelled, and the error report also redacts the
        // SIFRESI field.
        if (table.state() == TDDSet::State::Edit)
            table.cancel();
        m_sdm.ErrorReport(ErrorReporter::redactSecrets(e.message(), QStringLiteral("SIFRESI")));
        return false;
    }
    // The table is closed only on success.
    table.close();
    return true;
}

QString LoginService::statusLineText()
{
    const ProgramContext &c = m_sdm.context();
    const LoginSession &s = session();
    // The line shows the date, the user code, the session level in parentheses, "Logged In" and
    // the database name. After these come the branch part, the allowed branches, the main currency
    // and the session language.
    QString text = c.today().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" : ") + m_sdm.User
                   + QStringLiteral(" (") + QString::number(c.sessionLevel) + QStringLiteral(") Logged In ")
                   + m_sdm.DatabaseNameOf(m_sdm.DB);
    text += s.branchId.isEmpty() ? QStringLiteral(" All Branches ")
                                 : QStringLiteral(" Branch : ") + s.branchCode + QLatin1Char(' ');
    if (!s.allowedBranches.isEmpty())
        text += QStringLiteral(" Branches : ") + s.allowedBranches;
    text += c.mainCurrency + QLatin1Char(' ') + c.sessionLanguage;
    // The server part is added only when the dialect has a backend id query. If that query fails,
    // only the server part is dropped.
    const QString backendId = m_sdm.DB.dialect().backendIdSql();
    if (!backendId.isEmpty()) {
        try {
            const QString pid = m_sdm.DB.scalar(backendId).toString();
            text += QStringLiteral(" <SQL srv:") + m_sdm.ServerNameOf() + QStringLiteral(" pid:") + pid + QLatin1Char('>');
        } catch (const EException &) {
            // the status line goes without the server part
        }
    }
    return text;
}

QString LoginService::userLabelText() const
{
    return QStringLiteral("Kullanıcı : ") + m_sdm.User;
}

QString LoginService::loginTimeLabelText() const
{
    return QStringLiteral("Login Saati : ") + session().loginTime.toString(QStringLiteral("HH:mm:ss"));
}

// --- password change

LoginService::ChangeOutcome LoginService::changePassword(const QString &userCode, const QString &oldPassword,
                                                         const QString &newPassword, const QString &newPasswordAgain)
{
    // A blank code only sends focus to the user box, with no message.
    if (userCode.trimmed().isEmpty())
        return ChangeOutcome::FocusUser;
    // The new passwords are compared with each other before anything is read from the database.
    if (newPassword != newPasswordAgain) {
        Messages::ShowMessage(QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! "
                                             "Lütfen düzeltiniz."));
        return ChangeOutcome::Mismatch;
    }
    ensurePasswordColumns();
    TDDSet table(nullptr, QStringLiteral("tUser"));
    table.setConnection(&m_sdm.DB);
    table.eTableName = QStringLiteral("USER");
    table.eFilter = QStringLiteral("KODU=") + m_sdm.SQLQuote(userCode.trimmed());
    table.eNotSetNumFZero = true; // only the password changes
    try {
        table.open();
    } catch (const EException &e) {
        m_sdm.ErrorReport(ErrorReporter::redactSecrets(e.message()));
        return ChangeOutcome::Failed;
    }
    if (table.isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Kullanıcı kodu geçersiz!"));
        return ChangeOutcome::UnknownUser;
    }
    const QString passphrase = PasswordPrompts::passphrase(m_sdm.connection());
    // The old password is checked the way login checks it, so any stored form that logs in also
    // passes here.
    if (!PasswordHash::checkUser(oldPassword, fieldValue(table, "SIFRESI"), fieldValue(table, "SIFRESIFRELI"),
                                 passphrase)
             .matches) {
        Messages::ShowMessage(QStringLiteral("Eski şifreniz hatalı!"));
        return ChangeOutcome::WrongOldPassword;
    }
    // A declined confirmation closes the table without writing anything.
    if (!Messages::Confirm(QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?"))) {
        table.close();
        return ChangeOutcome::Declined;
    }
    QString stored;
    try {
        stored = PasswordHash::hash(newPassword);
    } catch (const EException &e) {
        m_sdm.ErrorReport(e.message());
        return ChangeOutcome::Failed;
    }
    if (!storeHash(table, stored))
        return ChangeOutcome::Failed;
    // When the changed user is the one logged in, the session keeps the new hash, which
    // silentRelogin compares after a database switch.
    if (!m_sdm.User.isEmpty() && m_sdm.User == userCode.trimmed())
        m_sdm.UserSifre = stored;
    Messages::ShowMessage(QStringLiteral("Şifreniz başarı ile değiştirildi."));
    return ChangeOutcome::Changed;
}
