#pragma once

#include "forms/ui/TFSimple.h"

#include <optional>

class QLabel;
class QLineEdit;

// The password prompt ("Şifre Giriş"): one masked box. Confirming sets SifreGirildi and copies
// the typed text into Sifre; cancelling clears both. The operation and system password
// prompts open it with their own caption.
class TFSifreGir : public TFSimple
{
    Q_OBJECT
public:
    explicit TFSifreGir(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *ESifre;
    QPushButton *BtnTamam;

    bool SifreGirildi = false;
    QString Sifre;

    // Modal prompt with a caption: the typed text, or no value when cancelled.
    static std::optional<QString> ask(const QString &caption, QWidget *parent = nullptr);
    // Makes the password prompts of PasswordPrompts open this dialog.
    static void installAsPasswordPrompt();

public slots:
    void accept() override;
    void reject() override;
};
