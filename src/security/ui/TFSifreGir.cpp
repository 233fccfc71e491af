/*
 * Implements the masked password prompt on top of TFSimple's panels: the box goes into Panel3,
 * Tamam into Panel44's button row, and the base BtnPost is hidden. accept and reject set
 * SifreGirildi and Sifre before passing on, and ask reads them after exec. installAsPasswordPrompt
 * routes PasswordPrompts through ask.
 */
#include "TFSifreGir.h"

#include "TFLogin.h"
#include "security/PasswordPrompts.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSifreGir::TFSifreGir(QWidget *parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FSifreGir"));
    setWindowTitle(QStringLiteral("Şifre Giriş"));
    Label1 = new QLabel(QStringLiteral("Sistem Şifrenizi Giriniz."), Panel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    ESifre = new QLineEdit(Panel3);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    LoginWidgets::maskWithStars(ESifre);
    auto *client = new QVBoxLayout(Panel3);
    client->addWidget(Label1);
    client->addWidget(ESifre);

    BtnTamam = new QPushButton(QStringLiteral("&Tamam"), Panel44);
    BtnTamam->setObjectName(QStringLiteral("BtnTamam"));
    BtnTamam->setDefault(true);
    // Tamam goes to the front of the row only when Panel44 has a box layout; otherwise it is added
    // to no layout.
    if (auto *buttons = qobject_cast<QBoxLayout *>(Panel44->layout()))
        buttons->insertWidget(0, BtnTamam);
    BtnPost->hide();
    connect(BtnTamam, &QPushButton::clicked, this, &TFSifreGir::accept);
    setTabOrder(ESifre, BtnTamam);
    setTabOrder(BtnTamam, BtnVazgec);
    ESifre->setFocus();
}

void TFSifreGir::accept()
{
    SifreGirildi = true;
    Sifre = ESifre->text();
    TFSimple::accept();
}

void TFSifreGir::reject()
{
    SifreGirildi = false;
    Sifre.clear();
    TFSimple::reject();
}

std::optional<QString> TFSifreGir::ask(const QString &caption, QWidget *parent)
{
    TFSifreGir dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.Modal = true;
    dialog.exec();
    // The flag starts false and reject clears it, so an empty password that was confirmed still
    // differs from a cancel.
    if (!dialog.SifreGirildi)
        return std::nullopt;
    return dialog.Sifre;
}

void TFSifreGir::installAsPasswordPrompt()
{
    PasswordPrompts::installedPrompt() = [](const QString &caption) {
        // The prompt is parented to whichever window is active when it is asked for, which may be
        // none.
        return ask(caption, QApplication::activeWindow());
    };
}
