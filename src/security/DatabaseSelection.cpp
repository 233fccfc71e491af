/*
 * Carries out the actions of the database selection window against the session object: listing
 * databases, making one the default for everyone, and creating a new one. select and create first
 * check their input and throw EException with the window's message. They then close the session
 * database, store the new choice, reopen through switchDone and try silentRelogin. If that fails
 * they fall back to the openLogin callback. Both callbacks are called only when they are set.
 */
#include "DatabaseSelection.h"

#include "session/TFSDM.h"

#include "core/ConnectionString.h"
#include "core/EException.h"
#include "core/PasswordDigits.h"
#include "core/SqlDialect.h"
#include "security/PasswordHash.h"
#include "security/PasswordPrompts.h"

#include <QSqlRecord>

#include <QSqlQuery>

DatabaseSelection::DatabaseSelection(TFSDM &sdm)
    : m_sdm(sdm)
{
}

QString DatabaseSelection::text(bool turkish, const char *tr, const char *en)
{
    // The flag alone chooses between the two UTF-8 texts.
    return turkish ? QString::fromUtf8(tr) : QString::fromUtf8(en);
}

QStringList DatabaseSelection::showDatabases(const Choice &c)
{
    const bool tr = m_sdm.context().turkishSystem;
    // File mode needs no server or login, because the connection settings list the local databases
    // themselves.
    if (!c.serverMode)
        return m_sdm.connection().listDatabases(false, {}, {}, {}, nullptr);
    if (c.server.trimmed().isEmpty())
        throw EException(text(tr, "Lütfen SQL Server Adını veya IP Adresini Giriniz", "Please Enter Server Name or IP Address"));
    if (c.login.trimmed().isEmpty())
        throw EException(text(tr, "Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.", "Please Enter SQL User Name and Password"));
    QString error;
    const QStringList names = m_sdm.connection().listDatabases(true, c.server, c.login, c.password, &error);
    // A listing error comes back through the out parameter, not as an exception. It is turned into
    // one here so the window shows it.
    if (!error.isEmpty())
        throw EException(error);
    return names;
}

void DatabaseSelection::switchDone()
{
    // The cache is cleared before the settings are reloaded, so no cached value of the previous
    // database is served afterwards. The context's server mode then follows the reloaded
    // connection.
    m_sdm.ConfigCacheClear();
    m_sdm.LoadConnectionSettings();
    m_sdm.context().sqlServerMode = m_sdm.connection().sqlServerMode;
    m_sdm.DB.open();
    m_sdm.checkOpenedDatabase(); // an empty database gets the base schema
    m_sdm.context().rightsChecking = true;
    if (refreshStatus)
        refreshStatus();
}

void DatabaseSelection::refuseReadOnly(const Choice &c, const QString &name)
{
    // The candidate gets a connection of its own, so the session database stays as it is while the
    // candidate is probed.
    TMorvaniDB candidate(QStringLiteral("DBSec"));
    candidate.connectionTimeout = 50;
    // In server mode the string is built from the choice itself, each value quoted, with the
    // password part placed before the catalog. In file mode it is the file "DB/<name>" taken from
    // the connection settings.
    if (c.serverMode)
        candidate.setConnectionString(QStringLiteral("Provider=PostgreSQL;User ID=") + ConnectionString::quoteValue(c.login)
                                      + ConnectionSettings::passwordPart(c.password) + QStringLiteral("Initial Catalog=")
                                      + ConnectionString::quoteValue(name) + QStringLiteral(";Data Source=")
                                      + ConnectionString::quoteValue(c.server));
    else
        candidate.setConnectionString(m_sdm.connection().fileConnectionString(QStringLiteral("DB/") + name));
    bool readOnly = false;
    try {
        candidate.open();
        readOnly = candidate.isReadOnly();
    } catch (const EException &) {
        return; // a database that does not open says so when it is opened for work
    }
    // Only a database that opened and reports itself read-only stops the selection. No session
    // setting has been touched at this point.
    if (readOnly)
        throw EException(TFSDM::readOnlyText(m_sdm.context().turkishSystem, name));
}

