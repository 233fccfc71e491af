/*
 * Implements the login window and its company-choosing variant. showEvent resets the login and
 * terminate flags on each non-spontaneous show and runs showSteps, which TFLogin2 overrides to
 * fill its company box before the base steps. Every key of the window and its watched children
 * goes through eventFilter into filterKey, and leaving the user-code box looks up that user's
 * stored language. onOk packs the boxes into a LoginService::Attempt and reacts to the outcome.
 * finishLogin updates the main window, enforces any required password change and accepts; any way
 * out without a login sets the terminate flag that showLogin reports.
 */
#include "TFLogin.h"

#include "TFSifreD.h"
#include "session/TFSDM.h"
#include "core/TurkishText.h"
#include "core/Messages.h"
#include "forms/ui/FormTranslation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace LoginWidgets {

// Connected to textEdited, not textChanged, so only user typing triggers it. The setText below
// does not emit textEdited, and the early return on unchanged text ends the round anyway. The
// cursor is put back because setText moves it to the end.
void forceCapitals(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = TurkishText::upper(text);
        if (upper == text)
            return;
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

void maskWithStars(QLineEdit *edit)
{
    // Password echo hides the characters; the stylesheet only chooses which mask character is
    // drawn.
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

} // namespace LoginWidgets

TFLogin::TFLogin(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
    , m_service(sdm)
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Zomar Login"));
    // fixed border, no title-bar buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    LblKodu = new QLabel(QStringLiteral("Kodu"), this);
    LblKodu->setObjectName(QStringLiteral("LblKodu"));
    EUserKodu = new QLineEdit(this);
    EUserKodu->setObjectName(QStringLiteral("EUserKodu"));
    // The user-code box is capped at 15 characters; no length limit is set on the password box
    // here.
    EUserKodu->setMaxLength(15);
    LoginWidgets::forceCapitals(EUserKodu);
    LblSifre = new QLabel(QStringLiteral("Şifre"), this);
    LblSifre->setObjectName(QStringLiteral("LblSifre"));
    ESifre = new QLineEdit(this);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    LoginWidgets::maskWithStars(ESifre);
    // The password is forced to capitals while typed, so the text handed to the service is already
    // upper case.
    LoginWidgets::forceCapitals(ESifre);
    LblDil = new QLabel(QStringLiteral("Dil"), this);
    LblDil->setObjectName(QStringLiteral("LblDil"));
    DBLLang = new QComboBox(this);
    DBLLang->setObjectName(QStringLiteral("DBLLang"));
    LblKodu->setBuddy(EUserKodu);
    LblSifre->setBuddy(ESifre);
    LblDil->setBuddy(DBLLang);

    // Only the two button captions follow TurkishSystem; the labels and title stay as written.
    const bool turkish = sdm.TurkishSystem();
    BtnOk = new QPushButton(turkish ? QStringLiteral("&Tamam") : QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    btnCancel = new QPushButton(turkish ? QStringLiteral("&Vazgeç") : QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // a click leaves the focus where it was (OK in the code box only moves on)
    BtnOk->setFocusPolicy(Qt::TabFocus);
    btnCancel->setFocusPolicy(Qt::TabFocus);

    m_grid = new QGridLayout;
    m_grid->addWidget(LblKodu, 0, 0);
    m_grid->addWidget(EUserKodu, 0, 1);
    m_grid->addWidget(LblSifre, 1, 0);
    m_grid->addWidget(ESifre, 1, 1);
    m_grid->addWidget(LblDil, 2, 0);
    m_grid->addWidget(DBLLang, 2, 1);
    // m_grid is kept as a member because TFLogin2 adds its company row as row 3 of this same grid.
    m_grid->setColumnMinimumWidth(1, 180);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_grid);
    layout->addLayout(buttons);
    // SetFixedSize sizes the window to its layout's hint, so it cannot be resized and grows when
    // TFLogin2 adds a row.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnOk, &QPushButton::clicked, this, &TFLogin::onOk);
    connect(btnCancel, &QPushButton::clicked, this, &TFLogin::onCancel);
    // Picking a language applies it to the session at once.
    connect(DBLLang, &QComboBox::currentIndexChanged, this, [this] { applyLanguagePicker(); });

    // The default forced-change handler runs a modal TFSifreD with the user code locked. It can be
    // replaced, and finishLogin skips it when it is empty.
    passwordChangeDialog = [this](const QString &userCode) {
        TFSifreD dialog(m_sdm, this);
        dialog.setUser(userCode, true);
        dialog.exec();
    };

    // watchKeys runs last because it only reaches children that already exist; TFLogin2 calls it
    // again for the widgets it adds.
    m_service.prepareCreate();
    watchKeys();
}

TFLogin::~TFLogin() = default;

bool TFLogin::showLogin(TFSDM &sdm, QWidget *mainWindow, bool withCompanies)
{
    // The dialog lives only for this call; a TFLogin2 is made when companies are asked for.
    std::unique_ptr<TFLogin> login = withCompanies ? std::make_unique<TFLogin2>(sdm, mainWindow)
                                                   : std::make_unique<TFLogin>(sdm, mainWindow);
    login->setMainWindow(mainWindow);
    login->exec();
    // Both flags are read after exec returns, so a run that set the terminate flag counts as not
    // logged in.
    return login->loggedIn() && !login->terminateRequested();
}

void TFLogin::watchKeys()
{
    // The filter is installed on the window and on every child found at this moment; widgets
    // created later need another call. Qt activates a filter installed twice on one object only
    // once.
    installEventFilter(this);
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(this);
}

void TFLogin::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example restoring a minimized
    // window. Only a show from exec or show() resets the flags and repeats the steps.
    if (!event->spontaneous()) {
        m_loggedIn = false;
        m_terminate = false;
        showSteps();
    }
    TFormML::showEvent(event);
}

// Step 1, the company list, is done by TFLogin2's override before it calls this.
void TFLogin::showSteps()
{
    // 2. the one-time upgrade of the user table
    m_service.upgradeUserTable();
    // 3. the last user code
    if (!LoginService::lastUserCode().isEmpty())
        EUserKodu->setText(LoginService::lastUserCode());
    // 4.-5. the leaving user is marked, the session cleared
    m_service.beginShow();
    // The focus starts in the user code, and the password is always cleared, even when the code
    // was pre-filled.
    EUserKodu->setFocus();
    ESifre->clear();
    // 6. languages
    const QSignalBlocker block(DBLLang);
    // The blocker above lasts to the end of the function, so clearing and refilling the picker
    // never calls applyLanguagePicker.
    DBLLang->clear();
    for (const LoginLanguage &l : m_service.languages())
        DBLLang->addItem(l.name, l.code);
    DBLLang->setCurrentIndex(-1);
    // A pre-filled code picks its stored language right away. The signals are still blocked here,
    // so that choice is not applied to the session by this path.
    if (!EUserKodu->text().isEmpty())
        userCodeLeft();
}

void TFLogin::applyLanguagePicker()
{
    // An empty string is sent when no language is picked (index -1).
    m_service.setSessionLanguage(DBLLang->currentIndex() >= 0 ? DBLLang->currentData().toString() : QString());
}

void TFLogin::userCodeLeft()
{
    // If the user has no stored language, the index is -1 and the picker is cleared. Otherwise
    // findData compares the code with each item's data as a case-insensitive fixed string; a code
    // not in the list also gives -1.
    const QString language = m_service.storedLanguage(EUserKodu->text());
    const int index = language.isEmpty() ? -1 : DBLLang->findData(language, Qt::UserRole, Qt::MatchFixedString);
    // Setting only on a change avoids a needless currentIndexChanged.
    if (index != DBLLang->currentIndex())
        DBLLang->setCurrentIndex(index);
}

// Decides for each key whether the window swallows it; the command keys are Ctrl, Alt and Meta. A
// key counts as typed only if its first text character is printable and no command key is held.
// For example, Ctrl+C gives typed false and is swallowed, while Shift+A prints and reaches the
// box.
bool TFLogin::filterKey(QObject *watched, QKeyEvent *key, bool shortcutOverride)
{
    Q_UNUSED(watched)
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool backspace = key->key() == Qt::Key_Backspace && !(key->modifiers() & commandKeys);
    const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() && !(key->modifiers() & commandKeys);
    // At the shortcut-override stage, typed keys and Backspace are left alone so the box receives
    // them normally.
    if (shortcutOverride) {
        if (typed || backspace)
            return false;
        key->accept(); // no shortcut fires: the key press comes here and is swallowed
        return true;
    }
    if (enter) {
        // on a button Enter presses it; anywhere else it moves on
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else
            focusNextChild();
        // Enter is consumed on both paths, so the default OK button is not also triggered by it.
        return true;
    }
    // Every other key press is swallowed, Tab and Escape included, since their text is not
    // printable.
    return !(typed || backspace);
}

bool TFLogin::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Key presses of the window and every watched child end up here.
        return filterKey(watched, static_cast<QKeyEvent *>(event), false);
    case QEvent::ShortcutOverride:
        return filterKey(watched, static_cast<QKeyEvent *>(event), true);
    case QEvent::KeyRelease:
        // Key releases pass untouched and skip the base filter.
        return false;
    case QEvent::FocusOut:
        // Leaving the user-code box refreshes the language picker for the typed code; the FocusOut
        // still goes on to the base filter.
        if (watched == EUserKodu)
            userCodeLeft();
        break;
    default:
        break;
    }
    return TFormML::eventFilter(watched, event);
}

