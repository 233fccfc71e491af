/*
 * Drives a real confirmation window through WidgetUiSeam::confirm and checks which button is the
 * default and what answer each key gives. Each test queues a zero-delay timer before it calls
 * confirm, because confirm does not return while the window is open. The timer fires inside the
 * window's own event loop, finds the active modal TFConfirmMsgForm and acts on it as a person
 * would.
 */
#include "app/ui/WidgetUiSeam.h"
#include "core/ProgramContext.h"
#include "forms/ui/TFConfirmMsgForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The program's questions on real windows: which button Enter presses.
class tst_WidgetUiSeam : public QObject
{
    Q_OBJECT

private slots:
    // Rows pair a question kind with a key: for a destructive question both Enter and Space give
    // No; otherwise both give Yes.
    void enterGivesTheDefaultAnswer_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("result");
        QTest::newRow("question, Enter") << false << "Enter" << true;
        QTest::newRow("question, Space") << false << "Space" << true;
        QTest::newRow("destructive, Enter") << true << "Enter" << false;
        QTest::newRow("destructive, Space") << true << "Space" << false;
    }

    void enterGivesTheDefaultAnswer()
    {
        QFETCH(bool, destructive);
        QFETCH(QString, key);
        QFETCH(bool, result);
        bool yesDefault = false, noDefault = false, checked = false;
        // The lambda runs from inside the dialog's loop, so a failed QVERIFY there only returns
        // from the lambda; checked records whether the form was reached at all.
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<TFConfirmMsgForm *>(QApplication::activeModalWidget());
            QVERIFY(form);
            QVERIFY(QTest::qWaitForWindowActive(form));
            yesDefault = form->BtnPost->isDefault();
            noDefault = form->btnNo->isDefault();
            checked = true;
            // the key goes where the person's key goes: to the focused widget
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
            QTest::keyClick(target, key == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Space);
        });
        ProgramContext context;
        WidgetUiSeam ui(context);
        const bool answer = ui.confirm(QStringLiteral("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "),
                                       destructive ? UiSeam::Default::No : UiSeam::Default::Yes);
        // Proves the timer ran and read the buttons before the answer and the default flags are
        // judged.
        QVERIFY(checked);
        QCOMPARE(answer, result);
        QCOMPARE(yesDefault, !destructive);
        QCOMPARE(noDefault, destructive);
    }

    // A No default changes only what the keyboard picks: clicking BtnPost directly still makes
    // confirm return true.
    void destructiveQuestionStillTakesEvet()
    {
        QTimer::singleShot(0, [] {
            auto *form = qobject_cast<TFConfirmMsgForm *>(QApplication::activeModalWidget());
            QVERIFY(form);
            form->BtnPost->click();
        });
        ProgramContext context;
        WidgetUiSeam ui(context);
        QVERIFY(ui.confirm(QStringLiteral("Silinsin mi ?"), UiSeam::Default::No));
    }
};

QTEST_MAIN(tst_WidgetUiSeam)
#include "tst_widgetuiseam.moc"