bool DatabaseSelection::select(const Choice &c, const QString &name, bool listOpen)
{
    // Server mode requires a server, a user, and a database picked from a list that was shown.
    // File mode requires only a name.
    if (c.serverMode) {
        if (c.server.trimmed().isEmpty())
            throw EException(QStringLiteral("Önce Server Adını Yazınız"));
        if (c.login.trimmed().isEmpty())
            throw EException(QStringLiteral("Önce User Adını Yazınız"));
        if (!listOpen || name.isEmpty())
            throw EException(QStringLiteral("Önce Databaseleri Seçiniz"));
    } else if (name.isEmpty()) {
        throw EException(QStringLiteral("Önce Databaseleri Seçiniz"));
    }
    // The read-only probe runs before the question, so nobody is asked to confirm a switch that
    // would be refused.
    refuseReadOnly(c, name);
    const QString question = QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : ") + name + QLatin1Char('\n')
                             + QStringLiteral("Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?");
    if (!m_sdm.ui().confirm(m_sdm.services().tr(question)))
        return false;
    // From here the switch goes ahead. The session database is closed before the connection
    // settings are rewritten, and switchDone reopens it.
    m_sdm.DB.close();
    m_sdm.connection().selectDatabase(c.serverMode, c.server, c.login, c.password, name);
    switchDone();
    // openLogin runs only when the current user cannot be found again in the new database and the
    // callback is set. select returns true either way.
    if (!silentRelogin() && openLogin)
        openLogin();
    return true;
}

bool DatabaseSelection::create(const Choice &c, const QString &name)
{
    const bool tr = m_sdm.context().turkishSystem;
    // Listing first also runs the server and login checks of showDatabases, so a missing server
    // stops here before the name is looked at.
    const QStringList existing = showDatabases(c);
    if (name.trimmed().isEmpty())
        throw EException(QStringLiteral("Please Enter New Database Name"));
    for (const QString &e : existing) {
        // In file mode the names are compared without their extension and without regard to case.
        // For example, with "Firma.db" present, "firma" is refused. Server database names are
        // compared whole.
        const QString base = c.serverMode ? e : e.section(QLatin1Char('.'), 0, 0);
        if (base.compare(name, Qt::CaseInsensitive) == 0)
            throw EException(QStringLiteral("Please Enter A Different Database Name"));
    }
    if (!ConnectionSettings::isValidDatabaseName(name))
        throw EException(text(tr, "Veritabanı adı yalnızca harf ve rakamlardan oluşmalıdır.",
                              "Database name may contain letters and digits only."));
    ConnectionSettings &cs = m_sdm.connection();
    // The server mode is written to the ini before the database is made, and for a server so are
    // its name, encoded password and login. The same values are then set on the live settings.
    cs.DatabaseIniWrite(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), c.serverMode ? QStringLiteral("1") : QStringLiteral("0"));
    if (c.serverMode) {
        cs.DatabaseIniWrite(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), c.server);
        cs.DatabaseIniWrite(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), PasswordDigits::EncodePassword(c.password));
        cs.DatabaseIniWrite(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), c.login);
    }
    m_sdm.ConfigCacheClear();
    m_sdm.DB.close();
    cs.sqlServerMode = c.serverMode;
    cs.serverName = c.server;
    cs.loginName = c.login;
    cs.password = c.password;
    // When DatabaseYarat reports false, create returns false without switchDone and without the
    // re-login.
    if (!m_sdm.DatabaseYarat(name))
        return false;
    switchDone();
    // The setup database is ensured only after the new database is open and checked.
    m_sdm.EnsureSetupDatabase();
    if (!silentRelogin() && openLogin)
        openLogin();
    return true;
}

bool DatabaseSelection::silentRelogin()
{
    // the user's row is read by code; its password is checked against the session's in the
    // program (a stored hash differs per database by its salt)
    QSqlQuery q = m_sdm.DB.query();
    // A failed statement counts as "not found", which leads the caller to the login window.
    if (!m_sdm.DB.exec(q, QStringLiteral("SELECT * FROM \"USER\" WHERE KODU=") + SqlDialect::quote(m_sdm.User)))
        return false;
    const QString passphrase = PasswordPrompts::passphrase(m_sdm.connection());
    auto column = [&q](const char *name) {
        const int i = q.record().indexOf(QString::fromLatin1(name));
        return i < 0 ? QVariant() : q.value(i);
    };
    bool found = false;
    // Rows sharing the code are tried in turn, and the first whose password fits the session's is
    // used. q stays on that row for the reads below.
    while (!found && q.next())
        found = PasswordHash::fitsSession(m_sdm.UserSifre, column("SIFRESI"), column("SIFRESIFRELI"), passphrase);
    if (!found)
        return false;
    const auto rec = q.record();
    const QString group = q.value(rec.indexOf(QStringLiteral("GRUBU"))).toString();
    // A user without a group counts as its own group.
    m_sdm.UserG = group.isEmpty() ? m_sdm.User : group;
    m_sdm.context().userGroup = m_sdm.UserG;
    m_sdm.UserName = q.value(rec.indexOf(QStringLiteral("ADI"))).toString();
    m_sdm.context().sessionLevel = q.value(rec.indexOf(QStringLiteral("YETKISI"))).toInt();
    return true;
}
