/*
 * Drives LoginService, its password change, the prompts for operation and system passwords, access
 * marks, company and language lists, and the silent database switch against a per-test TestFixture
 * database. The helpers in the anonymous namespace turn table values into SQL literals and stored
 * password forms, then read back columns and everything written to logs. Most tests seed USER rows
 * through addGroup and addUser, build a LoginService over fx.sdm() and call prepareCreate before
 * ok. The tests then check both the returned Result and the state ok leaves behind: sdm fields,
 * fx.context, the static session and the USER row itself. init resets the static session and last
 * user code, because that state outlives a single LoginService and would otherwise carry from one
 * test function into the next.
 */
#include "TestFixture.h"
#include "security/DatabaseSelection.h"
#include "core/ConnectionString.h"
#include "core/IniFile.h"
#include "core/SqlDialect.h"
#include "security/AccessMarks.h"
#include "security/LoginService.h"
#include "security/PasswordHash.h"
#include "security/PasswordPrompts.h"
#include "security/PasswordProtector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using Outcome = LoginService::Outcome;
using Focus = LoginService::Focus;
using PasswordChange = LoginService::PasswordChange;
using ChangeOutcome = LoginService::ChangeOutcome;

// Registering these types lets QTest::addColumn and QFETCH carry them as data-table columns;
// without the declarations the _data functions below would not compile.
Q_DECLARE_METATYPE(LoginService::Outcome)
Q_DECLARE_METATYPE(LoginService::Focus)
Q_DECLARE_METATYPE(LoginService::PasswordChange)
Q_DECLARE_METATYPE(LoginService::ChangeOutcome)

namespace {

// Records the balloon hints the login shows.
class HintRecorder final : public UiSeam
{
public:
    // The fields follow the order of hint()'s arguments, so a test can check position, caption,
    // width and duration of each recorded hint separately.
    struct Hint { int x, y; QString caption; int maxWidth, seconds; QString text; };
    // Each hint() call appends one entry. An empty list after a login means no hint was shown.
    QList<Hint> hints;
    // Records the call instead of drawing anything, so the unread-message test can read back
    // exactly what the login asked the UI to show.
    void hint(int x, int y, const QString &caption, int maxWidth, int seconds, const QString &text) override
    {
        hints.append({x, y, caption, maxWidth, seconds, text});
    }
};

// Renders a table value as an SQL literal. A null variant becomes NULL, a string goes through
// SqlDialect::quote, and anything else goes through toLongLong. For example, QVariant() gives
// NULL, QVariant(0) gives 0 and QVariant("ABC") gives the quoted text.
QString sqlValue(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    // The type is tested before the numeric path because toLongLong on a password such as "ABC"
    // would yield 0 and silently store the wrong value.
    if (v.typeId() == QMetaType::QString)
        return SqlDialect::quote(v.toString());
    return QString::number(v.toLongLong());
}

// Inserts a group row. YGRUBU 1 is what makes the code a group, which the refusal test relies on
// when a group code must not log in. The level becomes the session level of users placed in that
// group, as groupLevel checks.
void addGroup(TestFixture &fx, const QString &code, int level)
{
    // The first arg fills both %1 places, so KODU and ADI carry the same code; the second fills %2
    // with the level.
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES (%1,%1,%2,1)")
                .arg(SqlDialect::quote(code))
                .arg(level));
}

// A user row; the stored password and its flag as given (null: NULL).
void addUser(TestFixture &fx, const QString &code, const QString &group, const QVariant &stored,
             const QVariant &isProtected = QVariant(), const QVariant &branch = QVariant())
{
    // The fixed columns feed later checks. ADI is the code plus " Adı", which sessionFields
    // expects as UserName. GOREVI and MUHONAY become session().duty and UserMuhOnay. SKODU starts
    // empty and statusLine overwrites it afterwards.
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,SUBEID,YGRUBU,GOREVI,MUHONAY,SKODU) "
                           "VALUES (%1,%2,%3,%4,%5,%6,0,'Resepsiyon',1,'')")
                .arg(SqlDialect::quote(code), SqlDialect::quote(code + QStringLiteral(" Adı")),
                     SqlDialect::quote(group), sqlValue(stored), sqlValue(isProtected), sqlValue(branch)));
}

// Protects the text with the passphrase currently configured for the fixture's connection, so a
// login under the same passphrase can read it back. anotherPassphrase depends on changing the
// passphrase afterwards, which makes such a row unreadable.
QString protectedForm(TestFixture &fx, const QString &plain)
{
    return PasswordProtector(PasswordPrompts::passphrase(fx.sdm().connection())).protect(plain);
}

// The value of a setting as the tables below give it: "<protected>X" the protected form of
// X, "<hash>X" a hash of X (of a small count, so it is renewed), else the text itself.
QString settingValue(TestFixture &fx, const QString &given)
{
    // The offsets 11 and 6 are the lengths of the two prefixes. For example, "<hash>İptal9"
    // becomes a hash of "İptal9" with 1000 iterations, and "KASA1" is stored unchanged.
    if (given.startsWith(QLatin1String("<protected>")))
        return protectedForm(fx, given.mid(11));
    if (given.startsWith(QLatin1String("<hash>")))
        return PasswordHash::hash(given.mid(6), 1000);
    return given;
}

// What the setting holds after the prompt: the same value, or a fresh hash of the typed
// password after a correct entry of an earlier form.
void checkRewrite(TestFixture &fx, const QString &key, const QString &before, const QVariant &typed,
                  bool rewritten)
{
    // The cache is cleared so the read reaches the stored setting instead of a value cached before
    // the prompt wrote its rewrite.
    fx.sdm().ConfigCacheClear();
    const QString after = fx.sdm().ConfigRead(QStringLiteral("Sistem"), key, QString());
    if (!rewritten) {
        // Plain equality covers the wrong-entry and cancelled cases, where the setting must remain
        // exactly what settingValue wrote.
        QCOMPARE(after, before);
        return;
    }
    // A rewrite must be a hash, at the default count, that verifies the typed text. This proves
    // that a clear, protected or weak value was replaced and not just copied.
    QVERIFY(PasswordHash::isHash(after));
    QCOMPARE(PasswordHash::iterationsOf(after), PasswordHash::DefaultIterations);
    QVERIFY(PasswordHash::verify(typed.toString(), after));
}

// Only the code, password and language are filled in. focusInUserCode and company keep their
// defaults unless a test sets them on the returned value.
LoginService::Attempt attempt(const QString &code, const QString &password, const QString &language = {})
{
    LoginService::Attempt a;
    a.userCode = code;
    a.password = password;
    a.language = language;
    return a;
}

