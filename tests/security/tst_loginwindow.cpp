/*
 * Drives the login dialog, its company-picking variant, the password change dialog and the
 * password prompt through simulated keys and clicks. The tests check captions, focus movement,
 * session state and the questions and messages that the fixture's UI seam records. Each test
 * builds its own TestFixture and hands its sdm() to the dialog. It reads the outcome back from
 * fx.sdm(), fx.context and fx.ui. Answers to confirm questions go into fx.ui.confirmAnswers before
 * the action that asks them. A modal dialog opened from inside a click is driven by
 * whenModalShows, which has to be armed before that click.
 */
#include "TestFixture.h"
#include "core/SqlDialect.h"
#include "security/LoginService.h"
#include "security/PasswordPrompts.h"
#include "security/ui/TFLogin.h"
#include "security/ui/TFSifreD.h"
#include "security/ui/TFSifreGir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Inserts two rows: a group row 'GRUP' whose YETKISI is the given level and whose YGRUBU is 1,
// then the user row in that group with SIFRESIFRELI=0 and YGRUBU=0. Every value goes through
// SqlDialect::quote. The level defaults to 3, which is the sessionLevel later tests expect after
// login, and an empty dil is written as a quoted empty string.
void addUser(TestFixture &fx, const QString &code, const QString &password, int level = 3, const QString &dil = {})
{
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,YETKISI,YGRUBU) VALUES ('GRUP','GRUP',%1,1)").arg(level));
    fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,GRUBU,SIFRESI,SIFRESIFRELI,YGRUBU,DIL) VALUES (%1,'Ad','GRUP',%2,0,0,%3)")
                .arg(SqlDialect::quote(code), SqlDialect::quote(password), SqlDialect::quote(dil)));
}

// Types text character by character, letters outside ASCII included.
void typeText(QWidget *w, const QString &text)
{
    // The key code is Key_unknown, so only the event text carries the character, and each QChar is
    // sent as its own click.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The focus checks in these tests only hold for an active window. The return value is whether
// activation happened within QTest's default wait, and callers wrap it in QVERIFY.
bool showAndActivate(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

// Runs `step` on the modal dialog of type T once it is up (the test drives it from inside
// its event loop).
template<typename T>
void whenModalShows(std::function<void(T *)> step)
{
    // A zero-delay timer fires once the click that opens the dialog has entered the dialog's own
    // event loop. When the active modal widget is not a T, only a warning is printed and step is
    // not run. Lambdas that capture by reference are fine here because the test frame lives until
    // the opening call returns.
    QTimer::singleShot(0, [step] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("no modal dialog of the expected class");
            return;
        }
        step(dialog);
    });
}

} // namespace

