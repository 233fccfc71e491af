/*
 * Builds the mail account form from the account stored when the window opens, keeps the port in
 * step with the security choice, and on "Kaydet" writes the account that account() assembles from
 * the boxes. The window closes only when MailSettings::write did not throw. Otherwise the error is
 * shown and the input stays for another try. The security combo's item index is cast directly to
 * and from MailAccount::Security, so the items' order is part of the contract.
 */
#include "MailSettingsDialog.h"

#include "comms/MailSettings.h"
#include "core/CoreServices.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "session/TFSDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// m_stored is read once here, and account() takes its password whenever the box is left empty. A
// change to the stored settings while the window is open is therefore not seen.
MailSettingsDialog::MailSettingsDialog(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
    , m_stored(MailSettings(sdm).read())
{
    setObjectName(QStringLiteral("FMailHesap"));
    setWindowTitle(m_sdm.services().tr(QStringLiteral("Mail Hesabı")));

    m_server = new QLineEdit(m_stored.server, this);
    m_server->setObjectName(QStringLiteral("edSunucu"));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("sePort"));
    m_port->setRange(1, 65535);
    // QSpinBox bounds the value to the range set above, so a stored port outside 1–65535 is shown
    // (and saved) as the nearest end.
    m_port->setValue(m_stored.port);
    m_security = new QComboBox(this);
    m_security->setObjectName(QStringLiteral("cbGuvenlik"));
    // The order of these items must match MailAccount::Security, because the index is cast
    // straight to the enum in securityChanged and account().
    m_security->addItems(
        {QStringLiteral("Yok"), QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS")});
    // Starting from the stored choice lets the first security change compare the port against that
    // choice's usual port.
    m_lastSecurity = int(m_stored.security);
    m_security->setCurrentIndex(m_lastSecurity);
    m_user = new QLineEdit(m_stored.user, this);
    m_user->setObjectName(QStringLiteral("edKullanici"));
    // The box starts empty rather than holding the stored password. The placeholder is only a hint
    // that leaving it empty keeps the saved one.
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edSifre"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(MailSettings::MaxPasswordLength);
    if (!m_stored.password.isEmpty())
        m_password->setPlaceholderText(QStringLiteral("(kayıtlı şifre değişmez)"));
    m_clearPassword = new QCheckBox(QStringLiteral("Kayıtlı şifreyi sil"), this);
    m_clearPassword->setObjectName(QStringLiteral("chSifreSil"));
    // Ticking is offered only when a password is stored; with none there is nothing to remove.
    m_clearPassword->setEnabled(!m_stored.password.isEmpty());
    m_senderAddress = new QLineEdit(m_stored.senderAddress, this);
    m_senderAddress->setObjectName(QStringLiteral("edGonderenAdres"));
    m_senderName = new QLineEdit(m_stored.senderName, this);
    m_senderName->setObjectName(QStringLiteral("edGonderenAdi"));

    m_caFile = new QLineEdit(m_stored.caFile, this);
    m_caFile->setObjectName(QStringLiteral("edSertifika"));
    m_caFile->setPlaceholderText(QStringLiteral("(sistemin sertifikaları)"));

    // Setting the buddy sends the label's mnemonic focus to its field; the object name gives each
    // label a stable name.
    auto label = [this](const char *name, const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    auto *form = new QFormLayout;
    form->addRow(label("lblSunucu", QStringLiteral("SMTP Sunucu :"), m_server), m_server);
    form->addRow(label("lblPort", QStringLiteral("Port :"), m_port), m_port);
    form->addRow(label("lblGuvenlik", QStringLiteral("Güvenlik :"), m_security), m_security);
    form->addRow(label("lblKullanici", QStringLiteral("Kullanıcı :"), m_user), m_user);
    form->addRow(label("lblSifre", QStringLiteral("Şifre :"), m_password), m_password);
    // An empty label text keeps the checkbox aligned under the field column.
    form->addRow(QString(), m_clearPassword);
    form->addRow(label("lblGonderenAdres", QStringLiteral("Gönderen Adres :"), m_senderAddress),
                 m_senderAddress);
    form->addRow(label("lblGonderenAdi", QStringLiteral("Gönderen Adı :"), m_senderName),
                 m_senderName);
    form->addRow(label("lblSertifika", QStringLiteral("Sertifika Dosyası :"), m_caFile), m_caFile);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&Kaydet"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnKaydet"));
    QPushButton *cancel
        = buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnVazgec"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // "Kaydet" goes through save rather than accept, so the dialog closes only after a successful
    // write.
    connect(ok, &QPushButton::clicked, this, &MailSettingsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &MailSettingsDialog::reject);
    // qOverload selects the int form of the signal, whose index securityChanged casts to the enum.
    connect(m_security, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MailSettingsDialog::securityChanged);
}

void MailSettingsDialog::securityChanged(int index)
{
    // the port follows the security while it is the usual one of the previous choice
    const auto previous = MailAccount::Security(m_lastSecurity);
    // A port the user changed away from the previous choice's default is left alone. Only an
    // untouched default is replaced by the new choice's default.
    if (m_port->value() == MailAccount::defaultPort(previous))
        m_port->setValue(MailAccount::defaultPort(MailAccount::Security(index)));
    m_lastSecurity = index;
}

MailAccount MailSettingsDialog::account() const
{
    MailAccount a;
    a.server = m_server->text().trimmed();
    a.port = m_port->value();
    // qBound keeps the cast within the three values. An index of -1, meaning no current item,
    // becomes 0.
    a.security = MailAccount::Security(qBound(0, m_security->currentIndex(), 2));
    a.user = m_user->text().trimmed();
    // A typed password wins even when the delete box is ticked. An empty box with the box unticked
    // keeps the stored password. An empty box with it ticked leaves the MailAccount default. The
    // password is not trimmed, so spaces in it are kept.
    if (!m_password->text().isEmpty())
        a.password = m_password->text();
    else if (!m_clearPassword->isChecked())
        a.password = m_stored.password;
    a.senderAddress = m_senderAddress->text().trimmed();
    a.senderName = m_senderName->text().trimmed();
    a.caFile = m_caFile->text().trimmed();
    return a;
}

void MailSettingsDialog::save()
{
    try {
        MailSettings(m_sdm).write(account());
    } catch (const EException &e) {
        Messages::Error(e.message());
        return;
    }
    accept();
}
