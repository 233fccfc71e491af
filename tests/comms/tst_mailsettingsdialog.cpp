/*
 * Tests MailSettingsDialog against an account that init stores with a password but with no port or
 * security set, so the defaults show. The window never shows the stored password. On save it keeps
 * the password when the field is empty and removal is not ticked, replaces it when a new one is
 * typed, and clears it when removal is ticked. The security choice sets the usual port but leaves
 * a port typed by hand.
 */
#include "TestFixture.h"

#include "comms/MailSettings.h"
#include "comms/ui/MailSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

// The mail account window: shows the stored account without its password, keeps the password
// unless a new one is typed or removal is ticked.
class tst_MailSettingsDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Looks a child up by object name and aborts the test run with its name when it is missing,
    // rather than going on with a null pointer.
    template<typename T> static T *child(QWidget &w, const char *name)
    {
        T *found = w.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }

private Q_SLOTS:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        MailAccount a;
        a.server = QStringLiteral("smtp.rovidud.test");
        a.user = QStringLiteral("kasa");
        a.password = QStringLiteral("eski şifre");
        a.senderAddress = QStringLiteral("kasa@rovidud.test");
        a.senderName = QStringLiteral("Ön Büro");
        MailSettings(fx().sdm()).write(a);
    }
    void cleanup() { m_fx.reset(); }

    void showsTheAccountWithoutThePassword()
    {
        MailSettingsDialog dialog(fx().sdm());
        QCOMPARE(child<QLineEdit>(dialog, "edSunucu")->text(), QStringLiteral("smtp.rovidud.test"));
        // init set no port or security, so the defaults show: port 587 with STARTTLS.
        QCOMPARE(child<QSpinBox>(dialog, "sePort")->value(), 587);
        QCOMPARE(child<QComboBox>(dialog, "cbGuvenlik")->currentText(), QStringLiteral("STARTTLS"));
        QCOMPARE(child<QLineEdit>(dialog, "edKullanici")->text(), QStringLiteral("kasa"));
        QLineEdit *password = child<QLineEdit>(dialog, "edSifre");
        QVERIFY(password->text().isEmpty());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(dialog, "edGonderenAdi")->text(), QStringLiteral("Ön Büro"));
    }

    void securityMovesTheUsualPort()
    {
        MailSettingsDialog dialog(fx().sdm());
        auto *security = child<QComboBox>(dialog, "cbGuvenlik");
        auto *port = child<QSpinBox>(dialog, "sePort");
        // Index 2 gives 465 and index 0 gives 25. After 2525 is typed by hand, switching to index
        // 1 leaves it alone.
        security->setCurrentIndex(2);
        QCOMPARE(port->value(), 465);
        security->setCurrentIndex(0);
        QCOMPARE(port->value(), 25);
        port->setValue(2525); // a port of its own stays
        security->setCurrentIndex(1);
        QCOMPARE(port->value(), 2525);
    }

    void savePassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("stored");
        // kept: an empty field without the tick leaves the old password; removed: the tick clears
        // it, even with the field empty.
        QTest::newRow("kept") << QString() << false << QStringLiteral("eski şifre");
        QTest::newRow("new one") << QStringLiteral("yeni şifre") << false
                                 << QStringLiteral("yeni şifre");
        QTest::newRow("removed") << QString() << true << QString();
    }

    void savePassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, remove);
        QFETCH(QString, stored);
        MailSettingsDialog dialog(fx().sdm());
        dialog.show();
        child<QLineEdit>(dialog, "edSunucu")->setText(QStringLiteral("mail.rovidud.test"));
        child<QLineEdit>(dialog, "edSifre")->setText(typed);
        child<QCheckBox>(dialog, "chSifreSil")->setChecked(remove);
        // The click saves and accepts. The cache is then cleared so the read compares what was
        // really stored.
        QTest::mouseClick(child<QPushButton>(dialog, "btnKaydet"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        fx().sdm().settings().ConfigCacheClear();
        const MailAccount a = MailSettings(fx().sdm()).read();
        QCOMPARE(a.server, QStringLiteral("mail.rovidud.test"));
        QCOMPARE(a.password, stored);
        // The sender name was never touched in the window and survives the save unchanged.
        QCOMPARE(a.senderName, QStringLiteral("Ön Büro"));
    }
};

QTEST_MAIN(tst_MailSettingsDialog)
#include "tst_mailsettingsdialog.moc"