class tst_LoginWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row. It clears the static session and the
    // remembered user code, since TFLogin refills the code box from lastUserCode when shown (see
    // showStartsAFreshSession).
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        LoginService::session() = LoginSession();
        LoginService::lastUserCode().clear();
    }

    // The system-language flag changes only the two button captions. The three labels are expected
    // to read the same in both rows.
    void captions_data()
    {
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Turkish system") << true << "&Tamam" << "&Vazgeç";
        QTest::newRow("other system") << false << "&Ok" << "&Cancel";
    }
    // Checked without showing the window. It covers the object names that findChild and the other
    // tests rely on, OK as default button, the masked password box and the missing close button.
    void captions()
    {
        QFETCH(bool, turkish);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        TestFixture fx;
        fx.context.turkishSystem = turkish;
        TFLogin w(fx.sdm());
        QCOMPARE(w.objectName(), QStringLiteral("FLogin"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Zomar Login"));
        QCOMPARE(w.BtnOk->text(), ok);
        QCOMPARE(w.btnCancel->text(), cancel);
        QCOMPARE(w.LblKodu->text(), QStringLiteral("Kodu"));
        QCOMPARE(w.LblSifre->text(), QStringLiteral("Şifre"));
        QCOMPARE(w.LblDil->text(), QStringLiteral("Dil"));
        QVERIFY(w.BtnOk->isDefault());
        QCOMPARE(w.ESifre->echoMode(), QLineEdit::Password);
        QVERIFY(w.findChild<QLineEdit *>(QStringLiteral("EUserKodu")));
        QVERIFY(w.findChild<QComboBox *>(QStringLiteral("DBLLang")));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // Each picker entry holds the language code as item data and the name as text. No entry is
    // chosen after show, so currentIndex stays -1 until a user's language sets it.
    void languagePickerShowsNamesKeyedByCode()
    {
        TestFixture fx;
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        const int en = w.DBLLang->findData(QStringLiteral("EN"));
        QVERIFY(en >= 0);
        QCOMPARE(w.DBLLang->itemText(en), QStringLiteral("ENGLISH"));
        QCOMPARE(w.DBLLang->currentIndex(), -1);
    }

    // The boxes capitalise as they take input, using Turkish rules: "ayşe" becomes "AYŞE" and
    // "gizli" becomes "GİZLİ" with dotted capital İ. Return in the code box moves the focus on
    // rather than submitting. Keypad Enter (KeypadModifier) does the same in the password box and
    // moves on to the language picker.
    void typingAndEnter()
    {
        TestFixture fx;
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        QCOMPARE(QApplication::focusWidget(), w.EUserKodu);
        typeText(w.EUserKodu, QStringLiteral("ayşe"));
        QCOMPARE(w.EUserKodu->text(), QStringLiteral("AYŞE"));
        QTest::keyClick(w.EUserKodu, Qt::Key_Backspace);
        QCOMPARE(w.EUserKodu->text(), QStringLiteral("AYŞ"));
        QTest::keyClick(w.EUserKodu, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.ESifre);
        QTest::keyClicks(w.ESifre, QStringLiteral("gizli"));
        QCOMPARE(w.ESifre->text(), QStringLiteral("GİZLİ"));
        QTest::keyClick(w.ESifre, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), w.DBLLang);
    }

    // Every row is a key that must leave the dialog as it was: still shown, no question asked,
    // focus, text, selection and cursor unchanged.
    void otherKeysAreSwallowed_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("mnemonic of Cancel") << int(Qt::Key_V) << int(Qt::AltModifier);
        QTest::newRow("select all") << int(Qt::Key_A) << int(Qt::ControlModifier);
        QTest::newRow("cursor left") << int(Qt::Key_Left) << int(Qt::NoModifier);
        QTest::newRow("delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
    }
    // With text "AB" and the cursor at 1, each listed key has something it could change.
    // Cursor-left would move to 0, delete would remove "B", and select all would select the text,
    // so the last three checks catch any key that got through.
    void otherKeysAreSwallowed()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestFixture fx;
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        QTest::keyClicks(w.EUserKodu, QStringLiteral("AB"));
        w.EUserKodu->setCursorPosition(1);
        QTest::keyClick(w.EUserKodu, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::qWait(250); // a button's mnemonic clicks it after a short delay
        QVERIFY(w.isVisible());
        QCOMPARE(w.terminateRequested(), false);
        QCOMPARE(fx.ui.questions, QStringList());
        QCOMPARE(QApplication::focusWidget(), w.EUserKodu);
        QCOMPARE(w.EUserKodu->text(), QStringLiteral("AB"));
        QCOMPARE(w.EUserKodu->selectedText(), QString());
        QCOMPARE(w.EUserKodu->cursorPosition(), 1);
    }

    // The click acts on the box that had the focus. From the code box OK only moves on to the
    // password box, with no login, no user set and no message.
    void okInTheCodeBoxOnlyMovesOn()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("ABC"));
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        QTest::keyClicks(w.EUserKodu, QStringLiteral("AYSE"));
        QTest::mouseClick(w.BtnOk, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.ESifre);
        QVERIFY(w.isVisible());
        QCOMPARE(w.loggedIn(), false);
        QCOMPARE(fx.sdm().User, QString());
        QCOMPARE(fx.ui.messages.size(), 0);
    }

    // The main window is a bare widget holding two labels that TFLogin finds by object name after
    // setMainWindow. A successful login writes the user and the login time into them.
    void loginWithTheKeyboard()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("ABC"));
        QWidget main;
        auto *user = new QLabel(&main);
        user->setObjectName(QStringLiteral("LBLGirisKullanici"));
        auto *time = new QLabel(&main);
        time->setObjectName(QStringLiteral("LBLLoginSaati"));
        TFLogin w(fx.sdm());
        w.setMainWindow(&main);
        QVERIFY(showAndActivate(w));
        QTest::keyClicks(w.EUserKodu, QStringLiteral("ayse"));
        QTest::keyClick(w.EUserKodu, Qt::Key_Return);
        QTest::keyClicks(w.ESifre, QStringLiteral("abc"));
        QTest::keyClick(w.ESifre, Qt::Key_Return);     // to the language picker
        QTest::keyClick(w.DBLLang, Qt::Key_Return);    // to OK
        QCOMPARE(QApplication::focusWidget(), w.BtnOk);
        QTest::keyClick(w.BtnOk, Qt::Key_Return);      // OK
        // Submitting from OK accepts and hides the dialog and sets sdm().User. It also sets
        // sessionLevel to 3, the YETKISI that addUser gave the GRUP row by default.
        QCOMPARE(w.loggedIn(), true);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QCOMPARE(fx.sdm().User, QStringLiteral("AYSE"));
        QCOMPARE(fx.context.sessionLevel, 3);
        QCOMPARE(user->text(), QStringLiteral("Kullanıcı : AYSE"));
        QCOMPARE(time->text(), QStringLiteral("Login Saati : 10:30:00"));
        QCOMPARE(fx.ui.messages.size(), 0);
    }

    // A supervisor hears of the shipped passphrase once the session goes on.
    void shippedPassphraseIsTold_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("passphrase"); // "<default>": the shipped one
        QTest::addColumn<bool>("told");
        // A level 7 user with the default passphrase gets the warning. A level 3 user does not get
        // it even with the default, and neither does a level 7 user once the database setting
        // holds another passphrase.
        QTest::newRow("supervisor, shipped passphrase") << 7 << "<default>" << true;
        QTest::newRow("supervisor, own passphrase") << 7 << "Sirket01" << false;
        QTest::newRow("clerk, shipped passphrase") << 3 << "<default>" << false;
    }
    void shippedPassphraseIsTold()
    {
        QFETCH(int, level);
        QFETCH(QString, passphrase);
        QFETCH(bool, told);
        TestFixture fx;
        // The setting is written only for the own-passphrase row, so the "<default>" rows leave it
        // unset.
        if (passphrase != QLatin1String("<default>"))
            fx.sdm().DatabaseIniWrite(QStringLiteral("Guvenlik"), QStringLiteral("Sifre Anahtari"), passphrase);
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("ABC"), level);
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        // Text is set directly and the focus is placed in the password box, so OK submits instead
        // of only moving on as it does from the code box.
        w.EUserKodu->setText(QStringLiteral("AYSE"));
        w.ESifre->setText(QStringLiteral("ABC"));
        w.ESifre->setFocus();
        QTest::mouseClick(w.BtnOk, Qt::LeftButton);
        QCOMPARE(w.loggedIn(), true);
        // texts() lists the message texts in order. Rows that expect the warning get exactly one
        // message, the default-passphrase text, and it must be of kind Warning.
        QCOMPARE(fx.ui.texts(), told ? QStringList{LoginService::defaultPassphraseMessage()} : QStringList());
        if (told)
            QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Warning);
    }

    // "ABD" against the stored "ABC" gives one error text and keeps the dialog up. The focus
    // returns to the password box with its whole text selected, so retyping replaces it, and no
    // user is set.
    void wrongPasswordSelectsIt()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("ABC"));
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        w.EUserKodu->setText(QStringLiteral("AYSE"));
        w.ESifre->setText(QStringLiteral("ABD"));
        w.ESifre->setFocus();
        QTest::mouseClick(w.BtnOk, Qt::LeftButton);
        QCOMPARE(fx.ui.texts(), QStringList{QStringLiteral("Kullanıcı Şifresi Hatalı !")});
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), w.ESifre);
        QCOMPARE(w.ESifre->selectedText(), QStringLiteral("ABD"));
        QCOMPARE(fx.sdm().User, QString());
    }

    // Leaving the code box with Return looks up the user's DIL. "EN" chooses the matching picker
    // entry, becomes the session language and sets foreignLanguage.
    void leavingTheCodeBoxSetsTheLanguage()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("JOHN"), QStringLiteral("ABC"), 3, QStringLiteral("EN"));
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        QTest::keyClicks(w.EUserKodu, QStringLiteral("JOHN"));
        QTest::keyClick(w.EUserKodu, Qt::Key_Return);
        QCOMPARE(w.DBLLang->currentData().toString(), QStringLiteral("EN"));
        QCOMPARE(fx.context.sessionLanguage, QStringLiteral("EN"));
        QCOMPARE(fx.context.foreignLanguage, true);
    }

    // The values set before show are left over from a previous session. Showing refills the code
    // from lastUserCode, empties the password box typed before show and zeroes User, UserG and
    // sessionLevel.
    void showStartsAFreshSession()
    {
        TestFixture fx;
        LoginService::lastUserCode() = QStringLiteral("AYSE");
        fx.sdm().User = QStringLiteral("AYSE");
        fx.sdm().UserG = QStringLiteral("GRUP");
        fx.context.sessionLevel = 5;
        TFLogin w(fx.sdm());
        w.ESifre->setText(QStringLiteral("ESKI"));
        QVERIFY(showAndActivate(w));
        QCOMPARE(w.EUserKodu->text(), QStringLiteral("AYSE"));
        QCOMPARE(w.ESifre->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w.EUserKodu);
        QCOMPARE(fx.sdm().User, QString());
        QCOMPARE(fx.sdm().UserG, QString());
        QCOMPARE(fx.context.sessionLevel, 0);
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("stays") << false;
        QTest::newRow("program ends") << true;
    }
    // The answer is queued before the click because Cancel always asks the closing question.
    // sessionLevel drops to 0 whatever the answer. A yes requests termination and hides the
    // dialog, a no keeps it shown, and neither logs in.
    void cancel()
    {
        QFETCH(bool, answer);
        TestFixture fx;
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        fx.context.sessionLevel = 4;
        fx.ui.confirmAnswers.enqueue(answer);
        QTest::mouseClick(w.btnCancel, Qt::LeftButton);
        QCOMPARE(fx.ui.questions, QStringList{QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")});
        QCOMPARE(fx.context.sessionLevel, 0);
        QCOMPARE(w.terminateRequested(), answer);
        QCOMPARE(w.isVisible(), !answer);
        QCOMPARE(w.loggedIn(), false);
    }

    // Closing the window before any login counts as a request to end the program, and the dialog's
    // result is Rejected.
    void closingWithoutLoginEndsTheProgram()
    {
        TestFixture fx;
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        w.close();
        QCOMPARE(w.terminateRequested(), true);
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    // passwordChangeDialog is a hook the dialog calls for a forced change. Here the hook changes
    // the password through LoginService directly and queues a yes for the confirmation that change
    // consumes. With the password "123" the forced-change path is taken, and after the hook
    // returns the login goes through: the forced-change notice, then the success text.
    void forcedChangeMade()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("123"));
        TFLogin w(fx.sdm());
        QString changedFor;
        w.passwordChangeDialog = [&](const QString &user) {
            changedFor = user;
            fx.ui.confirmAnswers.enqueue(true);
            LoginService(fx.sdm()).changePassword(user, QStringLiteral("123"), QStringLiteral("YENI"), QStringLiteral("YENI"));
        };
        QVERIFY(showAndActivate(w));
        w.EUserKodu->setText(QStringLiteral("AYSE"));
        w.ESifre->setText(QStringLiteral("123"));
        w.ESifre->setFocus();
        QTest::mouseClick(w.BtnOk, Qt::LeftButton);
        QCOMPARE(changedFor, QStringLiteral("AYSE"));
        QCOMPARE(fx.ui.texts(), (QStringList{QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."),
                                             QStringLiteral("Şifreniz başarı ile değiştirildi.")}));
        QCOMPARE(w.loggedIn(), true);
        QCOMPARE(fx.sdm().User, QStringLiteral("AYSE"));
    }

    // With no user rows the code "S" logs in with no password and the bootstrap message comes
    // first. The hook runs once but changes nothing, so login is refused with the third message,
    // the dialog stays up and no session state is set.
    void forcedChangeNotMade()
    {
        TestFixture fx;
        TFLogin w(fx.sdm());
        int asked = 0;
        w.passwordChangeDialog = [&](const QString &) { ++asked; };
        QVERIFY(showAndActivate(w));
        w.EUserKodu->setText(QStringLiteral("S")); // the bootstrap supervisor, no password
        w.ESifre->setFocus();
        QTest::mouseClick(w.BtnOk, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(fx.ui.texts(), (QStringList{QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !"),
                                             LoginService::passwordChangeMessage(LoginService::PasswordChange::NoPassword),
                                             QStringLiteral("Şifre değiştirilmeden oturum açılamaz.")}));
        QVERIFY(w.isVisible());
        QCOMPARE(w.loggedIn(), false);
        QCOMPARE(fx.sdm().User, QString());
        QCOMPARE(fx.context.sessionLevel, 0);
    }

    // No hook is set here, so the real TFSifreD opens modally from the OK click. It receives the
    // user code in a read-only box. The step fills the old, new and repeated password boxes and
    // clicks change; the queued yes answers its confirmation.
    void forcedChangeOpensThePasswordDialog()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("123"));
        TFLogin w(fx.sdm());
        QVERIFY(showAndActivate(w));
        w.EUserKodu->setText(QStringLiteral("AYSE"));
        w.ESifre->setText(QStringLiteral("123"));
        w.ESifre->setFocus();
        fx.ui.confirmAnswers.enqueue(true);
        QString fixedUser;
        bool userReadOnly = false;
        whenModalShows<TFSifreD>([&](TFSifreD *d) {
            fixedUser = d->EUser->text();
            userReadOnly = d->EUser->isReadOnly();
            d->EESifre->setText(QStringLiteral("123"));
            d->EYSifre->setText(QStringLiteral("YENI"));
            d->EYSifre2->setText(QStringLiteral("YENI"));
            d->BtnDegistir->click();
        });
        QTest::mouseClick(w.BtnOk, Qt::LeftButton);
        QCOMPARE(fixedUser, QStringLiteral("AYSE"));
        QVERIFY(userReadOnly);
        QCOMPARE(w.loggedIn(), true);
    }

    void secondWindowOffersCompanies_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("visible");
        QTest::newRow("picker on") << "1" << true;
        QTest::newRow("picker off") << "0" << false;
    }
    // Terminal setting "1" shows the company picker and its label, "0" hides both. Captions are
    // checked before show, but visibility only after show because an unshown widget is never
    // visible. The picker holds at least one entry with none chosen, and the focus starts in the
    // code box.
    void secondWindowOffersCompanies()
    {
        QFETCH(QString, setting);
        QFETCH(bool, visible);
        TestFixture fx;
        fx.sdm().TerminalConfigWrite(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"), setting);
        TFLogin2 w(fx.sdm());
        QCOMPARE(w.objectName(), QStringLiteral("FLogin2"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Login"));
        QCOMPARE(w.LblSirket->text(), QStringLiteral("Şirket"));
        QVERIFY(showAndActivate(w));
        QCOMPARE(w.DBLSIRKET->isVisible(), visible);
        QCOMPARE(w.LblSirket->isVisible(), visible);
        QVERIFY(w.DBLSIRKET->count() >= 1);
        QCOMPARE(w.DBLSIRKET->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), w.EUserKodu);
    }

    // --- password change dialog

    void passwordDialogKeys()
    {
        // Return moves the focus forward and Shift+Return moves it back, here from the
        // new-password box to the old one and then to the user box. The user box capitalises and
        // the three password boxes are masked.
        TestFixture fx;
        TFSifreD d(fx.sdm());
        QCOMPARE(d.windowTitle(), QStringLiteral("Şifre Değiştirme"));
        QCOMPARE(d.BtnDegistir->text(), QStringLiteral("&Değiştir"));
        QVERIFY(showAndActivate(d));
        d.EUser->setFocus();
        QTest::keyClicks(d.EUser, QStringLiteral("ayse"));
        QCOMPARE(d.EUser->text(), QStringLiteral("AYSE"));
        QTest::keyClick(d.EUser, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.EESifre);
        QTest::keyClick(d.EESifre, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.EYSifre);
        QTest::keyClick(d.EYSifre, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), d.EESifre);
        QTest::keyClick(d.EESifre, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), d.EUser);
        for (QLineEdit *e : {d.EESifre, d.EYSifre, d.EYSifre2})
            QCOMPARE(e->echoMode(), QLineEdit::Password);
    }

    // The stored password is "ESKİ" because typing "eski" into a capitalising box gives the dotted
    // İ, so the old-password check matches what the user types.
    void passwordDialogChanges()
    {
        TestFixture fx;
        addUser(fx, QStringLiteral("AYSE"), QStringLiteral("ESKİ")); // as typed through capital boxes
        TFSifreD d(fx.sdm());
        QVERIFY(showAndActivate(d));
        d.EUser->setFocus();
        QTest::keyClicks(d.EUser, QStringLiteral("ayse"));
        QTest::keyClick(d.EUser, Qt::Key_Return);
        QTest::keyClicks(d.EESifre, QStringLiteral("eski"));
        QTest::keyClick(d.EESifre, Qt::Key_Return);
        QTest::keyClicks(d.EYSifre, QStringLiteral("yeni")); // Turkish capitals: YENİ
        QCOMPARE(d.EYSifre->text(), QStringLiteral("YENİ"));
        QTest::keyClick(d.EYSifre, Qt::Key_Return);
        typeText(d.EYSifre2, QStringLiteral("yenı"));        // YENI: not the same password
        // The mismatch keeps the dialog open and lastOutcome reports it.
        d.BtnDegistir->click();
        QCOMPARE(d.lastOutcome(), LoginService::ChangeOutcome::Mismatch);
        QVERIFY(d.isVisible());
        d.EYSifre2->setText(QStringLiteral("YENİ"));
        // The yes answers the confirmation asked before the change is saved.
        fx.ui.confirmAnswers.enqueue(true);
        d.BtnDegistir->click();
        QCOMPARE(d.lastOutcome(), LoginService::ChangeOutcome::Changed);
        QVERIFY(!d.isVisible());
        // After the change SIFRESIFRELI reads 1, and LoginService::ok logs in with "YENİ". The new
        // password is stored in a form that login accepts.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SIFRESIFRELI FROM \"USER\" WHERE KODU='AYSE'")).toInt(), 1);
        LoginService login(fx.sdm());
        QCOMPARE(login.ok({QStringLiteral("AYSE"), QStringLiteral("YENİ"), {}, false, {}}).outcome,
                 LoginService::Outcome::LoggedIn);
    }

    // An empty user code turns change into a focus move to the user box: outcome FocusUser and no
    // message.
    void emptyUserCodeOnlyTakesTheFocus()
    {
        TestFixture fx;
        TFSifreD d(fx.sdm());
        QVERIFY(showAndActivate(d));
        d.EYSifre->setFocus();
        d.BtnDegistir->click();
        QCOMPARE(d.lastOutcome(), LoginService::ChangeOutcome::FocusUser);
        QCOMPARE(QApplication::focusWidget(), d.EUser);
        QCOMPARE(fx.ui.messages.size(), 0);
    }

    // --- password prompt

    void passwordPrompt_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    // TFSifreGir takes no sdm. SifreGirildi and Sifre are preset so both visibly get overwritten.
    // Confirming copies the typed "Gizli1" unchanged, since this box does not capitalise;
    // cancelling sets false and an empty text, and the result follows the button.
    void passwordPrompt()
    {
        QFETCH(bool, confirm);
        TestFixture fx;
        TFSifreGir d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Şifre Giriş"));
        QCOMPARE(d.Label1->text(), QStringLiteral("Sistem Şifrenizi Giriniz."));
        QCOMPARE(d.BtnTamam->text(), QStringLiteral("&Tamam"));
        QVERIFY(d.BtnTamam->isDefault());
        QCOMPARE(d.ESifre->echoMode(), QLineEdit::Password);
        d.SifreGirildi = true;
        d.Sifre = QStringLiteral("ONCEKI");
        QVERIFY(showAndActivate(d));
        QTest::keyClicks(d.ESifre, QStringLiteral("Gizli1"));
        (confirm ? d.BtnTamam : d.BtnVazgec)->click();
        QCOMPARE(d.SifreGirildi, confirm);
        QCOMPARE(d.Sifre, confirm ? QStringLiteral("Gizli1") : QString());
        QCOMPARE(d.result(), int(confirm ? QDialog::Accepted : QDialog::Rejected));
    }

    // installAsPasswordPrompt makes PasswordPrompts open TFSifreGir, whose caption is the setting
    // name followed by " Giriniz". Typing the stored "RAPOR" grants the operation. The cancelled
    // system-password prompt returns false and shows one no-permission text. installedPrompt is
    // reset to nullptr at the end so later tests do not open this dialog.
    void installedPromptGuardsOperations()
    {
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Rapor Tasarıma Giriş Şifresi"), QStringLiteral("RAPOR"));
        TFSifreGir::installAsPasswordPrompt();
        QString caption;
        whenModalShows<TFSifreGir>([&](TFSifreGir *d) {
            caption = d->windowTitle();
            d->ESifre->setText(QStringLiteral("RAPOR"));
            d->BtnTamam->click();
        });
        QCOMPARE(PasswordPrompts(fx.sdm()).askOperationPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")), true);
        QCOMPARE(caption, QStringLiteral("Rapor Tasarıma Giriş Şifresi Giriniz"));
        whenModalShows<TFSifreGir>([](TFSifreGir *d) { d->BtnVazgec->click(); });
        QCOMPARE(PasswordPrompts(fx.sdm()).askSystemPassword(), false);
        QCOMPARE(fx.ui.texts(), QStringList{QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
        PasswordPrompts::installedPrompt() = nullptr;
    }
};

// QTEST_MAIN builds a QApplication, which the widgets and focus checks need.
QTEST_MAIN(tst_LoginWindow)
#include "tst_loginwindow.moc"
