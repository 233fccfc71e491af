/*
 * A window for writing one mail from a draft and sending it through the configured account while
 * the window stays responsive. Send reads the account from MailSettings, makes a client through
 * the replaceable clientFactory, and runs its send() on a QThread that writes into a shared
 * Result. The thread's finished signal, handled in the dialog's thread, clears m_worker and passes
 * the result to finishSending. While m_worker is set, the fields are disabled, another send is
 * ignored, cancel and close are refused, and the destructor waits for the thread. A success
 * accepts the dialog; a failure opens a window-modal box and keeps the mail for another try.
 */
#include "MailComposeDialog.h"

#include "MailSettingsDialog.h"
#include "comms/MailSettings.h"
#include "core/CoreServices.h"
#include "core/EException.h"
#include "security/PasswordPrompts.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

// The factory is a function-local static, so replacing it changes the client of every later send
// in every dialog. By default it builds a plain SmtpClient from the account.
MailComposeDialog::ClientFactory &MailComposeDialog::clientFactory()
{
    static ClientFactory factory = [](const MailAccount &account) { return SmtpClient(account); };
    return factory;
}

MailComposeDialog::MailComposeDialog(TFSDM &sdm, const MailMessage &draft, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
{
    setObjectName(QStringLiteral("FMailGonder"));
    setWindowTitle(m_sdm.services().tr(QStringLiteral("Mail Gönder")));
    resize(560, 460);

    m_to = new QLineEdit(draft.to, this);
    m_to->setObjectName(QStringLiteral("edKime"));
    m_subject = new QLineEdit(draft.subject, this);
    m_subject->setObjectName(QStringLiteral("edKonu"));
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("mmMetin"));
    m_body->setPlainText(draft.body);
    m_attachments = new QListWidget(this);
    m_attachments->setObjectName(QStringLiteral("lbEkler"));
    m_attachments->setMaximumHeight(90);
    // Each item shows only the file name and keeps the full path under Qt::UserRole, which
    // message() reads back.
    for (const QString &path : draft.attachments) {
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), m_attachments);
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    }

    m_add = new QPushButton(QStringLiteral("Ek &Ekle..."), this);
    m_add->setObjectName(QStringLiteral("btnEkle"));
    m_remove = new QPushButton(QStringLiteral("Eki &Çıkar"), this);
    m_remove->setObjectName(QStringLiteral("btnCikar"));
    m_account = new QPushButton(QStringLiteral("&Hesap Ayarları..."), this);
    m_account->setObjectName(QStringLiteral("btnHesap"));
    m_send = new QPushButton(QStringLiteral("&Gönder"), this);
    m_send->setObjectName(QStringLiteral("btnGonder"));
    m_send->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    m_cancel->setObjectName(QStringLiteral("btnVazgec"));
    m_from = new QLabel(this);
    m_from->setObjectName(QStringLiteral("lblGonderen"));
    m_from->setProperty("Tag", 7); // the account's sender, not a caption
    showSender();
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblDurum"));
    m_state->setProperty("Tag", 7); // texts of the send, translated where they are made
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbGonderim"));
    m_progress->setRange(0, 0); // no measure of a send's progress: a moving bar
    m_progress->setMaximumWidth(120);
    m_progress->hide();

    auto label = [this](const char *name, const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    auto *form = new QFormLayout;
    form->addRow(label("lblKimden", QStringLiteral("Kimden :"), m_from), m_from);
    form->addRow(label("lblKime", QStringLiteral("&Kime :"), m_to), m_to);
    form->addRow(label("lblKonu", QStringLiteral("K&onu :"), m_subject), m_subject);
    auto *attachmentButtons = new QVBoxLayout;
    attachmentButtons->addWidget(m_add);
    attachmentButtons->addWidget(m_remove);
    attachmentButtons->addStretch();
    auto *attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(m_attachments, 1);
    attachmentRow->addLayout(attachmentButtons);
    form->addRow(label("lblEkler", QStringLiteral("Ekler :"), m_attachments), attachmentRow);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_account);
    buttons->addWidget(m_state, 1);
    buttons->addWidget(m_progress);
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_body, 1);
    layout->addLayout(buttons);

    connect(m_send, &QPushButton::clicked, this, &MailComposeDialog::startSending);
    connect(m_cancel, &QPushButton::clicked, this, &MailComposeDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &MailComposeDialog::addAttachments);
    connect(m_remove, &QPushButton::clicked, this, &MailComposeDialog::removeAttachment);
    connect(m_account, &QPushButton::clicked, this, &MailComposeDialog::editAccount);

    // Focus goes to the first field still to fill: the recipient when the draft has none,
    // otherwise the text.
    if (draft.to.isEmpty())
        m_to->setFocus();
    else
        m_body->setFocus();
}

// If a send is still running, the thread is waited for and deleted. The override cursor pushed by
// setBusy(true) is popped here, because finishSending will no longer run for a dialog being
// destroyed.
MailComposeDialog::~MailComposeDialog()
{
    // the transfer ends by its time-outs at the latest; it must not outlive its results
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
        QApplication::restoreOverrideCursor();
    }
}

