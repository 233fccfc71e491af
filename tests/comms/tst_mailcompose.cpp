/*
 * Exercises MailComposeDialog against a loopback SmtpFixture server that demands the login stored
 * through MailSettings in init. The window is filled from a MailMessage draft whose attachment is
 * written into the fixture's folder. Sending happens on a worker thread, so tests wait for the
 * sendFinished signal with QTRY timeouts. Some tests replace static hooks, the client factory and
 * the installed password prompt. cleanup resets these before it destroys the server and the
 * fixture, so one test's replacement never reaches the next.
 */
#include "SmtpFixture.h"
#include "TestFixture.h"

#include "comms/MailSettings.h"
#include "comms/ui/MailComposeDialog.h"
#include "comms/ui/MailSettingsDialog.h"
#include "security/PasswordPrompts.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

// The mail window: filled from the draft, sent on a worker thread against the loopback
// server, a refusal shown in the "Error" box with the window kept open.
class tst_MailCompose : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Recreated in each init, so every test starts with an empty delivery list and with no refusal
    // or silence set.
    std::unique_ptr<SmtpFixture> m_server;
    TestFixture &fx() { return *m_fx; }

    // Writes a 24-byte PDF-like file that holds zero and 0xff bytes, so the check after sending
    // shows the bytes arrived unchanged; the explicit length keeps everything after the embedded
    // zero byte.
    MailMessage draft()
    {
        QFile file(fx().folder() + QStringLiteral("/UYEKART.pdf"));
        if (file.open(QIODevice::WriteOnly))
            file.write("%PDF-1.4 \x00\x01\xff kart\n%%EOF", 24);
        MailMessage m;
        m.to = QStringLiteral("uye@rovidud.test");
        m.subject = QStringLiteral("Morvani UYEKART.FR3 Çıktısı");
        m.body = QStringLiteral("Üyelik kartınız ektedir.");
        m.attachments << file.fileName();
        return m;
    }

    // findChild searches only the dialog's children, so a box is found only while it belongs to
    // that window.
    static QMessageBox *errorBox(QWidget *dialog)
    {
        return dialog->findChild<QMessageBox *>(QStringLiteral("MailHata"));
    }

