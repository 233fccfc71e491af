/*
 * Tests MailSettings, which reads and writes a MailAccount in the Mail section of the CONFIG table
 * through the fixture's settings store. Raw SQL reads check the password in stored form. It must
 * be protected with PasswordProtector under the installation passphrase, cleared when the new one
 * is empty, and refused when too long. A clear value typed into CONFIG by hand is still read, and
 * it becomes protected at the next write.
 */
#include "TestFixture.h"

#include "comms/MailSettings.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "security/PasswordPrompts.h"
#include "security/PasswordProtector.h"

#include <QTest>

#include <memory>

// The SMTP account in the settings store: every value comes back, the password is stored in
// the protected form only.
class tst_MailSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Returns the raw VALUESTR of the password key, which is the protected form rather than what
    // read() returns.
    QString storedPassword()
    {
        fx().sdm().settings().ConfigCacheClear();
        return fx()
            .scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Mail' "
                                   "AND KEYNAME='SMTP Sifre'"))
            .toString();
    }

    // Every field differs from its default: port 465 with Tls, plus a non-ASCII password and
    // sender name. A field that failed to round-trip would therefore show up.
    static MailAccount account()
    {
        MailAccount a;
        a.server = QStringLiteral("smtp.rovidud.test");
        a.port = 465;
        a.security = MailAccount::Security::Tls;
        a.user = QStringLiteral("kasa@rovidud.test");
        a.password = QStringLiteral("Şifre-123 ğüı");
        a.senderAddress = QStringLiteral("rapor@rovidud.test");
        a.senderName = QStringLiteral("Rovidud Ön Büro");
        a.caFile = QStringLiteral("/etc/rovidud/sirket-ca.pem");
        return a;
    }

private Q_SLOTS:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
    }
    void cleanup() { m_fx.reset(); }

    void defaultsOfAnEmptySection()
    {
        const MailAccount a = MailSettings(fx().sdm()).read();
        QVERIFY(a.server.isEmpty());
        QCOMPARE(a.security, MailAccount::Security::StartTls);
        QCOMPARE(a.port, 587);
        QVERIFY(a.password.isEmpty());
        // fromAddress is empty because there is neither a sender address nor a login that is an
        // address.
        QVERIFY(a.fromAddress().isEmpty());
        // the keys are created with their defaults at the first read
        QCOMPARE(fx().scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Mail' "
                                            "AND KEYNAME='SMTP Guvenlik'"))
                     .toString(),
                 QStringLiteral("1"));
    }

    void everyValueComesBack()
    {
        MailSettings(fx().sdm()).write(account());
        // Cleared so that read() goes to the table instead of returning the values just cached by
        // write.
        fx().sdm().settings().ConfigCacheClear();
        const MailAccount a = MailSettings(fx().sdm()).read();
        QCOMPARE(a.server, account().server);
        QCOMPARE(a.port, 465);
        QCOMPARE(a.security, MailAccount::Security::Tls);
        QCOMPARE(a.user, account().user);
        QCOMPARE(a.password, account().password);
        QCOMPARE(a.senderAddress, account().senderAddress);
        QCOMPARE(a.senderName, account().senderName);
        QCOMPARE(a.caFile, account().caFile);
    }

    void passwordIsStoredProtected()
    {
        MailSettings(fx().sdm()).write(account());
        const QString stored = storedPassword();
        QVERIFY(!stored.isEmpty());
        // Neither the whole password nor its Turkish part appears in the stored text.
        QVERIFY(stored != account().password);
        QVERIFY(!stored.contains(QStringLiteral("Şifre")));
        // the installation's passphrase turns it back, and nothing else in CONFIG holds it
        const QString passphrase = PasswordPrompts::passphrase(fx().sdm().connection());
        // value_or gives an empty string when unprotect fails, and that would not equal the
        // password.
        QCOMPARE(PasswordProtector(passphrase).unprotect(stored).value_or(QString()),
                 account().password);
        // SqlDialect::quote turns the password into an SQL literal, so a clear copy anywhere in
        // CONFIG would be counted.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE VALUESTR=")
                             + SqlDialect::quote(account().password))
                     .toInt(),
                 0);
    }

    void clearValueOfAHandEditIsReadAndProtectedAtTheNextWrite()
    {
        // Written straight into CONFIG, bypassing MailSettings, as a hand edit would be, so the
        // value is not in protected form.
        fx().sdm().settings().ConfigWrite(QStringLiteral("Mail"), QStringLiteral("SMTP Sifre"),
                                          QStringLiteral("elle yazildi"));
        MailAccount a = MailSettings(fx().sdm()).read();
        QCOMPARE(a.password, QStringLiteral("elle yazildi"));
        // Writing the account back turns the clear value into the protected form, while read still
        // returns the same text.
        MailSettings(fx().sdm()).write(a);
        QVERIFY(storedPassword() != QStringLiteral("elle yazildi"));
        QCOMPARE(MailSettings(fx().sdm()).read().password, QStringLiteral("elle yazildi"));
    }

    void emptyPasswordClearsTheStoredOne()
    {
        MailSettings(fx().sdm()).write(account());
        MailAccount a = account();
        // An empty password leaves an empty stored value, not a protected form of the empty
        // string.
        a.password.clear();
        MailSettings(fx().sdm()).write(a);
        QVERIFY(storedPassword().isEmpty());
        QVERIFY(MailSettings(fx().sdm()).read().password.isEmpty());
    }

    void overlongPasswordIsRefused()
    {
        // a cut protected value would never turn back into the password
        MailAccount a = account();
        // 76 characters throws EException, while 75 is stored and read back whole, so 75 is the
        // longest password accepted.
        a.password = QString(76, QLatin1Char('x'));
        QVERIFY_THROWS_EXCEPTION(EException, MailSettings(fx().sdm()).write(a));
        a.password = QString(75, QLatin1Char('x'));
        MailSettings(fx().sdm()).write(a);
        QCOMPARE(MailSettings(fx().sdm()).read().password, a.password);
    }

    void senderFallsBackToTheLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("from");
        QTest::newRow("own sender") << "kasa@rovidud.test"
                                    << "rapor@rovidud.test"
                                    << "rapor@rovidud.test";
        QTest::newRow("login is an address") << "kasa@rovidud.test"
                                             << ""
                                             << "kasa@rovidud.test";
        // With no sender address, fromAddress falls back to the login only when the login is an
        // address; a plain name gives an empty sender.
        QTest::newRow("login is a name") << "kasa"
                                         << ""
                                         << "";
    }

    void senderFallsBackToTheLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, sender);
        QFETCH(QString, from);
        MailAccount a = account();
        a.user = user;
        a.senderAddress = sender;
        MailSettings(fx().sdm()).write(a);
        QCOMPARE(MailSettings(fx().sdm()).read().fromAddress(), from);
    }
};

QTEST_MAIN(tst_MailSettings)
#include "tst_mailsettings.moc"
