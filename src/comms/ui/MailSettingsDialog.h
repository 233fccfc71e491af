#pragma once

#include "comms/MailAccount.h"

#include "forms/ui/TFormML.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TFSDM;

// The mail account of the company ("Mail Hesabı"): server, port, security, login and sender.
// The stored password is never shown: an empty password box keeps it, "Kayıtlı şifreyi sil"
// removes it.
class MailSettingsDialog : public TFormML
{
    Q_OBJECT
public:
    explicit MailSettingsDialog(TFSDM &sdm, QWidget *parent = nullptr);

    // The account the boxes describe (the stored password when none was typed).
    MailAccount account() const;

public Q_SLOTS:
    // Writes the account into the settings and closes.
    void save();

private:
    void securityChanged(int index);

    TFSDM &m_sdm;
    MailAccount m_stored;
    QLineEdit *m_server = nullptr;
    QSpinBox *m_port = nullptr;
    QComboBox *m_security = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_clearPassword = nullptr;
    QLineEdit *m_senderAddress = nullptr;
    QLineEdit *m_senderName = nullptr;
    QLineEdit *m_caFile = nullptr;
    int m_lastSecurity = 1;
};