// Returns true only when the dialog was accepted, which finishSending does only after a successful
// send.
bool MailComposeDialog::send(TFSDM &sdm, const MailMessage &draft)
{
    MailComposeDialog dialog(sdm, draft, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

// Only the recipients are trimmed; subject and text go as typed. The sender fields stay empty
// because SmtpClient fills them from the account.
MailMessage MailComposeDialog::message() const
{
    MailMessage m;
    m.to = m_to->text().trimmed();
    m.subject = m_subject->text();
    m.body = m_body->toPlainText();
    for (int i = 0; i < m_attachments->count(); ++i)
        m.attachments << m_attachments->item(i)->data(Qt::UserRole).toString();
    return m;
}

// The account is read again at every send, so changes made in the account dialog take effect. A
// read failure is shown like a send failure, and no thread starts.
void MailComposeDialog::startSending()
{
    if (m_worker)
        return;
    MailAccount account;
    try {
        account = MailSettings(m_sdm).read();
    } catch (const EException &e) {
        showFailure(e.message());
        return;
    }
    const MailMessage mail = message();
    // The Result is shared between m_result and the thread's lambda, so it lives as long as either
    // needs it. The lambda captures the client and the mail by value, so the thread works on its
    // own copies.
    auto result = std::make_shared<SmtpClient::Result>();
    m_result = result;
    const SmtpClient client = clientFactory()(account);
    m_lastError.clear();
    setBusy(true);
    m_worker = QThread::create([client, mail, result] { *result = client.send(mail); });
    m_worker->setObjectName(QStringLiteral("MailSend"));
    // With this as context, the handler runs in the dialog's thread. m_worker is cleared before
    // finishSending, so reject(), closeEvent and a new send no longer see a send running.
    connect(m_worker, &QThread::finished, this, [this] {
        m_worker->deleteLater();
        m_worker = nullptr;
        finishSending(*m_result);
    });
    m_worker->start();
}

// setBusy(false) comes first, so the cursor is restored and the fields enabled before accept()
// closes the window or the failure box opens.
void MailComposeDialog::finishSending(const SmtpClient::Result &result)
{
    setBusy(false);
    if (result.ok) {
        m_state->setText(m_sdm.services().tr(QStringLiteral("Mail gönderildi.")));
        Q_EMIT sendFinished(true);
        accept();
        return;
    }
    m_lastError = result.reason;
    m_state->clear();
    showFailure(result.reason);
    Q_EMIT sendFinished(false);
}

// m_lastError keeps the untranslated reason. The box shows the translated failureText() as its
// main text and the reason below it as the informative text.
void MailComposeDialog::showFailure(const QString &reason)
{
    m_lastError = reason;
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Error"),
                                m_sdm.services().tr(failureText()), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("MailHata"));
    box->setInformativeText(reason);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open(); // window-modal: the mail stays open behind it for another try
}

// Every input and button, cancel included, is disabled while busy. Each setBusy(true) pushes one
// override cursor, which setBusy(false) or the destructor pops, so the calls must come in pairs.
void MailComposeDialog::setBusy(bool busy)
{
    for (QWidget *w : {static_cast<QWidget *>(m_to), static_cast<QWidget *>(m_subject),
                       static_cast<QWidget *>(m_body), static_cast<QWidget *>(m_attachments),
                       static_cast<QWidget *>(m_add), static_cast<QWidget *>(m_remove),
                       static_cast<QWidget *>(m_account), static_cast<QWidget *>(m_send),
                       static_cast<QWidget *>(m_cancel)})
        w->setEnabled(!busy);
    m_progress->setVisible(busy);
    if (busy) {
        m_state->setText(m_sdm.services().tr(QStringLiteral("Mail gönderiliyor...")));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// While a send runs, cancel and Escape do nothing.
void MailComposeDialog::reject()
{
    if (m_worker)
        return;
    QDialog::reject();
}

void MailComposeDialog::closeEvent(QCloseEvent *event)
{
    // The window's close button is refused the same way while a send runs.
    if (m_worker) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MailComposeDialog::addAttachments()
{
    // Picked files are added after the existing ones, and a path picked twice gets two items.
    // Cancelling the file dialog returns an empty list and adds nothing.
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Eklenecek Dosyalar"), QString(), QStringLiteral("Tüm Dosyalar (*)"));
    for (const QString &path : files) {
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), m_attachments);
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    }
}

void MailComposeDialog::removeAttachment()
{
    // Deleting the item also takes it out of the list. With no current item, currentItem() is null
    // and delete does nothing.
    delete m_attachments->currentItem();
}

void MailComposeDialog::editAccount()
{
    // the account holds a password of the company: the system password guards it
    if (!PasswordPrompts(m_sdm).askSystemPassword())
        return;
    MailSettingsDialog dialog(m_sdm, this);
    dialog.exec();
    // Runs however the account dialog ended, so the sender line always shows what is stored now.
    showSender();
}

// Example: sender name N and address A show "N <A>"; without a name only A is shown. Without an
// address, or when the account cannot be read, the translated "no account" text is shown instead.
void MailComposeDialog::showSender()
{
    QString shown;
    try {
        const MailAccount account = MailSettings(m_sdm).read();
        const QString address = account.fromAddress();
        shown = address.isEmpty() ? QString()
            : account.senderName.isEmpty()
            ? address
            : account.senderName + QStringLiteral(" <") + address + QLatin1Char('>');
    } catch (const EException &) {
        // the send reports an unreadable account with its reason
    }
    m_from->setText(shown.isEmpty()
                        ? m_sdm.services().tr(QStringLiteral("(mail hesabı tanımlanmamış)"))
                        : shown);
}