private Q_SLOTS:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        m_server = std::make_unique<SmtpFixture>();
        QVERIFY(m_server->isListening());
        MailAccount a = m_server->plainAccount();
        a.user = QStringLiteral("kasa");
        a.password = QStringLiteral("gizli");
        MailSettings(fx().sdm()).write(a);
        // The server demands the same user and password that were stored, so a successful send
        // shows that the stored account was used.
        m_server->requireLogin("kasa", "gizli");
    }

    void cleanup()
    {
        // Restores the default factory, which builds a plain SmtpClient from the account; this
        // undoes the one-second read timeout set by cannotBeClosedWhileSending.
        MailComposeDialog::clientFactory() = [](const MailAccount &a) { return SmtpClient(a); };
        PasswordPrompts::installedPrompt() = nullptr;
        // The server is dropped before the fixture, the reverse of the order init created them in.
        m_server.reset();
        m_fx.reset();
    }

    void filledFromTheDraft()
    {
        const MailMessage m = draft();
        MailComposeDialog dialog(fx().sdm(), m);
        // Each draft field lands in its named widget. message() gives the same fields back, with
        // attachments as full paths, while the list shows only the file name.
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblGonderen"))->text(),
                 QStringLiteral("kasa@rovidud.test"));
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edKime"))->text(), m.to);
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edKonu"))->text(), m.subject);
        QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("mmMetin"))->toPlainText(),
                 m.body);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbEkler"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("UYEKART.pdf"));
        const MailMessage back = dialog.message();
        QCOMPARE(back.to, m.to);
        QCOMPARE(back.subject, m.subject);
        QCOMPARE(back.body, m.body);
        QCOMPARE(back.attachments, m.attachments);
    }

    void sendClosesTheWindowWithTheMailSent()
    {
        MailComposeDialog dialog(fx().sdm(), draft());
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("edKonu"))
            ->setText(QStringLiteral("Kartınız ğüşiöç"));
        QSignalSpy finished(&dialog, &MailComposeDialog::sendFinished);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnGonder")),
                          Qt::LeftButton);
        // Checked right after the click: the send has started but not finished, so the click did
        // not block until delivery.
        QVERIFY(dialog.isSending());
        // Allows up to 20 seconds for the worker to finish and emit its result.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.lastError().isEmpty());
        // The busy cursor shown while sending must be gone again once the send succeeds.
        QVERIFY(!QApplication::overrideCursor());

        const QList<SmtpFixture::Session> sent = m_server->delivered();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().rcptTo, QList<QByteArray> {"uye@rovidud.test"});
        // The message is parsed back so the subject is compared after header decoding, which shows
        // the Turkish letters survived encoding; parts.at(1) is the attachment.
        const SmtpFixture::Mail mail = SmtpFixture::parse(sent.first().message);
        QCOMPARE(mail.header("Subject"), QStringLiteral("Kartınız ğüşiöç"));
        QCOMPARE(mail.parts.size(), 2);
        QCOMPARE(mail.parts.at(1).fileName, QStringLiteral("UYEKART.pdf"));
        QCOMPARE(mail.parts.at(1).body, QByteArray("%PDF-1.4 \x00\x01\xff kart\n%%EOF", 24));
    }

    void refusalShowsTheErrorAndKeepsTheWindow()
    {
        // The server refuses at RCPT TO, so nothing is delivered and the server's reply text
        // reaches the error box.
        m_server->setRefuse(SmtpFixture::Refuse::Rcpt);
        MailComposeDialog dialog(fx().sdm(), draft());
        dialog.show();
        QSignalSpy finished(&dialog, &MailComposeDialog::sendFinished);
        dialog.startSending();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(),
                 int(QDialog::Rejected)); // not closed: still open, nothing decided

        QMessageBox *box = errorBox(&dialog);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box->text(), QStringLiteral("Mail atmayı denerken hata oluştu."));
        QCOMPARE(box->informativeText(),
                 QStringLiteral(
                     "Mail sunucusu alıcı adresini kabul etmedi: 550 5.1.1 <uye@rovidud.test>: "
                     "Recipient address rejected"));
        // lastError holds exactly the detail the box shows as its informative text.
        QCOMPARE(dialog.lastError(), box->informativeText());
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("btnGonder"))->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m_server->delivered().isEmpty());

        // the same window tries again once the server takes the recipient
        box->close();
        m_server->setRefuse(SmtpFixture::Refuse::Nothing);
        dialog.startSending();
        // The same spy counts the second finish, so its total must reach 2.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QCOMPARE(finished.at(1).first().toBool(), true);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_server->delivered().size(), 1);
    }

    void cannotBeClosedWhileSending()
    {
        // The server answers nothing, and the one-second read timeout makes the send fail quickly
        // with the no-answer error instead of waiting for the default timeout.
        m_server->setSilent(true);
        MailComposeDialog::clientFactory() = [](const MailAccount &a) {
            SmtpClient client(a);
            client.setReadTimeout(1000);
            return client;
        };
        MailComposeDialog dialog(fx().sdm(), draft());
        dialog.show();
        QSignalSpy finished(&dialog, &MailComposeDialog::sendFinished);
        dialog.startSending();
        QVERIFY(QApplication::overrideCursor());
        // reject is ignored while a send is running: the window stays visible and btnVazgec is
        // disabled.
        dialog.reject();
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btnVazgec"))->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(
            dialog.lastError().startsWith(QStringLiteral("Mail sunucusu zamanında cevap vermedi")));
        QVERIFY(!QApplication::overrideCursor());
        // The timeout's error box is closed first; once the send has ended, reject does close the
        // window.
        errorBox(&dialog)->close();
        dialog.reject();
        QVERIFY(!dialog.isVisible());
    }

    void accountWindowNeedsTheSystemPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opened");
        QTest::newRow("right") << QStringLiteral("1234") << true;
        QTest::newRow("wrong") << QStringLiteral("4321") << false;
    }

    void accountWindowNeedsTheSystemPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, opened);
        // The system password becomes 1234, and the prompt hook returns the row's typed value
        // without showing a window.
        PasswordPrompts(fx().sdm())
            .setPassword(PasswordPrompts::SystemPasswordKey, QStringLiteral("1234"));
        PasswordPrompts::installedPrompt()
            = [typed](const QString &) { return std::optional<QString>(typed); };
        MailComposeDialog dialog(fx().sdm(), draft());
        dialog.show();
        bool seen = false;
        // runs inside the account window's own event loop when it opened; a timer of this
        // test only, so it never fires into a later one
        QTimer closer;
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *w = dialog.findChild<MailSettingsDialog *>()) {
                seen = w->isVisible();
                w->reject();
            }
        });
        // Started before the click because the click does not return while the account window's
        // loop runs. With the wrong password no window opens, seen stays false, and the denial
        // message appears among the fixture's ui texts.
        closer.start(0);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnHesap")),
                          Qt::LeftButton);
        QCOMPARE(seen, opened);
        QCOMPARE(fx().ui.texts().contains(PasswordPrompts::deniedMessage()), !opened);
    }

    // Three endings of the static send: delivered; refused at DATA and then given up; or cancelled
    // before any attempt.
    void sendReturnsTrueOnlyWhenSent_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("sent");
        QTest::newRow("sent") << false << false << true;
        QTest::newRow("refused, then given up") << true << false << false;
        QTest::newRow("cancelled") << false << true << false;
    }

    void sendReturnsTrueOnlyWhenSent()
    {
        QFETCH(bool, refuse);
        QFETCH(bool, cancel);
        QFETCH(bool, sent);
        if (refuse)
            m_server->setRefuse(SmtpFixture::Refuse::Data);
        // acts in the window once it is shown, as the person at the desk would
        QTimer driver;
        // Polls every 20 ms because send blocks in the window's loop. The window may not yet be
        // the active modal widget, so visible top-level compose windows are searched as well.
        driver.setInterval(20);
        int step = 0;
        connect(&driver, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<MailComposeDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (auto *d = qobject_cast<MailComposeDialog *>(w); d && d->isVisible())
                        dialog = d;
                }
            }
            // Does nothing while a send is in flight, and acts again on a later tick once that
            // send has ended.
            if (!dialog || dialog->isSending())
                return;
            if (cancel) {
                dialog->reject();
            } else if (step == 0) {
                step = 1;
                dialog->startSending();
            } else if (QMessageBox *box = errorBox(dialog)) {
                box->close();
                dialog->reject();
            }
        });
        driver.start();
        // Blocks until the window closes, and the driver's ticks run inside that wait.
        const bool result = MailComposeDialog::send(fx().sdm(), draft());
        driver.stop();
        QCOMPARE(result, sent);
        QCOMPARE(m_server->delivered().size(), sent ? 1 : 0);
    }
};

QTEST_MAIN(tst_MailCompose)
#include "tst_mailcompose.moc"
