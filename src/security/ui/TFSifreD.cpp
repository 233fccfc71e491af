/*
 * Implements the password change dialog. The constructor builds four capital-forcing boxes through
 * a local helper, each filtered by the dialog, so Enter and Shift+Enter step between them. setUser
 * pre-fills the user code and can lock it. onChange passes all four texts to
 * LoginService::changePassword, keeps the outcome for lastOutcome, and then accepts or moves the
 * focus to the box at fault.
 */
#include "TFSifreD.h"

#include "TFLogin.h"
#include "session/TFSDM.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSifreD::TFSifreD(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_service(sdm)
{
    setObjectName(QStringLiteral("FSifreD"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    auto box = [this](const char *name, bool password) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // Passwords may be up to 50 characters; the user code is held to 15, as in the login
        // window.
        edit->setMaxLength(password ? 50 : 15);
        LoginWidgets::forceCapitals(edit);
        if (password)
            LoginWidgets::maskWithStars(edit);
        // Only the four boxes are filtered, so Enter on a button is not intercepted here.
        edit->installEventFilter(this);
        return edit;
    };
    auto label = [this](const char *name, const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    EUser = box("EUser", false);
    EESifre = box("EESifre", true);
    EYSifre = box("EYSifre", true);
    EYSifre2 = box("EYSifre2", true);
    LblUser = label("LblUser", QStringLiteral("Kullanıcı Kodu"), EUser);
    LblESifre = label("LblESifre", QStringLiteral("Eski Şifre"), EESifre);
    LblYSifre = label("LblYSifre", QStringLiteral("Yeni Şifre"), EYSifre);
    LblYSifre2 = label("LblYSifre2", QStringLiteral("Yeni Şifre (Tekrar)"), EYSifre2);
    BtnDegistir = new QPushButton(QStringLiteral("&Değiştir"), this);
    BtnDegistir->setObjectName(QStringLiteral("BtnDegistir"));
    BtnDegistir->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));

    auto *form = new QFormLayout;
    form->addRow(LblUser, EUser);
    form->addRow(LblESifre, EESifre);
    form->addRow(LblYSifre, EYSifre);
    form->addRow(LblYSifre2, EYSifre2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnDegistir);
    buttons->addWidget(BtnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(EUser, EESifre);
    setTabOrder(EESifre, EYSifre);
    setTabOrder(EYSifre, EYSifre2);
    setTabOrder(EYSifre2, BtnDegistir);
    setTabOrder(BtnDegistir, BtnVazgec);
    connect(BtnDegistir, &QPushButton::clicked, this, &TFSifreD::onChange);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // The focus starts in the user code; setUser moves it to the old password.
    EUser->setFocus();
}

void TFSifreD::setUser(const QString &userCode, bool fixed)
{
    EUser->setText(userCode);
    // A fixed code is read-only and left out of the focus chain, so Enter and Shift+Enter skip it.
    EUser->setReadOnly(fixed);
    if (fixed)
        EUser->setFocusPolicy(Qt::NoFocus);
    EESifre->setFocus();
}

bool TFSifreD::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The keypad flag is masked off, so keypad Enter acts like Return. For example, Shift
            // plus keypad Enter leaves only ShiftModifier and steps back, while Ctrl+Enter matches
            // neither case and goes to the base filter.
            const auto mods = key->modifiers() & ~Qt::KeypadModifier;
            if (mods == Qt::NoModifier) {
                focusNextChild();
                return true;
            }
            if (mods == Qt::ShiftModifier) {
                focusPreviousChild();
                return true;
            }
        }
    }
    return TFormML::eventFilter(watched, event);
}

void TFSifreD::onChange()
{
    // The outcome is stored before the switch, so lastOutcome also reports a declined or failed
    // attempt.
    m_outcome = m_service.changePassword(EUser->text(), EESifre->text(), EYSifre->text(), EYSifre2->text());
    switch (m_outcome) {
    case LoginService::ChangeOutcome::Changed:
        accept();
        return;
    case LoginService::ChangeOutcome::FocusUser:
    case LoginService::ChangeOutcome::UnknownUser:
        EUser->setFocus();
        return;
    case LoginService::ChangeOutcome::WrongOldPassword:
        EESifre->setFocus();
        EESifre->selectAll();
        return;
    case LoginService::ChangeOutcome::Mismatch:
        EYSifre->setFocus();
        return;
    // Declined and Failed leave the dialog open with the focus where it was.
    case LoginService::ChangeOutcome::Declined:
    case LoginService::ChangeOutcome::Failed:
        return;
    }
}