void TFLogin::onOk()
{
    LoginService::Attempt attempt;
    attempt.userCode = EUserKodu->text();
    attempt.password = ESifre->text();
    attempt.language = DBLLang->currentIndex() >= 0 ? DBLLang->currentData().toString() : QString();
    // The buttons take focus only by Tab, so after a click on OK focusWidget() is still the box
    // the user was typing in.
    attempt.focusInUserCode = focusWidget() == EUserKodu;
    // chosenCompany is virtual: the plain window gives no company, TFLogin2 the picked one.
    attempt.company = chosenCompany();
    const LoginService::Result result = m_service.ok(attempt);
    switch (result.outcome) {
    case LoginService::Outcome::MoveToPassword:
        ESifre->setFocus();
        return;
    case LoginService::Outcome::Refused:
        // For a refusal the service names the box to focus; any other focus value leaves the focus
        // where it is.
        if (result.focus == LoginService::Focus::UserCode)
            EUserKodu->setFocus();
        if (result.focus == LoginService::Focus::Password) {
            ESifre->setFocus();
            if (result.selectPassword)
                ESifre->selectAll();
        }
        return;
    case LoginService::Outcome::LoggedIn:
        finishLogin(result);
        return;
    }
}

void TFLogin::finishLogin(const LoginService::Result &result)
{
    // The window given to setMainWindow wins. QPointer turns null if that window was destroyed,
    // and then the parent's top-level window is used, or none.
    QWidget *main = m_main ? m_main.data() : (parentWidget() ? parentWidget()->window() : nullptr);
    if (main) {
        // The labels are found by object name; a main window without them is left as it is.
        if (auto *label = main->findChild<QLabel *>(QStringLiteral("LBLGirisKullanici")))
            label->setText(m_service.userLabelText());
        if (auto *label = main->findChild<QLabel *>(QStringLiteral("LBLLoginSaati")))
            label->setText(m_service.loginTimeLabelText());
        FormTranslation::translateWindow(main, false);
    }
    if (result.mustChange != LoginService::PasswordChange::None) {
        // The user code is taken from the session before the message and the dialog run.
        const QString user = m_sdm.User;
        Messages::ShowMessage(LoginService::passwordChangeMessage(result.mustChange));
        if (passwordChangeDialog)
            passwordChangeDialog(user);
        // After the dialog, the service is asked whether the change was made. A cancelled dialog
        // ends here with a logout, and the login window stays open.
        if (!m_service.passwordChangeDone(user)) {
            // no session goes on with a password that must not stay
            m_service.logout();
            Messages::ShowMessage(QStringLiteral("Şifre değiştirilmeden oturum açılamaz."));
            ESifre->clear();
            ESifre->setFocus();
            return;
        }
    }
    // This warning appears only after any required password change has gone through.
    if (result.defaultPassphrase)
        Messages::Warning(LoginService::defaultPassphraseMessage());
    // Set before accept so that showLogin and reject see the login.
    m_loggedIn = true;
    accept();
}

