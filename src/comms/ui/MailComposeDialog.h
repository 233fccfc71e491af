#pragma once

#include "comms/MailMessage.h"
#include "comms/SmtpClient.h"

#include "forms/ui/TFormML.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class TFSDM;

// The mail window: recipient, subject, text and the attached files, sent through the SMTP
// account of the settings ("Mail"). "Gönder" sends on a worker thread while the window shows
// its progress (the desk stays alive); success closes the window, a failure shows
// "Mail atmayı denerken hata oluştu." with the reason in a box titled "Error" and keeps the
// window open for another try.
class MailComposeDialog : public TFormML
{
    Q_OBJECT
public:
    MailComposeDialog(TFSDM &sdm, const MailMessage &draft, QWidget *parent = nullptr);
    ~MailComposeDialog() override;

    // Shows the window filled with the draft; true only when the mail was sent.
    static bool send(TFSDM &sdm, const MailMessage &draft);

    // The mail as the fields hold it now (the sender comes from the account at sending).
    MailMessage message() const;
    bool isSending() const { return m_worker != nullptr; }
    // The reason of the last failed send; empty after a success or before any.
    QString lastError() const { return m_lastError; }

    // Makes the client for one send from the account read at that moment (tests shorten the
    // time-outs); the default uses the client's own.
    using ClientFactory = std::function<SmtpClient(const MailAccount &)>;
    static ClientFactory &clientFactory();

    static QString failureText() { return QStringLiteral("Mail atmayı denerken hata oluştu."); }

public Q_SLOTS:
    // What "Gönder" does: reads the account, then sends on a worker thread.
    void startSending();
    void reject() override; // not while a send is under way

Q_SIGNALS:
    void sendFinished(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void finishSending(const SmtpClient::Result &result);
    void setBusy(bool busy);
    void addAttachments();
    void removeAttachment();
    void editAccount();
    void showFailure(const QString &reason);
    void showSender();

    TFSDM &m_sdm;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_body = nullptr;
    QListWidget *m_attachments = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_account = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_from = nullptr;
    QLabel *m_state = nullptr;
    QProgressBar *m_progress = nullptr;
    QThread *m_worker = nullptr;
    std::shared_ptr<SmtpClient::Result> m_result;
    QString m_lastError;
};