// Returns the first column of every row as text. A failed statement yields a one-element list
// beginning with "error: ", so a QCOMPARE failure shows the database error instead of an empty
// list.
QStringList column(TestFixture &fx, const QString &sql)
{
    QStringList out;
    QSqlQuery q = fx.db().query();
    if (!fx.db().exec(q, sql))
        return {QStringLiteral("error: ") + fx.db().lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Everything the program wrote where people read: the change log, the error log, the status
// bar and the messages.
QString everythingWritten(TestFixture &fx)
{
    // The COALESCE calls matter because concatenating NULL with || yields NULL in SQL, which would
    // drop the whole log line from the search.
    QString all = column(fx, QStringLiteral("SELECT COALESCE(DEGISIKLIK,'') || ' ' || COALESCE(ICERIK1,'') FROM LOG"))
                      .join(QLatin1Char('\n'));
    // If the error log file does not exist, open fails and the log is left out; the other sources
    // are still joined.
    QFile errors(fx.folder() + QStringLiteral("/Errors/ErrorLog.Txt"));
    if (errors.open(QIODevice::ReadOnly))
        all += QString::fromUtf8(errors.readAll());
    // Status bar lines and message texts go last, so a typed password shown on screen is caught as
    // well as one written to a table or file.
    all += fx.ui.statuses.join(QLatin1Char('\n')) + fx.ui.texts().join(QLatin1Char('\n'));
    return all;
}

// A setup database of the test's own: on the server the shared one would be changed under
// the other tests' feet.
class PrivateSetupDatabase
{
public:
    // On engines other than PostgreSQL nothing happens and m_name stays empty, which tells the
    // destructor to do nothing. The name joins the process id with a static counter, so two
    // instances in one run get distinct databases; for example, pid 4242 and the second instance
    // give rvt_setup_4242_2. Any leftover under that name is dropped first. The setup connection
    // is then closed before EnsureSetupDatabase runs with the new name.
    explicit PrivateSetupDatabase(TestFixture &fx)
        : m_fx(fx)
    {
        if (fx.kind() != DbKind::PostgreSQL)
            return;
        static int n = 0;
        m_name = QStringLiteral("rvt_setup_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
        drop();
        fx.sdm().connection().setupDatabaseName = m_name;
        fx.sdm().DBSetup.close();
        fx.sdm().EnsureSetupDatabase();
    }
    // The fixture's setup connection is closed before the drop, so the database is released by
    // this process before it is removed.
    ~PrivateSetupDatabase()
    {
        if (m_name.isEmpty())
            return;
        m_fx.sdm().DBSetup.close();
        drop();
    }

private:
    // Connects to the postgres maintenance catalog because PostgreSQL cannot drop the database a
    // session is connected to. IF EXISTS makes the drop in the constructor harmless when nothing
    // is left over. Exceptions are swallowed so a failed cleanup neither fails the test nor throws
    // out of the destructor.
    void drop()
    {
        TMorvaniDB server(QStringLiteral("setupDrop"));
        server.setConnectionString(QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer()
                                   + QStringLiteral(";Initial Catalog=postgres"));
        try {
            server.execOrThrow(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name + QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
    // Held by reference, so the fixture must outlive this object. The tests declare it after fx,
    // so C++ destroys it first.
    TestFixture &m_fx;
    QString m_name;
};

} // namespace

// Each private slot is a QtTest case. A slot named X_data supplies the rows that X reads with
// QFETCH.
class tst_Login : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function. session() and lastUserCode() are assigned and
    // cleared through the returned references, so they are shared state that must be reset here.
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        LoginService::session() = LoginSession();
        LoginService::lastUserCode().clear();
    }

    // --- bootstrap

    void bootstrap_data()
    {
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dil");
        QTest::addColumn<QString>("language");
        QTest::newRow("Turkish system") << true << "İlk Kullanıcı Kodu S Olarak Eklenmiştir !" << "TR" << "tr";
        QTest::newRow("other system") << false << "As the first User Code \"S\" Added!" << "EN" << "EN";
    }
    // Starting from a USER table with no users, a login as S with an empty password creates the
    // GENEL group and the S supervisor at level 7. The session language depends on turkishSystem:
    // tr is stored as TR, and the other case uses EN in both places.
    void bootstrap()
    {
        QFETCH(bool, turkish);
        QFETCH(QString, message);
        QFETCH(QString, dil);
        QFETCH(QString, language);
        TestFixture fx;
        fx.context.turkishSystem = turkish;
        LoginService login(fx.sdm());
        login.prepareCreate();
        const LoginService::Result r = login.ok(attempt(QStringLiteral("S"), QString()));
        QCOMPARE(r.outcome, Outcome::LoggedIn);
        QCOMPARE(fx.ui.texts(), QStringList{message});
        QCOMPARE(fx.context.sessionLevel, 7);
        QCOMPARE(fx.sdm().User, QStringLiteral("S"));
        QCOMPARE(fx.sdm().UserG, QStringLiteral("GENEL"));
        QCOMPARE(fx.context.sessionLanguage, language);
        // The rows show the group row with YGRUBU 1 and no GRUBU, and the user row in group GENEL
        // with DIL from the system language and SIFRESI still NULL.
        QCOMPARE(column(fx, QStringLiteral("SELECT KODU || '|' || ADI || '|' || YETKISI || '|' || YGRUBU || '|' || "
                                           "COALESCE(GRUBU,'') || '|' || COALESCE(DIL,'') || '|' || "
                                           "COALESCE(SIFRESI,'<null>') FROM \"USER\" ORDER BY KODU")),
                 (QStringList{QStringLiteral("GENEL|GENEL|7|1|||<null>"),
                              QStringLiteral("S|Supervisor|7|0|GENEL|") + dil + QStringLiteral("|<null>")}));
        // a supervisor without a password may not stay so
        QCOMPARE(r.mustChange, PasswordChange::NoPassword);
        // The password is still NULL after the bootstrap, so the change the supervisor must make
        // counts as not yet done.
        QCOMPARE(login.passwordChangeDone(QStringLiteral("S")), false);
    }

    // Even a code other than S triggers the first-user creation, whose message comes first. X is
    // then refused as unknown. The second call creates nothing more, so the table holds just the
    // group and S.
    void bootstrapOnlyOnce()
    {
        TestFixture fx;
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("X"), QString())).outcome, Outcome::Refused);
        QCOMPARE(login.ok(attempt(QStringLiteral("X"), QString())).outcome, Outcome::Refused);
        QCOMPARE(fx.ui.texts(), (QStringList{QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !"),
                                             QStringLiteral("Kullanıcı Kodu Hatalı !"),
                                             QStringLiteral("Kullanıcı Kodu Hatalı !")}));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM \"USER\"")).toInt(), 2);
    }

    void bootstrapGivesModuleColumnsToTheGroup()
    {
        TestFixture fx;
        // An extra SMALLINT column is added, and the catalog is invalidated so the service reads
        // the new column list instead of a cached one.
        fx.exec(QStringLiteral("ALTER TABLE \"USER\" ADD COLUMN GIRISIZNI SMALLINT"));
        fx.db().invalidateCatalog();
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.modulePermissionColumns(), QStringList{QStringLiteral("GIRISIZNI")});
        login.ok(attempt(QStringLiteral("S"), QString()));
        // After the bootstrap, the group row holds 1 in the new column. The user row shows 0,
        // which the COALESCE would also print for NULL.
        QCOMPARE(column(fx, QStringLiteral("SELECT KODU || '=' || COALESCE(GIRISIZNI,0) FROM \"USER\" ORDER BY KODU")),
                 (QStringList{QStringLiteral("GENEL=1"), QStringLiteral("S=0")}));
    }

    // --- the steps of OK that refuse

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("focusInCode");
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<Focus>("focus");
        QTest::addColumn<QStringList>("messages");
        // Two spaces count as an empty code, so the code is judged after blanks are ignored and
        // focus returns to the code box.
        QTest::newRow("empty code") << "  " << "ABC" << false << true << Outcome::Refused << Focus::UserCode
                                    << QStringList{"Kullanıcı Kodunu Giriniz"};
        // With focus in the code box and a known code, OK only moves focus to the password, shows
        // nothing and checks no password.
        QTest::newRow("OK in the code box only moves on")
            << "AYSE" << "" << true << true << Outcome::MoveToPassword << Focus::Password << QStringList();
        QTest::newRow("unknown code") << "YOK" << "ABC" << false << true << Outcome::Refused << Focus::UserCode
                                      << QStringList{"Kullanıcı Kodu Hatalı !"};
        QTest::newRow("unknown code, other system") << "YOK" << "ABC" << false << false << Outcome::Refused
                                                    << Focus::UserCode << QStringList{"Wrong User Code !"};
        // The group row's code exists in USER, but because it is a group it gets the same message
        // as an unknown code.
        QTest::newRow("a group never logs in") << "KASA" << "" << false << true << Outcome::Refused << Focus::UserCode
                                               << QStringList{"Kullanıcı Kodu Hatalı !"};
        QTest::newRow("wrong password") << "AYSE" << "ABD" << false << true << Outcome::Refused << Focus::Password
                                        << QStringList{"Kullanıcı Şifresi Hatalı !"};
        // An empty password against the stored ABC is a wrong password, in English when the system
        // is not Turkish.
        QTest::newRow("wrong password, other system") << "AYSE" << "" << false << false << Outcome::Refused
                                                      << Focus::Password << QStringList{"Wrong User Password !"};
        // ABC is stored, and abc typed is refused, so no case folding happens before the
        // comparison.
        QTest::newRow("passwords are case-sensitive") << "AYSE" << "abc" << false << true << Outcome::Refused
                                                      << Focus::Password << QStringList{"Kullanıcı Şifresi Hatalı !"};
    }
    // The user row stores ABC in the clear with flag 0 for every row of the table. Each row varies
    // only the code typed, the password typed, where focus sits and the system language.
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, focusInCode);
        QFETCH(bool, turkish);
        QFETCH(Outcome, outcome);
        QFETCH(Focus, focus);
        QFETCH(QStringList, messages);
        TestFixture fx;
        fx.context.turkishSystem = turkish;
        addGroup(fx, QStringLiteral("KASA"), 3);
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("KASA"), QStringLiteral("ABC"), 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        LoginService::Attempt a = attempt(code, password);
        a.focusInUserCode = focusInCode;
        const LoginService::Result r = login.ok(a);
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.focus, focus);
        // The password text is selected only when a wrong password sends focus back to it;
        // refusals on the code and the move-to-password step select nothing.
        QCOMPARE(r.selectPassword, focus == Focus::Password && outcome == Outcome::Refused);
        QCOMPARE(fx.ui.texts(), messages);
        // nothing of the session is set
        QCOMPARE(fx.sdm().User, QString());
        QCOMPARE(fx.context.sessionLevel, 0);
        QCOMPARE(LoginService::session().loggedIn, false);
    }

    // --- stored passwords

    // Every stored form logs in with its password and refuses any other; a matched clear or
    // protected row (or a weaker hash) holds a fresh hash afterwards, the session the same.
    void storedPasswords_data()
    {
        QTest::addColumn<QString>("form");         // clear, protected, hash, weak hash, null
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("typeStoredForm"); // type the stored text itself
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("rewritten");
        // Both flag 0 and a NULL flag mean a clear stored value. A correct entry logs in and
        // leaves a hash behind.
        QTest::newRow("clear, flag 0") << "clear" << "GIZLI" << QVariant(0) << "GIZLI" << false << true << true;
        QTest::newRow("clear, flag NULL") << "clear" << "GIZLI" << QVariant() << "GIZLI" << false << true << true;
        // The dotted capital İ differs from I, so the clear comparison is exact on these letters.
        QTest::newRow("clear, wrong") << "clear" << "GIZLI" << QVariant(0) << "GIZLİ" << false << false << false;
        QTest::newRow("protected") << "protected" << "GİZLİ" << QVariant(1) << "GİZLİ" << false << true << true;
        QTest::newRow("protected, wrong") << "protected" << "GIZLI" << QVariant(1) << "GIZL" << false << false << false;
        // Typing the protected text itself is refused, so a protected row is never compared as
        // clear text.
        QTest::newRow("protected, the stored text typed")
            << "protected" << "GIZLI" << QVariant(1) << "" << true << false << false;
        // An empty password stored protected logs in with an empty entry but is not rewritten to a
        // hash.
        QTest::newRow("protected empty password") << "protected" << "" << QVariant(1) << "" << false << true << false;
        QTest::newRow("hash") << "hash" << "GİZLİ" << QVariant(1) << "GİZLİ" << false << true << false;
        QTest::newRow("hash, wrong") << "hash" << "GIZLI" << QVariant(1) << "GIZLİ" << false << false << false;
        QTest::newRow("hash, the stored text typed") << "hash" << "GIZLI" << QVariant(1) << "" << true << false << false;
        // A hash is recognised by its own form, even when the flag says clear, and a hash at the
        // default count is left as it is.
        QTest::newRow("hash, flag 0") << "hash" << "GIZLI" << QVariant(0) << "GIZLI" << false << true << false;
        QTest::newRow("weak hash") << "weak hash" << "GIZLI" << QVariant(1) << "GIZLI" << false << true << true;
        QTest::newRow("weak hash, wrong") << "weak hash" << "GIZLI" << QVariant(1) << "GIZL" << false << false << false;
        // A NULL password accepts only an empty entry and stays NULL. Any text typed, such as X,
        // is refused.
        QTest::newRow("NULL password, nothing typed") << "null" << "" << QVariant() << "" << false << true << false;
        QTest::newRow("NULL password, something typed") << "null" << "" << QVariant() << "X" << false << false << false;
    }
    void storedPasswords()
    {
        QFETCH(QString, form);
        QFETCH(QString, plain);
        QFETCH(QVariant, flag);
        QFETCH(QString, typed);
        QFETCH(bool, typeStoredForm);
        QFETCH(bool, loggedIn);
        QFETCH(bool, rewritten);
        TestFixture fx;
        addGroup(fx, QStringLiteral("KASA"), 3);
        // The chain picks the stored form by name. A "clear" row falls through to the plain text
        // itself, and "null" gives an invalid variant that addUser writes as NULL.
        const QVariant stored = form == QLatin1String("protected") ? QVariant(protectedForm(fx, plain))
                                : form == QLatin1String("hash")    ? QVariant(PasswordHash::hash(plain))
                                : form == QLatin1String("weak hash") ? QVariant(PasswordHash::hash(plain, 1000))
                                : form == QLatin1String("null")    ? QVariant()
                                                                   : QVariant(plain);
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("KASA"), stored, flag);
        LoginService login(fx.sdm());
        login.prepareCreate();
        // For the "stored text typed" rows the entry is the protected or hashed text itself. For
        // other rows it is the typed column.
        const QString entered = typeStoredForm ? stored.toString() : typed;
        const LoginService::Result r = login.ok(attempt(QStringLiteral("AYSE"), entered));
        QCOMPARE(r.outcome, loggedIn ? Outcome::LoggedIn : Outcome::Refused);
        QCOMPARE(fx.sdm().User, loggedIn ? QStringLiteral("AYSE") : QString());

        QSqlQuery q = fx.db().query();
        QVERIFY(fx.db().exec(q, QStringLiteral("SELECT SIFRESI,SIFRESIFRELI FROM \"USER\" WHERE KODU='AYSE'")));
        QVERIFY(q.next());
        // Nullness is compared separately because toString gives an empty string for both NULL and
        // empty text. A NULL that became an empty string would otherwise pass.
        if (!rewritten) {
            QCOMPARE(q.value(0).isNull(), stored.isNull());
            QCOMPARE(q.value(0).toString(), stored.toString());
        } else {
            const QString now = q.value(0).toString();
            QVERIFY(PasswordHash::isHash(now));
            QCOMPARE(PasswordHash::iterationsOf(now), PasswordHash::DefaultIterations);
            QVERIFY(PasswordHash::verify(entered, now));
            // After a rewrite the flag must read as protected, even when it was 0 or NULL before.
            QVERIFY(PasswordProtector::isProtectedFlag(q.value(1)));
            // The session's copy of the password must be the new hash, not the value read before
            // the rewrite.
            QCOMPARE(fx.sdm().UserSifre, now);
            // the rewritten row logs in again with the same password, and only with it
            login.beginShow();
            QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), entered)).outcome, Outcome::LoggedIn);
            QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), entered + QLatin1Char('X'))).outcome,
                     Outcome::Refused);
            // The second login matched a hash at the default count and wrote nothing, so the
            // stored value is unchanged.
            QCOMPARE(fx.scalar(QStringLiteral("SELECT SIFRESI FROM \"USER\" WHERE KODU='AYSE'")).toString(), now);
        }
    }

    void rewriteLeavesAChangeMadeMeanwhile()
    {
        // another desk changed the password between the read and the rewrite: its value stays
        TestFixture fx;
        // The user has no group and a clear password with flag 0, so a correct login would
        // normally replace ESKI with a hash.
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ESKI"), 0);
        const QString other = PasswordHash::hash(QStringLiteral("BASKA"), 1000);
        // just before the rewrite reads the row again
        fx.db().onStatementBegin = [&, done = false](TMorvaniDB &db, const QString &sql) mutable {
            // done is a mutable copy inside the lambda, so the update runs only on the first
            // statement containing USERID=. Later statements pass through.
            if (done || !sql.contains(QLatin1String("USERID=")))
                return;
            done = true;
            // The update runs through a new query on the same connection, so the login's next
            // statement sees a row different from the one it verified.
            QSqlQuery q = db.query();
            q.exec(QStringLiteral("UPDATE \"USER\" SET SIFRESI=") + SqlDialect::quote(other)
                   + QStringLiteral(" WHERE KODU='AYSE'"));
        };
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ESKI"))).outcome, Outcome::LoggedIn);
        // The hook is removed before the check, so no later statement can trigger it.
        fx.db().onStatementBegin = nullptr;
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SIFRESI FROM \"USER\" WHERE KODU='AYSE'")).toString(), other);
    }

    void unreadableProtectedValueIsAWrongPassword()
    {
        TestFixture fx;
        // Flag 1 marks the value as protected, but this text cannot be unprotected. The same text
        // typed back is refused with the ordinary wrong-password message and no other error.
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("!!!"), 1);
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("!!!"))).outcome, Outcome::Refused);
        QCOMPARE(fx.ui.texts(), QStringList{QStringLiteral("Kullanıcı Şifresi Hatalı !")});
    }

    void missingFlagColumnIsAddedAndClearPasswordsStillWork()
    {
        TestFixture fx;
        // Dropping the flag column and invalidating the catalog leave a USER table in which the
        // flag column has to be created again.
        fx.exec(QStringLiteral("ALTER TABLE \"USER\" DROP COLUMN SIFRESIFRELI"));
        fx.db().invalidateCatalog();
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,SIFRESI,YGRUBU) VALUES ('AYSE','Ayşe','ESKI',0)"));
        LoginService login(fx.sdm());
        login.prepareCreate();
        bool present = false;
        // The loop runs after prepareCreate, so finding the column shows that prepareCreate itself
        // adds it back.
        for (const ColumnInfo &c : fx.db().columns(QStringLiteral("USER")))
            present = present || c.name == QLatin1String("SIFRESIFRELI");
        QVERIFY(present);
        // The row had no flag, so ESKI is read as a clear value and logs in.
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ESKI"))).outcome, Outcome::LoggedIn);
    }

    // --- the session a login settles

    void sessionFields()
    {
        TestFixture fx;
        fx.context.hostName = QStringLiteral("masa1.spa.local");
        addGroup(fx, QStringLiteral("KASA"), 3);
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("KASA"), QStringLiteral("ABC"), 0);
        // The id is read before the login so that UserID can be compared with it as text.
        const int id = fx.scalar(QStringLiteral("SELECT USERID FROM \"USER\" WHERE KODU='AYSE'")).toInt();
        LoginService login(fx.sdm());
        login.prepareCreate();
        const LoginService::Result r = login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC")));
        QCOMPARE(r.outcome, Outcome::LoggedIn);
        QCOMPARE(r.mustChange, PasswordChange::None);
        QCOMPARE(fx.sdm().User, QStringLiteral("AYSE"));
        QCOMPARE(fx.sdm().UserG, QStringLiteral("KASA"));
        QCOMPARE(fx.sdm().UserName, QStringLiteral("AYSE Adı"));
        // the value as now stored: the clear password became its hash at this login
        QCOMPARE(fx.sdm().UserSifre,
                 fx.scalar(QStringLiteral("SELECT SIFRESI FROM \"USER\" WHERE KODU='AYSE'")).toString());
        QVERIFY(PasswordHash::verify(QStringLiteral("ABC"), fx.sdm().UserSifre));
        // UserID is the numeric id as a string, for example "1" for the first row inserted.
        QCOMPARE(fx.sdm().UserID, QString::number(id));
        QCOMPARE(fx.sdm().UserMuhOnay, 1);
        QCOMPARE(fx.context.userCode, QStringLiteral("AYSE"));
        QCOMPARE(fx.context.userGroup, QStringLiteral("KASA"));
        QCOMPARE(fx.context.sessionLevel, 3);
        QCOMPARE(LoginService::lastUserCode(), QStringLiteral("AYSE"));
        QCOMPARE(LoginService::session().duty, QStringLiteral("Resepsiyon"));
        QCOMPARE(LoginService::session().loggedIn, true);
        // The statement stamp joins the user code with the host name in parentheses.
        QCOMPARE(fx.db().eUserCode, QStringLiteral("AYSE (masa1.spa.local)"));
        // The login creates a per-user folder named by the code under the fixture folder.
        QVERIFY(QFileInfo(fx.folder() + QStringLiteral("/Users/AYSE")).isDir());
        QCOMPARE(login.userLabelText(), QStringLiteral("Kullanıcı : AYSE"));
        QCOMPARE(login.loginTimeLabelText(), QStringLiteral("Login Saati : 10:30:00"));

        // the next show logs out; the last code stays
        login.beginShow();
        QCOMPARE(fx.sdm().User, QString());
        QCOMPARE(fx.sdm().UserG, QString());
        QCOMPARE(fx.sdm().UserName, QString());
        QCOMPARE(fx.context.sessionLevel, 0);
        QCOMPARE(LoginService::session().loggedIn, false);
        QCOMPARE(LoginService::lastUserCode(), QStringLiteral("AYSE"));
    }

    void statementStamp_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("stamp");
        // With the setting on, the stamp is built from the new user and the host. With it off, the
        // stamp is cleared, even though ESKI (DESK1) was set before the login.
        QTest::newRow("on") << "1" << "AYSE (DESK1)";
        QTest::newRow("off") << "0" << "";
    }
    void statementStamp()
    {
        QFETCH(QString, setting);
        QFETCH(QString, stamp);
        TestFixture fx;
        fx.context.hostName.clear(); // the computer name stands in
        fx.sdm().ConfigWrite(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), setting);
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ABC"), 0);
        fx.db().eUserCode = QStringLiteral("ESKI (DESK1)");
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"))).outcome, Outcome::LoggedIn);
        QCOMPARE(fx.db().eUserCode, stamp);
    }

    void groupLevel_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("level");
        // An empty group gives level 0. A group code with no row of its own also gives level 0,
        // yet UserG still keeps the code as stored.
        QTest::newRow("group KASA") << "KASA" << 3;
        QTest::newRow("empty group") << "" << 0;
        QTest::newRow("group row missing") << "YOK" << 0;
    }
    void groupLevel()
    {
        QFETCH(QString, group);
        QFETCH(int, level);
        TestFixture fx;
        addGroup(fx, QStringLiteral("KASA"), 3);
        addUser(fx, QStringLiteral("AYSE"), group, QStringLiteral("ABC"), 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"))).outcome, Outcome::LoggedIn);
        QCOMPARE(fx.context.sessionLevel, level);
        QCOMPARE(fx.sdm().UserG, group);
    }

    void branch_data()
    {
        QTest::addColumn<QVariant>("subeid");
        QTest::addColumn<QString>("branchId");
        QTest::addColumn<QString>("branchCode");
        QTest::addColumn<QString>("storedAfter");
        // A SUBEID with no SUBELER row is both dropped from the session and set to NULL in the
        // user row. eSUBEID, preset to 9, is always replaced, with an empty value when no branch
        // applies.
        QTest::newRow("branch found") << QVariant(2) << "2" << "B" << "2";
        QTest::newRow("branch missing: cleared") << QVariant(5) << "" << "" << "<null>";
        QTest::newRow("no branch") << QVariant() << "" << "" << "<null>";
    }
    void branch()
    {
        QFETCH(QVariant, subeid);
        QFETCH(QString, branchId);
        QFETCH(QString, branchCode);
        QFETCH(QString, storedAfter);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'B','Sahil')"));
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ABC"), 0, subeid);
        fx.db().eSUBEID = QStringLiteral("9");
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"))).outcome, Outcome::LoggedIn);
        QCOMPARE(LoginService::session().branchId, branchId);
        QCOMPARE(LoginService::session().branchCode, branchCode);
        QCOMPARE(LoginService::session().branchName, branchCode.isEmpty() ? QString() : QStringLiteral("Sahil"));
        QCOMPARE(fx.db().eSUBEID, branchId);
        // The CAST is needed because COALESCE needs matching types to fall back to the text <null>
        // for a missing SUBEID.
        QCOMPARE(column(fx, QStringLiteral("SELECT COALESCE(CAST(SUBEID AS VARCHAR(10)),'<null>') FROM \"USER\" "
                                           "WHERE KODU='AYSE'")),
                 QStringList{storedAfter});
    }

    void language_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("rprFolder");
        // Empty, TR and TURKISH all give the lowercase tr, which is not foreign and uses the plain
        // RPR folder. Other codes keep their uppercase form, are foreign and add an underscore and
        // the lowercase code; for example, DE gives the suffix _de and RPR_de.
        QTest::newRow("nothing picked") << "" << "tr" << false << "RPR";
        QTest::newRow("TR") << "TR" << "tr" << false << "RPR";
        QTest::newRow("TURKISH") << "TURKISH" << "tr" << false << "RPR";
        QTest::newRow("EN") << "EN" << "EN" << true << "RPR_en";
        QTest::newRow("DE") << "DE" << "DE" << true << "RPR_de";
    }
    void language()
    {
        QFETCH(QString, picked);
        QFETCH(QString, language);
        QFETCH(bool, foreign);
        QFETCH(QString, rprFolder);
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ABC"), 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"), picked)).outcome, Outcome::LoggedIn);
        QCOMPARE(fx.context.sessionLanguage, language);
        QCOMPARE(fx.context.foreignLanguage, foreign);
        QCOMPARE(fx.db().eUserLang, language);
        QCOMPARE(fx.context.reportFolderRpr, rprFolder);
        QCOMPARE(LoginService::session().reportSuffix, foreign ? QLatin1Char('_') + language.toLower() : QString());
        // Each of the three report folders is created with the session's suffix, so a foreign
        // language gets its own RPR, FR3 and FRF folders.
        for (const QString &f : {QStringLiteral("RPR"), QStringLiteral("FR3"), QStringLiteral("FRF")})
            QVERIFY(QFileInfo(fx.folder() + QLatin1Char('/') + f + LoginService::session().reportSuffix).isDir());
    }

    void storedLanguageOfUser()
    {
        TestFixture fx;
        // The doubled quote in this SQL literal stores a code that contains an apostrophe.
        // storedLanguage must find the row by that code.
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,DIL,YGRUBU) VALUES ('O''NEIL','EN',0)"));
        LoginService login(fx.sdm());
        QCOMPARE(login.storedLanguage(QStringLiteral("O'NEIL")), QStringLiteral("EN"));
        // A code with no row gives an empty language instead of an error.
        QCOMPARE(login.storedLanguage(QStringLiteral("YOK")), QString());
    }

    // --- passwords that must be changed

    void forcedChange_data()
    {
        // The <default> rows leave the setting unwritten. The first row shows that, without the
        // setting, 123 counts as a temporary password.
        QTest::addColumn<QString>("temporarySetting"); // "<default>": the shipped value
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("password");
        QTest::addColumn<PasswordChange>("mustChange");
        QTest::newRow("temporary password") << "<default>" << 3 << "123" << PasswordChange::TemporaryPassword;
        QTest::newRow("own temporary password") << "ILK" << 3 << "ILK" << PasswordChange::TemporaryPassword;
        // An empty setting turns the temporary-password rule off, so 123 is an ordinary password.
        QTest::newRow("temporary rule off") << "" << 3 << "123" << PasswordChange::None;
        // Only an empty password at level 7 forces a change. The same empty password at level 3
        // forces nothing.
        QTest::newRow("supervisor without password") << "<default>" << 7 << "" << PasswordChange::NoPassword;
        QTest::newRow("clerk without password") << "<default>" << 3 << "" << PasswordChange::None;
        QTest::newRow("supervisor with password") << "<default>" << 7 << "GIZLI" << PasswordChange::None;
    }
    void forcedChange()
    {
        QFETCH(QString, temporarySetting);
        QFETCH(int, level);
        QFETCH(QString, password);
        QFETCH(PasswordChange, mustChange);
        TestFixture fx;
        if (temporarySetting != QLatin1String("<default>"))
            fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Gecici Sifre"), temporarySetting);
        addGroup(fx, QStringLiteral("GRUP"), level);
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("GRUP"), password, 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        const LoginService::Result r = login.ok(attempt(QStringLiteral("AYSE"), password));
        QCOMPARE(r.outcome, Outcome::LoggedIn);
        QCOMPARE(r.mustChange, mustChange);
        if (mustChange == PasswordChange::None)
            return;
        QCOMPARE(login.passwordChangeDone(QStringLiteral("AYSE")), false);
        // the same password again does not count as changed, nor does an empty one
        fx.ui.confirmAnswers << true << true;
        // For the supervisor row, password is empty, so the old, new and repeated passwords are
        // all empty here. The call still reports Changed.
        QCOMPARE(login.changePassword(QStringLiteral("AYSE"), password, password, password), ChangeOutcome::Changed);
        QCOMPARE(login.passwordChangeDone(QStringLiteral("AYSE")), false);
        // A different new password finally marks the change as done.
        QCOMPARE(login.changePassword(QStringLiteral("AYSE"), password, QStringLiteral("YENI"), QStringLiteral("YENI")),
                 ChangeOutcome::Changed);
        QCOMPARE(login.passwordChangeDone(QStringLiteral("AYSE")), true);
    }

    void forcedChangeNotMadeEndsTheSession()
    {
        TestFixture fx;
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("S"), QString())).mustChange, PasswordChange::NoPassword);
        // logout clears what ok set, which is how a session ends when a forced change is not made.
        login.logout();
        QCOMPARE(fx.sdm().User, QString());
        QCOMPARE(fx.context.sessionLevel, 0);
        QCOMPARE(LoginService::session().loggedIn, false);
    }

    // --- password change

    void changePassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<ChangeOutcome>("outcome");
        QTest::addColumn<QStringList>("messages");
        // An empty code ends the change at once and returns focus to the code box, with no
        // message.
        QTest::newRow("no user code") << "" << "ESKI" << "YENI" << "YENI" << true << ChangeOutcome::FocusUser << QStringList();
        // YENI and YENİ differ only in a dotted capital İ, so the repeated password is compared
        // exactly.
        QTest::newRow("new passwords differ")
            << "AYSE" << "ESKI" << "YENI" << "YENİ" << true << ChangeOutcome::Mismatch
            << QStringList{"Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."};
        QTest::newRow("unknown user") << "YOK" << "ESKI" << "YENI" << "YENI" << true << ChangeOutcome::UnknownUser
                                      << QStringList{"Kullanıcı kodu geçersiz!"};
        // ESKİ is typed against the stored ESKI, so the old password is also compared exactly.
        QTest::newRow("wrong old password") << "AYSE" << "ESKİ" << "YENI" << "YENI" << true
                                            << ChangeOutcome::WrongOldPassword << QStringList{"Eski şifreniz hatalı!"};
        // The confirmation answered false leaves the row untouched and shows no message.
        QTest::newRow("declined") << "AYSE" << "ESKI" << "YENI" << "YENI" << false << ChangeOutcome::Declined
                                  << QStringList();
        QTest::newRow("changed") << "AYSE" << "ESKI" << "YENI" << "YENI" << true << ChangeOutcome::Changed
                                 << QStringList{"Şifreniz başarı ile değiştirildi."};
        // An empty new password is allowed and is stored as a hash of the empty text.
        QTest::newRow("empty new password accepted") << "AYSE" << "ESKI" << "" << "" << true << ChangeOutcome::Changed
                                                     << QStringList{"Şifreniz başarı ile değiştirildi."};
    }
    void changePassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, again);
        QFETCH(bool, confirm);
        QFETCH(ChangeOutcome, outcome);
        QFETCH(QStringList, messages);
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ESKI"), 0);
        // One answer is queued per row. Rows that stop before asking leave it unused, and the
        // queue ends with the fixture.
        fx.ui.confirmAnswers.enqueue(confirm);
        LoginService login(fx.sdm());
        QCOMPARE(login.changePassword(user, oldPassword, newPassword, again), outcome);
        QCOMPARE(fx.ui.texts(), messages);
        // The flag is coalesced to 0 and joined with | into one text, so section can split the row
        // into stored value and flag.
        const QStringList row = column(fx, QStringLiteral("SELECT COALESCE(SIFRESI,'') || '|' || "
                                                          "COALESCE(SIFRESIFRELI,0) FROM \"USER\" WHERE KODU='AYSE'"));
        QCOMPARE(row.size(), 1);
        const QString stored = row.first().section(QLatin1Char('|'), 0, 0);
        const QString flag = row.first().section(QLatin1Char('|'), 1, 1);
        // Every outcome other than Changed must leave the clear ESKI and flag 0 exactly as addUser
        // wrote them.
        if (outcome != ChangeOutcome::Changed) {
            QCOMPARE(stored, QStringLiteral("ESKI"));
            QCOMPARE(flag, QStringLiteral("0"));
            return;
        }
        // the hash of the new password
        QCOMPARE(flag, QStringLiteral("1"));
        QVERIFY(PasswordHash::isHash(stored));
        QCOMPARE(PasswordHash::iterationsOf(stored), PasswordHash::DefaultIterations);
        QVERIFY(PasswordHash::verify(newPassword, stored));
        // the new password logs in, the old one no longer
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), oldPassword)).outcome, Outcome::Refused);
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), newPassword)).outcome, Outcome::LoggedIn);
    }

    // The old password may be in any stored form; the new one is always a hash.
    void changeFromEveryForm_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("typedOld");
        QTest::addColumn<ChangeOutcome>("outcome");
        // Clear rows use flag 0 and the others flag 1. A hashed old password uses 1000 iterations,
        // so the new default-count hash shows the value was rewritten.
        QTest::newRow("clear") << "clear" << "ESKI" << "ESKI" << ChangeOutcome::Changed;
        QTest::newRow("protected") << "protected" << "ESKİ" << "ESKİ" << ChangeOutcome::Changed;
        QTest::newRow("hash") << "hash" << "ESKI" << "ESKI" << ChangeOutcome::Changed;
        QTest::newRow("clear, wrong") << "clear" << "ESKI" << "ESK" << ChangeOutcome::WrongOldPassword;
        // The protected old value ESKİ is refused when ESKI is typed, so the old password is
        // checked after unprotecting, with exact letters.
        QTest::newRow("protected, wrong") << "protected" << "ESKİ" << "ESKI" << ChangeOutcome::WrongOldPassword;
        QTest::newRow("hash, wrong") << "hash" << "ESKI" << "ESKİ" << ChangeOutcome::WrongOldPassword;
    }
    void changeFromEveryForm()
    {
        QFETCH(QString, form);
        QFETCH(QString, oldPassword);
        QFETCH(QString, typedOld);
        QFETCH(ChangeOutcome, outcome);
        TestFixture fx;
        const QString stored = form == QLatin1String("protected") ? protectedForm(fx, oldPassword)
                               : form == QLatin1String("hash")    ? PasswordHash::hash(oldPassword, 1000)
                                                                  : oldPassword;
        addUser(fx, QStringLiteral("AYSE"), QString(), stored, form == QLatin1String("clear") ? 0 : 1);
        fx.ui.confirmAnswers.enqueue(true);
        LoginService login(fx.sdm());
        QCOMPARE(login.changePassword(QStringLiteral("AYSE"), typedOld, QStringLiteral("YENI"), QStringLiteral("YENI")),
                 outcome);
        const QString now = fx.scalar(QStringLiteral("SELECT SIFRESI FROM \"USER\" WHERE KODU='AYSE'")).toString();
        if (outcome != ChangeOutcome::Changed) {
            QCOMPARE(now, stored);
            return;
        }
        QVERIFY(PasswordHash::verify(QStringLiteral("YENI"), now));
        QCOMPARE(PasswordHash::iterationsOf(now), PasswordHash::DefaultIterations);
    }

    void samePasswordHashesDifferently()
    {
        // two users, the same new password: the salt makes the stored values differ
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("A1"), 0);
        addUser(fx, QStringLiteral("ALI"), QString(), QStringLiteral("A2"), 0);
        LoginService login(fx.sdm());
        // Two confirmation answers are queued, one per change.
        fx.ui.confirmAnswers << true << true;
        QCOMPARE(login.changePassword(QStringLiteral("AYSE"), QStringLiteral("A1"), QStringLiteral("AYNI"),
                                      QStringLiteral("AYNI")),
                 ChangeOutcome::Changed);
        QCOMPARE(login.changePassword(QStringLiteral("ALI"), QStringLiteral("A2"), QStringLiteral("AYNI"),
                                      QStringLiteral("AYNI")),
                 ChangeOutcome::Changed);
        // ORDER BY KODU gives both rows in a fixed order. Both verify AYNI but differ as text.
        const QStringList stored = column(fx, QStringLiteral("SELECT SIFRESI FROM \"USER\" ORDER BY KODU"));
        QCOMPARE(stored.size(), 2);
        QVERIFY(stored.at(0) != stored.at(1));
        for (const QString &s : stored)
            QVERIFY(PasswordHash::verify(QStringLiteral("AYNI"), s));
    }

    void changeOfTheSessionUserUpdatesItsStoredValue()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ESKI"), 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ESKI"))).outcome, Outcome::LoggedIn);
        fx.ui.confirmAnswers.enqueue(true);
        QCOMPARE(login.changePassword(QStringLiteral("AYSE"), QStringLiteral("ESKI"), QStringLiteral("YENI"),
                                      QStringLiteral("YENI")),
                 ChangeOutcome::Changed);
        // After changing its own password, the session's UserSifre matches the new hash in the
        // row, so a later silent relogin compares against the current value.
        QCOMPARE(fx.sdm().UserSifre,
                 fx.scalar(QStringLiteral("SELECT SIFRESI FROM \"USER\" WHERE KODU='AYSE'")).toString());
    }

    // The passphrase keys only the protected form of earlier versions; a hash does not depend
    // on it.
    void anotherPassphrase_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("protected row becomes unreadable") << "protected" << Outcome::Refused;
        QTest::newRow("hashed row still logs in") << "hash" << Outcome::LoggedIn;
    }
    void anotherPassphrase()
    {
        QFETCH(QString, form);
        QFETCH(Outcome, outcome);
        TestFixture fx;
        // Either the hash or the protected form of YENI is stored with flag 1, and the passphrase
        // in the database ini is changed afterwards.
        const QString stored = form == QLatin1String("hash") ? PasswordHash::hash(QStringLiteral("YENI"), 1000)
                                                             : protectedForm(fx, QStringLiteral("YENI"));
        addUser(fx, QStringLiteral("AYSE"), QString(), stored, 1);
        fx.sdm().DatabaseIniWrite(QStringLiteral("Guvenlik"), QStringLiteral("Sifre Anahtari"), QStringLiteral("Baska123"));
        LoginService login(fx.sdm());
        // The protected form, made under the old passphrase, cannot be read under the new one. The
        // hash needs no passphrase and still matches.
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("YENI"))).outcome, outcome);
    }

    // A supervisor is told while the installation uses the shipped passphrase.
    void defaultPassphraseIsTold_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("passphrase"); // "<default>": the shipped one
        QTest::addColumn<bool>("told");
        // Only level 7 is told; level 6 with the same shipped passphrase is not.
        QTest::newRow("supervisor, shipped passphrase") << 7 << "<default>" << true;
        QTest::newRow("supervisor, own passphrase") << 7 << "Sirket01" << false;
        QTest::newRow("clerk, shipped passphrase") << 6 << "<default>" << false;
    }
    void defaultPassphraseIsTold()
    {
        QFETCH(int, level);
        QFETCH(QString, passphrase);
        QFETCH(bool, told);
        TestFixture fx;
        // The <default> rows leave the ini value untouched, so the shipped passphrase stays in
        // force.
        if (passphrase != QLatin1String("<default>"))
            fx.sdm().DatabaseIniWrite(QStringLiteral("Guvenlik"), QStringLiteral("Sifre Anahtari"), passphrase);
        addGroup(fx, QStringLiteral("GRUP"), level);
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("GRUP"), QStringLiteral("GIZLI"), 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        const LoginService::Result r = login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("GIZLI")));
        QCOMPARE(r.outcome, Outcome::LoggedIn);
        QCOMPARE(r.defaultPassphrase, told);
        // a refused login tells nothing
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("YANLIS"))).defaultPassphrase, false);
    }

    void passphraseSetting()
    {
        TestFixture fx;
        const QString path = fx.sdm().connection().iniPath();
        // With nothing changed, the passphrase read for the connection is the shipped constant,
        // which is eight characters long.
        QCOMPARE(PasswordPrompts::passphrase(fx.sdm().connection()), QString::fromLatin1(PasswordPrompts::DefaultPassphrase));
        QCOMPARE(QString::fromLatin1(PasswordPrompts::DefaultPassphrase).size(), 8);
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.value(QStringLiteral("Guvenlik"), QStringLiteral("Sifre Anahtari")),
                 QString::fromLatin1(PasswordPrompts::DefaultPassphrase));
        // No read or write bits are allowed for group or others on the ini file that holds the
        // passphrase.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        fx.sdm().DatabaseIniWrite(QStringLiteral("Guvenlik"), QStringLiteral("Sifre Anahtari"), QStringLiteral("Sirket01"));
        // The new value is read back right after DatabaseIniWrite, so the passphrase is looked up
        // from the ini on every call.
        QCOMPARE(PasswordPrompts::passphrase(fx.sdm().connection()), QStringLiteral("Sirket01"));
    }

    // --- the database switch

    // The session user is logged into another company database without being asked when the
    // row there holds the same password in a form the session's hash can check.
    void databaseSwitchKeepsTheUser_data()
    {
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("silent");
        // A copied row holds the very same hash and so matches without a password.
        QTest::newRow("the same hash (a copied row)") << "same hash" << true;
        QTest::newRow("clear, same password") << "clear ABC" << true;
        QTest::newRow("protected, same password") << "protected ABC" << true;
        // A row with no password there also lets the user in silently.
        QTest::newRow("no password there") << "null" << true;
        // A hash of the same password with another salt cannot be checked against the session's
        // hash alone, so the login asks.
        QTest::newRow("hash of another salt: the login asks") << "hash ABC" << false;
        QTest::newRow("clear, other password") << "clear XYZ" << false;
        QTest::newRow("protected, other password") << "protected XYZ" << false;
    }
    void databaseSwitchKeepsTheUser()
    {
        QFETCH(QString, there);
        QFETCH(bool, silent);
        TestFixture fx;
        addGroup(fx, QStringLiteral("KASA"), 3);
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("KASA"), QStringLiteral("ABC"), 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"))).outcome, Outcome::LoggedIn);
        // The login has turned the clear ABC into a hash, which is what the other rows are
        // compared against.
        QVERIFY(PasswordHash::isHash(fx.sdm().UserSifre));
        // the other database's row, as given
        const QString plain = there.section(QLatin1Char(' '), 1);
        QVariant stored;
        int flag = 1;
        if (there == QLatin1String("same hash"))
            stored = fx.sdm().UserSifre;
        else if (there.startsWith(QLatin1String("clear")))
            stored = plain, flag = 0;
        else if (there.startsWith(QLatin1String("protected")))
            stored = protectedForm(fx, plain);
        else if (there.startsWith(QLatin1String("hash")))
            stored = PasswordHash::hash(plain, 1000);
        fx.exec(QStringLiteral("UPDATE \"USER\" SET SIFRESI=%1, SIFRESIFRELI=%2 WHERE KODU='AYSE'")
                    .arg(sqlValue(stored))
                    .arg(flag));
        // UserG is cleared so that only a silent relogin can set it again, which makes the outcome
        // visible.
        fx.sdm().UserG.clear();
        QCOMPARE(DatabaseSelection(fx.sdm()).silentRelogin(), silent);
        QCOMPARE(fx.sdm().UserG, silent ? QStringLiteral("KASA") : QString());
    }

    // --- typed passwords stay out of every log

    void typedPasswordsAreNeverWritten()
    {
        TestFixture fx;
        // The slow-statement log is turned on and a negative threshold treats every statement as
        // slow, so every statement the login runs is logged.
        fx.context.slowLogOn = true;
        fx.context.slowLogThresholdSeconds = -1; // every statement counts as slow
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ESKIPAROLAM"), 0, 3);
        // Without the branch table, the lookup for branch 3 fails and its error is written to the
        // error log.
        fx.exec(QStringLiteral("DROP TABLE SUBELER")); // the branch lookup fails and is reported
        LoginService login(fx.sdm());
        login.prepareCreate();
        // A wrong attempt and a correct one both run, so refused and accepted paths are checked
        // for leaks.
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("YANLISPAROLA"))).outcome, Outcome::Refused);
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ESKIPAROLAM"))).outcome, Outcome::LoggedIn);
        // The rewritten hash is kept to check that the hash itself never appears in any log.
        const QString rewritten = fx.scalar(QStringLiteral("SELECT SIFRESI FROM \"USER\" WHERE KODU='AYSE'")).toString();
        QVERIFY(PasswordHash::isHash(rewritten));
        fx.ui.confirmAnswers.enqueue(true);
        QCOMPARE(login.changePassword(QStringLiteral("AYSE"), QStringLiteral("ESKIPAROLAM"), QStringLiteral("YENIPAROLAM"),
                                      QStringLiteral("YENIPAROLAM")),
                 ChangeOutcome::Changed);
        const QString stored = fx.scalar(QStringLiteral("SELECT SIFRESI FROM \"USER\" WHERE KODU='AYSE'")).toString();
        const QString written = everythingWritten(fx);
        // Each of these two texts shows that some log output exists, so the absence checks below
        // are not passing on empty logs.
        QVERIFY2(written.contains(QLatin1String("YENILE")) || written.contains(QLatin1String("SUBELER")),
                 "the logs were written");
        // Both typed texts and both stored hashes must be absent from every log, table, file,
        // status line and message.
        for (const QString &secret : {QStringLiteral("YANLISPAROLA"), QStringLiteral("ESKIPAROLAM"),
                                      QStringLiteral("YENIPAROLAM"), stored, rewritten})
            QVERIFY2(!written.contains(secret), qPrintable(secret));
    }

    // --- unread messages

    void unreadMessages_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("count");
        // With checking on, the count is 2. With it off, the result is -1 and no hint is shown.
        QTest::newRow("checked") << "1" << 2;
        QTest::newRow("not checked") << "0" << -1;
    }
    void unreadMessages()
    {
        QFETCH(QString, setting);
        QFETCH(int, count);
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), setting);
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ABC"), 0);
        // Of the four rows, two are unread and addressed to the user, one is already read and one
        // was sent by the user. Only the first two count.
        for (const char *row : {"'ALI','AYSE',0", "'ALI','AYSE',0", "'ALI','AYSE',1", "'AYSE','ALI',0"})
            fx.exec(QStringLiteral("INSERT INTO MESAJ (GONDEREN,ALAN,OKUNDU) VALUES (%1)").arg(QLatin1String(row)));
        HintRecorder hints;
        // The recorder is passed in as the UI seam, so the hint is captured instead of drawn.
        LoginService login(fx.sdm(), &hints);
        login.prepareCreate();
        const LoginService::Result r = login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC")));
        QCOMPARE(r.unreadMessages, count);
        QCOMPARE(hints.hints.size(), count < 0 ? 0 : 1);
        if (count < 0)
            return;
        const HintRecorder::Hint &h = hints.hints.first();
        QCOMPARE(h.caption, QStringLiteral("Mesaj Sistemi"));
        QCOMPARE(h.text, QStringLiteral("2 Adet Okunmamış Mesajınız Var"));
        // The hint is 200 wide and stays for 10 seconds, as the login asks.
        QCOMPARE(h.maxWidth, 200);
        QCOMPARE(h.seconds, 10);
        QCOMPARE(h.x, -1); // near the lower right corner of the main window
        QCOMPARE(h.y, -1);
    }

    // --- access marks

    void accessMarksFollowLoginAndLogout()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'B','Sahil')"));
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ABC"), 0, 2);
        const QString id = fx.scalar(QStringLiteral("SELECT USERID FROM \"USER\" WHERE KODU='AYSE'")).toString();
        // timeText renders the SAAT column as text in the engine's own way, so the result compares
        // as a plain string on every engine.
        const QString marks = QStringLiteral("SELECT STATU || '|' || SUBEID || '|' || ") + fx.db().dialect().timeText(QStringLiteral("SAAT"))
                              + QStringLiteral(" FROM ERISIM WHERE USERID=") + id;
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"))).outcome, Outcome::LoggedIn);
        // Login writes status A with the user's branch and the time.
        QCOMPARE(column(fx, marks), QStringList{QStringLiteral("A|2|10:30:00")});
        login.beginShow();
        // beginShow changes the same row to P instead of adding one.
        QCOMPARE(column(fx, marks), QStringList{QStringLiteral("P|2|10:30:00")});
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"))).outcome, Outcome::LoggedIn);
        QCOMPARE(column(fx, marks), QStringList{QStringLiteral("A|2|10:30:00")});
        // After login, logout and login again, ERISIM still holds a single row for the user.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM ERISIM")).toInt(), 1);
    }

    void accessMarks_data()
    {
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("marked");
        // A mark is written only with tracking on and a known user. An unknown code or an empty
        // code writes nothing, and mark returns false for them.
        QTest::newRow("tracking on") << "1" << "AYSE" << true;
        QTest::newRow("tracking off") << "0" << "AYSE" << false;
        QTest::newRow("unknown user") << "1" << "YOK" << false;
        QTest::newRow("nobody logged in") << "1" << "" << false;
    }
    void accessMarks()
    {
        QFETCH(QString, tracking);
        QFETCH(QString, user);
        QFETCH(bool, marked);
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), tracking);
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ABC"), 0);
        // The ERISIM table is dropped and the catalog invalidated. The count query afterwards only
        // works if mark recreates the table whatever the outcome.
        fx.exec(QStringLiteral("DROP TABLE ERISIM"));
        fx.db().invalidateCatalog();
        QCOMPARE(AccessMarks(fx.sdm()).mark(user, QStringLiteral("A"), QString()), marked);
        // the table is there again in every case
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM ERISIM")).toInt(), marked ? 1 : 0);
    }

    // --- status line

    void statusLine_data()
    {
        QTest::addColumn<QVariant>("subeid");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("branchText");
        // With no branch, the text reads All Branches. A branch row gives its code. An allowed
        // list in SKODU is appended after the branch text.
        QTest::newRow("all branches") << QVariant() << "" << " All Branches ";
        QTest::newRow("branch") << QVariant(2) << "" << " Branch : B ";
        QTest::newRow("allowed branches") << QVariant() << "A,B" << " All Branches  Branches : A,B";
    }
    void statusLine()
    {
        QFETCH(QVariant, subeid);
        QFETCH(QString, allowed);
        QFETCH(QString, branchText);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'B','Sahil')"));
        addGroup(fx, QStringLiteral("KASA"), 3);
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("KASA"), QStringLiteral("ABC"), 0, subeid);
        // SKODU is set after the insert, so the allowed branch list can be empty or a comma list.
        fx.exec(QStringLiteral("UPDATE \"USER\" SET SKODU=") + SqlDialect::quote(allowed) + QStringLiteral(" WHERE KODU='AYSE'"));
        fx.context.mainCurrency = QStringLiteral("TL");
        LoginService login(fx.sdm());
        login.prepareCreate();
        QCOMPARE(login.ok(attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"), QStringLiteral("EN"))).outcome,
                 Outcome::LoggedIn);
        // On SQLite the status line names the database file. On PostgreSQL it uses the fixture's
        // database name.
        const QString database = fx.kind() == DbKind::SQLite ? QStringLiteral("MORVANI.db") : fx.databaseName();
        // The expected text puts the user code with its level, then the database, branch, main
        // currency and chosen language; for example, the branch row gives "... AYSE (3) Logged In
        // <db> Branch : B TL EN".
        QString expected = QStringLiteral("15.12.2026 : AYSE (3) Logged In ") + database + branchText + QStringLiteral("TL EN");
        // On PostgreSQL the server name and the backend pid of the session's connection are
        // appended in angle brackets.
        if (fx.kind() == DbKind::PostgreSQL)
            expected += QStringLiteral(" <SQL srv:") + fx.sdm().ServerNameOf() + QStringLiteral(" pid:")
                        + fx.scalar(QStringLiteral("SELECT pg_backend_pid()")).toString() + QLatin1Char('>');
        QCOMPARE(login.statusLineText(), expected);
    }

    // --- show: one-time upgrade, companies, languages

    void upgradeUserTableOnce()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("ALTER TABLE \"USER\" ADD COLUMN RAPORIZNI SMALLINT"));
        fx.db().invalidateCatalog();
        // Row A has NULL in the new column and row B has 0.
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,RAPORIZNI) VALUES ('A',NULL),('B',0)"));
        LoginService login(fx.sdm());
        // The first upgrade turns NULL into 1, leaves 0 as it is, and records in the config that
        // the upgrade was done.
        login.upgradeUserTable();
        QCOMPARE(column(fx, QStringLiteral("SELECT KODU || '=' || RAPORIZNI FROM \"USER\" ORDER BY KODU")),
                 (QStringList{QStringLiteral("A=1"), QStringLiteral("B=0")}));
        QCOMPARE(fx.sdm().ConfigRead(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu 4Guncellendi"), QStringLiteral("0")),
                 QStringLiteral("1"));
        fx.exec(QStringLiteral("UPDATE \"USER\" SET RAPORIZNI=NULL WHERE KODU='A'"));
        // With the flag set, a second run changes nothing, so the NULL written in between stays.
        login.upgradeUserTable();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM \"USER\" WHERE RAPORIZNI IS NULL")).toInt(), 1);
    }

    void companiesGetTheirFirstRow()
    {
        TestFixture fx;
        // On PostgreSQL this gives the test its own setup database. On SQLite it does nothing.
        PrivateSetupDatabase setup(fx);
        LoginService login(fx.sdm());
        bool ok = false;
        QVector<LoginCompany> list = login.companies(&ok);
        QVERIFY(ok);
        QCOMPARE(list.size(), 1);
        // The first company row is named after the database in use and built from its connection
        // string.
        QCOMPARE(list.first().name, fx.sdm().DatabaseNameOf(fx.db()));
        // The stored connection string has no password.
        QCOMPARE(ConnectionString(list.first().connectionString).password(), QString());
        QCOMPARE(ConnectionString(list.first().connectionString).driverName(),
                 fx.kind() == DbKind::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"));
        // a second show adds nothing
        QCOMPARE(login.companies().size(), 1);
    }

    void companiesTableIsMadeWhenMissing()
    {
        TestFixture fx;
        PrivateSetupDatabase setup(fx);
        // The company table is dropped from the setup database, and the catalog is invalidated so
        // the service sees that it is gone.
        fx.sdm().DBSetup.execOrThrow(QStringLiteral("DROP TABLE SIRKETLER"));
        fx.sdm().DBSetup.invalidateCatalog();
        // the company in use carries a password: it stays out of the table
        fx.sdm().connection().connectionOverride = fx.connectionString() + QStringLiteral(";Password=\"gi;zli\"");
        LoginService login(fx.sdm());
        bool ok = false;
        const QVector<LoginCompany> list = login.companies(&ok);
        QVERIFY(ok);
        QCOMPARE(list.size(), 1);
        // No fragment of the password, even the part after the semicolon, reaches the stored
        // connection string. The data source is kept.
        QVERIFY(!list.first().connectionString.contains(QLatin1String("zli")));
        QCOMPARE(ConnectionString(list.first().connectionString).dataSource(),
                 ConnectionString(fx.connectionString()).dataSource());
        fx.sdm().connection().connectionOverride.clear();
    }

    void companyPickerSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("visible");
        QTest::newRow("default") << "<default>" << true;
        QTest::newRow("off") << "0" << false;
    }
    void companyPickerSetting()
    {
        QFETCH(QString, setting);
        QFETCH(bool, visible);
        TestFixture fx;
        // The <default> row writes nothing, so the picker shows. Writing 0 in the terminal config
        // hides it.
        if (setting != QLatin1String("<default>"))
            fx.sdm().TerminalConfigWrite(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"), setting);
        QCOMPARE(LoginService(fx.sdm()).companyPickerVisible(), visible);
    }

    void chosenCompanyIsLoggedInto()
    {
        // The user exists only in this other database, so a successful login proves the attempt
        // went there.
        TestFixture other;                  // the company chosen at login
        addUser(other, QStringLiteral("ZEYNEP"), QString(), QStringLiteral("ABC"), 0);
        TestFixture fx;                     // the company in use
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ABC"), 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        LoginService::Attempt a = attempt(QStringLiteral("ZEYNEP"), QStringLiteral("ABC"));
        a.company = LoginCompany{7, QStringLiteral("Diğer"), other.connectionString()};
        QCOMPARE(login.ok(a).outcome, Outcome::LoggedIn);
        QCOMPARE(fx.sdm().User, QStringLiteral("ZEYNEP"));
        // The chosen company's connection string becomes the override for the session's
        // connection.
        QCOMPARE(fx.sdm().connection().connectionOverride, other.connectionString());
        // The override is cleared and the connection closed before the two fixtures are destroyed.
        fx.sdm().connection().connectionOverride.clear();
        fx.db().close();
    }

    void unreachableCompanyKeepsTheOneInUse()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QString(), QStringLiteral("ABC"), 0);
        LoginService login(fx.sdm());
        login.prepareCreate();
        LoginService::Attempt a = attempt(QStringLiteral("AYSE"), QStringLiteral("ABC"));
        // On SQLite the file sits under folders that do not exist. On PostgreSQL the catalog does
        // not exist. Either way the connection cannot be opened.
        const QString unreachable = fx.kind() == DbKind::SQLite
                                        ? QStringLiteral("Provider=SQLite;Data Source=") + fx.folder()
                                              + QStringLiteral("/yok/yok/firma.db")
                                        : QStringLiteral("Provider=PostgreSQL;") + TestFixture::pgServer()
                                              + QStringLiteral(";Initial Catalog=rvt_no_such_company");
        a.company = LoginCompany{8, QStringLiteral("Yok"), unreachable};
        // The attempt is refused with a single message, and the override stays empty, so the
        // connection in use is not replaced.
        QCOMPARE(login.ok(a).outcome, Outcome::Refused);
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.sdm().connection().connectionOverride, QString());
        // the company in use still answers
        a.company.reset();
        QCOMPARE(login.ok(a).outcome, Outcome::LoggedIn);
    }

    void languages()
    {
        TestFixture fx;
        PrivateSetupDatabase setup(fx);
        LoginService login(fx.sdm());
        bool ok = false;
        QVector<LoginLanguage> list = login.languages(&ok);
        QVERIFY(ok);
        QStringList names;
        for (const LoginLanguage &l : list)
            names << l.code + QLatin1Char('=') + l.name;
        QVERIFY(names.contains(QStringLiteral("EN=ENGLISH")));
        QVERIFY(names.contains(QStringLiteral("TR=TURKCE")));
        // EN comes before TR in the list.
        QVERIFY(names.indexOf(QStringLiteral("EN=ENGLISH")) < names.indexOf(QStringLiteral("TR=TURKCE")));

        // a setup database that lost its tables is completed once
        fx.sdm().DBSetup.execOrThrow(QStringLiteral("DROP TABLE LANGCODE"));
        fx.sdm().DBSetup.execOrThrow(QStringLiteral("DROP TABLE LANGSENT"));
        fx.sdm().DBSetup.invalidateCatalog();
        list = login.languages(&ok);
        QVERIFY(ok);
        QVERIFY(!list.isEmpty());
        QCOMPARE(fx.ui.messages.size(), 0);
    }

    void sessionLanguageFollowsThePicker_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("none") << "" << "tr" << false;
        QTest::newRow("TURKISH") << "TURKISH" << "tr" << false;
        QTest::newRow("TR") << "TR" << "tr" << false;
        QTest::newRow("EN") << "EN" << "EN" << true;
    }
    void sessionLanguageFollowsThePicker()
    {
        QFETCH(QString, code);
        QFETCH(QString, language);
        QFETCH(bool, foreign);
        TestFixture fx;
        // Both fields are preset to values no row expects, so each row shows setSessionLanguage
        // writing both of them.
        fx.context.sessionLanguage = QStringLiteral("XX");
        fx.context.foreignLanguage = true;
        LoginService(fx.sdm()).setSessionLanguage(code);
        QCOMPARE(fx.context.sessionLanguage, language);
        QCOMPARE(fx.context.foreignLanguage, foreign);
    }

    // --- operation and system passwords

    void operationPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("typed");     // invalid: the prompt is cancelled
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("rewritten");
        // An empty setting guards nothing: no prompt appears and the operation is allowed.
        QTest::newRow("not guarded") << "" << QVariant() << false << true << false;
        QTest::newRow("clear value") << "KASA1" << QVariant(QStringLiteral("KASA1")) << true << true << true;
        QTest::newRow("clear value, wrong") << "KASA1" << QVariant(QStringLiteral("KASA2")) << true << false << false;
        QTest::newRow("protected value") << "<protected>İptal9" << QVariant(QStringLiteral("İptal9")) << true << true
                                         << true;
        QTest::newRow("protected value, wrong") << "<protected>İptal9" << QVariant(QStringLiteral("iptal9")) << true
                                                << false << false;
        // <cipher> makes the prompt return the stored protected text itself, which must be
        // refused.
        QTest::newRow("protected value, cipher text typed") << "<protected>İptal9" << QVariant(QStringLiteral("<cipher>"))
                                                            << true << false << false;
        // A clear value is matched as typed and then hashed, even when its text could be read as
        // encoded data.
        QTest::newRow("clear value that looks like Base64") << "ABCDEFGH" << QVariant(QStringLiteral("ABCDEFGH")) << true
                                                            << true << true;
        QTest::newRow("hashed value") << "<hash>İptal9" << QVariant(QStringLiteral("İptal9")) << true << true << true;
        QTest::newRow("hashed value, wrong") << "<hash>İptal9" << QVariant(QStringLiteral("IPTAL9")) << true << false
                                             << false;
        QTest::newRow("hashed value, stored text typed") << "<hash>İptal9" << QVariant(QStringLiteral("<cipher>"))
                                                         << true << false << false;
        // An invalid variant makes the prompt return nullopt, which counts as refused without a
        // rewrite.
        QTest::newRow("cancelled") << "KASA1" << QVariant() << true << false << false;
    }
    void operationPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, typed);
        QFETCH(bool, asked);
        QFETCH(bool, allowed);
        QFETCH(bool, rewritten);
        TestFixture fx;
        const QString passphrase = PasswordPrompts::passphrase(fx.sdm().connection());
        const QString value = settingValue(fx, stored);
        fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Rezervasyon İptal"), value);
        QStringList captions;
        // The lambda captures typed by reference, so changing typed later changes what the next
        // prompt returns.
        PasswordPrompts prompts(fx.sdm().settings(), passphrase, [&](const QString &caption) -> std::optional<QString> {
            captions << caption;
            if (!typed.isValid())
                return std::nullopt;
            return typed.toString() == QLatin1String("<cipher>") ? value : typed.toString();
        });
        QCOMPARE(prompts.askOperationPassword(QStringLiteral("Rezervasyon İptal")), allowed);
        // The caption is the setting key followed by Giriniz, and the prompt is shown only when
        // the setting holds a value.
        QCOMPARE(captions, asked ? QStringList{QStringLiteral("Rezervasyon İptal Giriniz")} : QStringList());
        QCOMPARE(fx.ui.texts(), allowed ? QStringList() : QStringList{QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
        checkRewrite(fx, QStringLiteral("Rezervasyon İptal"), value, typed, rewritten);
        // Only a rewritten value that was accepted is checked again below.
        if (!rewritten || !allowed)
            return;
        // the rewritten value guards as before: the right password, and only it
        QCOMPARE(prompts.askOperationPassword(QStringLiteral("Rezervasyon İptal")), true);
        // The right password is accepted once more against the new hash, and any other text is
        // refused.
        typed = QStringLiteral("YANLIS");
        QCOMPARE(prompts.askOperationPassword(QStringLiteral("Rezervasyon İptal")), false);
    }

    void systemPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("rewritten");
        // An empty setting still prompts. Only an empty entry passes, while a cancel or any text
        // is refused.
        QTest::newRow("empty setting, empty entry") << "" << QVariant(QString()) << true << false;
        QTest::newRow("empty setting, cancelled") << "" << QVariant() << false << false;
        QTest::newRow("empty setting, something typed") << "" << QVariant(QStringLiteral("X")) << false << false;
        QTest::newRow("clear value") << "SISTEM" << QVariant(QStringLiteral("SISTEM")) << true << true;
        QTest::newRow("protected value") << "<protected>Sistem!" << QVariant(QStringLiteral("Sistem!")) << true << true;
        QTest::newRow("hashed value") << "<hash>Sistem!" << QVariant(QStringLiteral("Sistem!")) << true << true;
        // The hashed system password is case-sensitive: SISTEM! does not match Sistem!.
        QTest::newRow("hashed value, wrong") << "<hash>Sistem!" << QVariant(QStringLiteral("SISTEM!")) << false << false;
        QTest::newRow("wrong") << "SISTEM" << QVariant(QStringLiteral("sistem")) << false << false;
    }
    void systemPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, typed);
        QFETCH(bool, allowed);
        QFETCH(bool, rewritten);
        TestFixture fx;
        const QString passphrase = PasswordPrompts::passphrase(fx.sdm().connection());
        const QString value = settingValue(fx, stored);
        fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), value);
        QStringList captions;
        PasswordPrompts prompts(fx.sdm().settings(), passphrase, [&](const QString &caption) -> std::optional<QString> {
            captions << caption;
            return typed.isValid() ? std::optional<QString>(typed.toString()) : std::nullopt;
        });
        QCOMPARE(prompts.askSystemPassword(), allowed);
        // the system password is always asked for
        QCOMPARE(captions, QStringList{QStringLiteral("Please Enter System Password")});
        QCOMPARE(fx.ui.texts(), allowed ? QStringList() : QStringList{QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
        checkRewrite(fx, QStringLiteral("Sistem Şifresi"), value, typed, rewritten);
    }

    void settingPasswords()
    {
        // set through the program: a hash (another each time); empty clears the guard
        TestFixture fx;
        const QString passphrase = PasswordPrompts::passphrase(fx.sdm().connection());
        // typed is captured by reference, so changing it switches what the prompt answers.
        QString typed = QStringLiteral("KASA1");
        PasswordPrompts prompts(fx.sdm().settings(), passphrase,
                                [&](const QString &) { return std::optional<QString>(typed); });
        auto value = [&] {
            fx.sdm().ConfigCacheClear();
            return fx.sdm().ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Rezervasyon İptal"), QString());
        };
        // setPassword stores a hash. The second call with the same text gives a different value
        // because each hash has a fresh salt.
        prompts.setPassword(QStringLiteral("Rezervasyon İptal"), QStringLiteral("KASA1"));
        const QString first = value();
        QVERIFY(PasswordHash::verify(QStringLiteral("KASA1"), first));
        prompts.setPassword(QStringLiteral("Rezervasyon İptal"), QStringLiteral("KASA1"));
        QVERIFY(value() != first);
        QCOMPARE(prompts.askOperationPassword(QStringLiteral("Rezervasyon İptal")), true);
        typed = QStringLiteral("KASA2");
        QCOMPARE(prompts.askOperationPassword(QStringLiteral("Rezervasyon İptal")), false);
        // An empty password clears the setting, so the operation becomes unguarded and is allowed
        // without checking the entry.
        prompts.setPassword(QStringLiteral("Rezervasyon İptal"), QString());
        QCOMPARE(value(), QString());
        QCOMPARE(prompts.askOperationPassword(QStringLiteral("Rezervasyon İptal")), true);
        // the system password's key
        prompts.setPassword(QString::fromUtf8(PasswordPrompts::SystemPasswordKey), QStringLiteral("SISTEM"));
        typed = QStringLiteral("SISTEM");
        QCOMPARE(prompts.askSystemPassword(), true);
    }

    void secretsStayReadable()
    {
        // what the program must send (FTP, SMS) is kept protected and read back in the clear
        TestFixture fx;
        PasswordPrompts prompts(fx.sdm());
        // A value kept for sending must differ from its plain text when stored, yet secretValue
        // must return the plain text.
        const QString stored = prompts.protectedValue(QStringLiteral("Ftp!Parola9"));
        QVERIFY(stored != QStringLiteral("Ftp!Parola9"));
        QCOMPARE(prompts.secretValue(stored), QStringLiteral("Ftp!Parola9"));
        // A value that was never protected comes back unchanged.
        QCOMPARE(prompts.secretValue(QStringLiteral("eskiduz")), QStringLiteral("eskiduz"));
    }

    void promptsUseTheInstalledDialog()
    {
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("SISTEM"));
        // installedPrompt is a static slot used by prompts built from sdm alone. Setting it lets
        // this test answer without a dialog.
        PasswordPrompts::installedPrompt() = [](const QString &) { return std::optional<QString>(QStringLiteral("SISTEM")); };
        QCOMPARE(PasswordPrompts(fx.sdm()).askSystemPassword(), true);
        // Resetting the slot to null leaves no prompt, so the system password is refused. It also
        // keeps the static slot empty for any later test.
        PasswordPrompts::installedPrompt() = nullptr;
        QCOMPARE(PasswordPrompts(fx.sdm()).askSystemPassword(), false);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_Login)
#include "tst_login.moc"