void TFLogin::onCancel()
{
    // The session level is zeroed even when the user then declines and stays in the window.
    m_sdm.context().sessionLevel = 0;
    if (!Messages::Confirm(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")))
        return;
    m_terminate = true;
    // QDialog::reject is called directly, bypassing the override below; the terminate flag is
    // already set.
    QDialog::reject();
}

void TFLogin::reject()
{
    // closed by any means without a login: the program ends
    if (!m_loggedIn) {
        // After a login, m_loggedIn stays true, so a later reject leaves the session level alone.
        m_sdm.context().sessionLevel = 0;
        m_terminate = true;
    }
    QDialog::reject();
}

// --- TFLogin2

TFLogin2::TFLogin2(TFSDM &sdm, QWidget *parent)
    : TFLogin(sdm, parent)
{
    // The base constructor has already built the grid and run watchKeys. The company row goes into
    // row 3, and the second watchKeys below covers the new label and box.
    setObjectName(QStringLiteral("FLogin2"));
    setWindowTitle(QStringLiteral("Login"));
    LblSirket = new QLabel(QStringLiteral("Şirket"), this);
    LblSirket->setObjectName(QStringLiteral("LblSirket"));
    DBLSIRKET = new QComboBox(this);
    DBLSIRKET->setObjectName(QStringLiteral("DBLSIRKET"));
    LblSirket->setBuddy(DBLSIRKET);
    m_grid->addWidget(LblSirket, 3, 0);
    m_grid->addWidget(DBLSIRKET, 3, 1);
    // The tab order places the company box between the language picker and OK.
    setTabOrder(DBLLang, DBLSIRKET);
    setTabOrder(DBLSIRKET, BtnOk);
    setTabOrder(BtnOk, btnCancel);
    // A company change also reapplies the current language choice to the session.
    connect(DBLSIRKET, &QComboBox::currentIndexChanged, this, [this] { applyLanguagePicker(); });
    watchKeys();
}

void TFLogin2::showSteps()
{
    // 1. companies
    {
        const QSignalBlocker block(DBLSIRKET);
        DBLSIRKET->clear();
        // m_companies keeps the order of the box items, so chosenCompany can index it by the box's
        // current index.
        m_companies = service().companies();
        for (const LoginCompany &c : m_companies)
            DBLSIRKET->addItem(c.name, c.id);
        DBLSIRKET->setCurrentIndex(-1);
    }
    // The service decides whether the picker is shown; a hidden picker makes chosenCompany give no
    // company.
    const bool visible = service().companyPickerVisible();
    LblSirket->setVisible(visible);
    DBLSIRKET->setVisible(visible);
    // Companies are filled first, then the base steps run.
    TFLogin::showSteps();
}

std::optional<LoginCompany> TFLogin2::chosenCompany() const
{
    const int index = DBLSIRKET->currentIndex();
    // isVisibleTo(this) checks visibility relative to the window, so it also holds before the
    // window itself is shown. The bounds check rejects -1 and any index beyond the list.
    if (!DBLSIRKET->isVisibleTo(this) || index < 0 || index >= m_companies.size())
        return std::nullopt;
    return m_companies.at(index);
}
