/*
 * Checks the TFConfirmMsgForm message window, the TFSimple dialog base and the Messages functions.
 * Tests that open a modal window queue zero-delay single-shot timers first. Those timers fire
 * inside the window's modal event loop, find it through activeModalWidget and answer it. The
 * Messages tests use a TestFixture whose ui records each message and hands out queued confirm
 * answers instead of showing windows.
 */
#include "TestFixture.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "forms/ui/TFConfirmMsgForm.h"
#include "forms/ui/TFSimple.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The message window, the simple dialog base, and the message functions over the seam.
class tst_MessageWindows : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // The height grows by 30 for each full 50 characters: 49 adds nothing, 50 adds 30, and 120
    // holds two full blocks and adds 60.
    void growsThirtyPixelsPerFiftyCharacters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("extra");
        QTest::newRow("short") << 10 << 0;
        QTest::newRow("49") << 49 << 0;
        QTest::newRow("50") << 50 << 30;
        QTest::newRow("120") << 120 << 60;
    }
    void growsThirtyPixelsPerFiftyCharacters()
    {
        QFETCH(int, length);
        QFETCH(int, extra);
        // The second argument chooses a question; false gives an information window with no No
        // button.
        TFConfirmMsgForm form(QString(length, QLatin1Char('x')), false);
        QCOMPARE(form.height(), TFConfirmMsgForm::DesignedHeight + extra);
    }

    void captionAndButtons()
    {
        TestFixture fx;
        TFConfirmMsgForm info(QStringLiteral("Kayıt bulunamadı"), false);
        info.show();
        // The caption stays the same whatever the message says.
        QCOMPARE(info.windowTitle(), QStringLiteral("Rovidud Message"));
        QCOMPARE(info.lblmsg->text(), QStringLiteral("Kayıt bulunamadı"));
        QVERIFY(!info.btnNo->isVisible());
        TFConfirmMsgForm question(QStringLiteral("Emin misiniz ?"), true);
        question.show();
        QVERIFY(question.btnNo->isVisible());
        QCOMPARE(question.BtnPost->text(), QStringLiteral("&Evet"));
        QCOMPARE(question.btnNo->text(), QStringLiteral("&Hayır"));
    }

    void copiesMessageToClipboard()
    {
        TFConfirmMsgForm form(QStringLiteral("Kopyalanacak mesaj"), false);
        form.show();
        // BitBtn1 puts the shown message on the clipboard.
        form.BitBtn1->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Kopyalanacak mesaj"));
    }

    void confirmIsTrueOnlyForYes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("result");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("no") << "no" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("closed") << "close" << false;
    }
    void confirmIsTrueOnlyForYes()
    {
        QFETCH(QString, how);
        QFETCH(bool, result);
        // run blocks in a modal loop, so the answer has to come from a timer that fires inside it.
        // A failed QVERIFY in the lambda only leaves the lambda.
        QTimer::singleShot(0, [how] {
            auto *form = qobject_cast<TFConfirmMsgForm *>(QApplication::activeModalWidget());
            QVERIFY(form);
            if (how == QLatin1String("yes"))
                form->BtnPost->click();
            else if (how == QLatin1String("no"))
                form->btnNo->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(form, Qt::Key_Escape);
            else
                form->close();
        });
        // Only Yes returns true; No, Escape and closing the window all return false.
        QCOMPARE(TFConfirmMsgForm::run(QStringLiteral("Emin misiniz ?"), true), result);
    }

    void onlyOneMessageWindowAtATime()
    {
        bool secondAnswer = false;
        QPointer<QWidget> first;
        // The outer timer records the first window and then opens a second message from inside the
        // first one's modal loop. The inner timer checks that the first window has been closed by
        // then, and answers Yes on the second.
        QTimer::singleShot(0, [&] {
            first = QApplication::activeModalWidget();
            QTimer::singleShot(0, [&] {
                QVERIFY(first.isNull() || !first->isVisible()); // the first message was closed
                auto *second = qobject_cast<TFConfirmMsgForm *>(QApplication::activeModalWidget());
                QVERIFY(second);
                QCOMPARE(second->OrgMsg, QStringLiteral("iki"));
                second->BtnPost->click();
            });
            secondAnswer = TFConfirmMsgForm::run(QStringLiteral("iki"), true);
        });
        // The first message is closed without a Yes when the second opens, so its run returns
        // false.
        QVERIFY(!TFConfirmMsgForm::run(QStringLiteral("bir"), true));
        QVERIFY(secondAnswer);
    }

    void messageFunctionsGoThroughTheSeam()
    {
        TestFixture fx;
        Messages::ShowMessage(QStringLiteral("bilgi"));
        Messages::Warning(QStringLiteral("uyarı"));
        Messages::Error(QStringLiteral("hata"));
        // Each function records one entry of its own kind, in call order, and shows no window.
        QCOMPARE(fx.ui.messages.size(), 3);
        QCOMPARE(fx.ui.messages[0].kind, UiSeam::Kind::Information);
        QCOMPARE(fx.ui.messages[1].kind, UiSeam::Kind::Warning);
        QCOMPARE(fx.ui.messages[2].kind, UiSeam::Kind::Error);
        // One queued answer is used by the first Confirm. With the queue empty, the next Confirm
        // and Ask both come back false.
        fx.ui.confirmAnswers.enqueue(true);
        QVERIFY(Messages::Confirm(QStringLiteral("Emin misiniz ?")));
        QVERIFY(!Messages::Confirm(QStringLiteral("Emin misiniz ?")));
        QVERIFY(!Messages::Ask(QStringLiteral("Devam ?")));
    }

    void stopRaises_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << "Kart okunamadı" << "Kart okunamadı";
        QTest::newRow("empty") << "" << "Program Akışı Durduruldu";
    }
    // Stop never returns normally; it throws EException, and empty text gets the fixed default
    // message.
    void stopRaises()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            Messages::Stop(text);
            QFAIL("Stop returned");
        } catch (const EException &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void simpleDialogEnterMovesOn()
    {
        TestFixture fx;
        TFSimple dialog;
        dialog.setWindowTitle(QStringLiteral("Giriş Formu"));
        // Panel3 holds the dialog's own content, while Panel2 shows the window title.
        auto *layout = new QVBoxLayout(dialog.Panel3);
        auto *first = new QLineEdit(dialog.Panel3);
        auto *second = new QLineEdit(dialog.Panel3);
        layout->addWidget(first);
        layout->addWidget(second);
        dialog.show();
        QCOMPARE(dialog.Panel2->text(), QStringLiteral("Giriş Formu"));
        first->setFocus();
        // Events are processed so that focus is actually on the first field before the key is
        // sent.
        QApplication::processEvents();
        // Return moves focus to the next field like Tab does, instead of accepting the dialog.
        QTest::keyClick(first, Qt::Key_Return);
        QVERIFY(second->hasFocus());
        QVERIFY(dialog.isVisible()); // Enter did not close the dialog
    }

    void simpleDialogRightsWhenSwitchedOn_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("saveEnabled");
        QTest::newRow("off, level 0") << "0" << 0 << true;
        QTest::newRow("on, level 0") << "1" << 0 << false;
        QTest::newRow("on, level 1") << "1" << 1 << true;
    }
    // Rights are checked only when the configuration switch is "1". Then session level 0 disables
    // Save and level 1 enables it, while Cancel stays enabled in every case.
    void simpleDialogRightsWhenSwitchedOn()
    {
        QFETCH(QString, setting);
        QFETCH(int, level);
        QFETCH(bool, saveEnabled);
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), setting);
        fx.context.sessionLevel = level;
        TFSimple dialog;
        dialog.setWindowTitle(QStringLiteral("Deneme Diyaloğu"));
        dialog.show();
        QCOMPARE(dialog.BtnPost->isEnabled(), saveEnabled);
        QVERIFY(dialog.BtnVazgec->isEnabled());
    }
};

QTEST_MAIN(tst_MessageWindows)
#include "tst_messagewindows.moc"
