/*
 * Sends one built MIME message over SMTP through a libcurl easy handle and turns any failure into
 * a Turkish reason for the person at the desk. send() checks the account's host and port and
 * builds the message under the account's sender. It then sets the handle's URL, TLS, login,
 * envelope and upload options and runs the transfer. During the transfer, onRead feeds the message
 * bytes from an Upload cursor, and onDebug, as libcurl's debug hook, records reply lines and
 * command verbs in a Conversation. Afterwards the first refusal recorded there, or else the
 * libcurl code, chooses the reason in failureReason.
 */
#include "SmtpClient.h"

#include "MailMessage.h"
#include "core/CurlSupport.h"

#include <QRegularExpression>

#include <curl/curl.h>

#include <cstring>
#include <exception>

namespace {

// The conversation as far as the failure message needs it. Command lines are never kept
// whole: the login's line carries the password.
struct Conversation
{
    QByteArray lastReply; // the server's last reply line
    int lastCode = 0;
    QByteArray lastCommand; // the verb of the last command sent ("MAIL", "RCPT", "DATA", ...)
    bool dataStarted = false; // the server asked for the message (354)
    // The first refusal (4xx, 5xx) and the command it answered: a failed send still says
    // QUIT, and that answer comes last.
    QByteArray refusal;
    // Zero means no refusal yet. noteReply fills the four refusal fields only while this is zero,
    // so later replies such as the QUIT answer never replace them.
    int refusalCode = 0;
    QByteArray refusedCommand;
    // Set when the refusal came after the 354 answer, that is, while or after the message text
    // itself was sent.
    bool refusedAfterData = false;
};

// Read cursor for onRead. data points at send()'s local message buffer, and at counts the bytes
// already handed to libcurl.
struct Upload
{
    const QByteArray *data = nullptr;
    qsizetype at = 0;
};

// libcurl's read callback copies up to size*count bytes from the cursor and advances it. Returning
// 0 once all bytes are given ends the upload. Example: a 100-byte message read with room for 64
// gives 64, then 36, then 0.
size_t onRead(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = qMin(room, u->data->size() - u->at);
    if (n > 0) {
        std::memcpy(buffer, u->data->constData() + u->at, size_t(n));
        u->at += n;
    }
    return size_t(qMax<qsizetype>(n, 0));
}

// One chunk may hold several reply lines, as in a multi-line EHLO answer, so each line is parsed
// on its own. Lines that do not start with a three-digit number are skipped. Example: "250-SIZE
// 1000" sets lastCode 250. A later "550 5.1.1 ..." right after RCPT records refusal 550 with
// refusedCommand "RCPT".
void noteReply(Conversation *c, const QByteArray &chunk)
{
    for (const QByteArray &raw : chunk.split('\n')) {
        const QByteArray line = raw.trimmed();
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (!ok || line.size() < 3)
            continue;
        c->lastReply = line;
        c->lastCode = code;
        if (code == 354)
            c->dataStarted = true;
        if (code >= 400 && c->refusalCode == 0) {
            c->refusal = line;
            c->refusalCode = code;
            c->refusedCommand = c->lastCommand;
            c->refusedAfterData = c->dataStarted;
        }
    }
}

// Watches the conversation: the server's reply lines, and only the verbs of the commands.
int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // Every exception is caught because this hook is called from inside libcurl's C code, which an
    // exception must not cross. Returning 0 lets the transfer go on.
    auto *c = static_cast<Conversation *>(user);
    try {
        if (type == CURLINFO_HEADER_IN) {
            noteReply(c, QByteArray(data, qsizetype(size)));
        } else if (type == CURLINFO_HEADER_OUT) {
            // Only the first word of the outgoing line is kept, at most 16 characters, so a login
            // line's credentials never enter the Conversation. For example, "AUTH PLAIN ..." gives
            // "AUTH", and "rcpt to:<...>" gives "RCPT" after toUpper.
            QByteArray verb;
            for (size_t i = 0; i < size && i < 16; ++i) {
                const char ch = data[i];
                if (ch == ' ' || ch == '\r' || ch == '\n')
                    break;
                verb += ch;
            }
            c->lastCommand = verb.toUpper();
        }
    } catch (...) {
    }
    return 0;
}

QString hostPort(const MailAccount &a)
{
    return a.server.trimmed() + QLatin1Char(':') + QString::number(a.port);
}

// Resolve, connect, time-out and TLS codes are reported with host:port and libcurl's text. For a
// denied login, the server's refusal line is preferred when there is one. For any other code, the
// first refusal decides the wording by the command it answered; only when there was no refusal
// does libcurl's text stand alone.
QString failureReason(CURLcode code, const Conversation &c, const QString &curlText,
                      const MailAccount &account)
{
    const QString where = hostPort(account);
    const QString reply = QString::fromUtf8(c.refusal);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Mail sunucusu bulunamadı (%1): %2").arg(where, curlText);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Mail sunucusuna bağlanılamadı (%1): %2").arg(where, curlText);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Mail sunucusu zamanında cevap vermedi (%1).").arg(where);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Mail sunucusu kullanıcı adını veya şifreyi kabul etmedi: %1")
            .arg(reply.isEmpty() ? curlText : reply);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Mail sunucusu şifreli bağlantıyı (STARTTLS) kabul etmedi (%1).")
            .arg(where);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Mail sunucusuyla güvenli bağlantı kurulamadı (%1): %2")
            .arg(where, curlText);
    default:
        break;
    }
    if (!reply.isEmpty()) {
        // Both cases count as the message being refused: a refusal of DATA itself, and one that
        // came after the server had asked for the text.
        if (c.refusedAfterData || c.refusedCommand == "DATA")
            return QStringLiteral("Mail sunucusu mesajı kabul etmedi: ") + reply;
        if (c.refusedCommand == "MAIL")
            return QStringLiteral("Mail sunucusu gönderen adresini kabul etmedi: ") + reply;
        if (c.refusedCommand == "RCPT")
            return QStringLiteral("Mail sunucusu alıcı adresini kabul etmedi: ") + reply;
        if (c.refusedCommand == "AUTH")
            return QStringLiteral("Mail sunucusu kullanıcı adını veya şifreyi kabul etmedi: ")
                + reply;
        return QStringLiteral("Mail sunucusu isteği reddetti: ") + reply;
    }
    return QStringLiteral("Mail gönderilemedi (%1): %2").arg(where, curlText);
}

} // namespace

SmtpClient::SmtpClient(MailAccount account)
    : m_account(std::move(account))
{
}

QString SmtpClient::url() const
{
    QString host = m_account.server.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // an IPv6 address
    // smtps starts TLS as soon as it connects. StartTls instead upgrades a plain smtp connection,
    // through CURLOPT_USE_SSL in send().
    const QString scheme = m_account.security == MailAccount::Security::Tls
        ? QStringLiteral("smtps")
        : QStringLiteral("smtp");
    return scheme + QStringLiteral("://") + host + QLatin1Char(':')
        + QString::number(m_account.port);
}

SmtpClient::Result SmtpClient::send(const MailMessage &draft) const
{
    Result result;
    if (m_account.server.trimmed().isEmpty()) {
        result.reason = QStringLiteral("Mail sunucusu tanımlanmamış.");
        return result;
    }
    // a host name only: a path or a user part would change what the address means
    static const QRegularExpression host(
        QStringLiteral("^([A-Za-z0-9.-]+|\\[?[0-9A-Fa-f:.]+\\]?)$"));
    // Allowed: letters, digits, dots and dashes, or hex digits, colons and dots with optional
    // brackets. Anything carrying "@", "/" or a blank fails here and is never put into the URL.
    if (!host.match(m_account.server.trimmed()).hasMatch()) {
        result.reason = QStringLiteral("Mail sunucusunun adı geçersiz: ") + m_account.server;
        return result;
    }
    if (m_account.port <= 0 || m_account.port > 65535) {
        result.reason
            = QStringLiteral("Mail sunucusunun port numarası geçersiz: %1").arg(m_account.port);
        return result;
    }
    // The draft is copied so that the account's sender can replace its own fields. When build()
    // fails, its reason is already in result.reason and nothing is sent.
    MailMessage message = draft;
    message.fromAddress = m_account.fromAddress();
    message.fromName = m_account.senderName;
    QByteArray data;
    if (!message.build(&data, &result.reason))
        return result;

    if (!CurlSupport::initialise()) {
        result.reason = QStringLiteral("Mail gönderilemedi: ağ kütüphanesi başlatılamadı.");
        return result;
    }
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.reason = QStringLiteral("Mail gönderilemedi: ağ kütüphanesi başlatılamadı.");
        return result;
    }

    Conversation watched;
    Upload upload;
    upload.data = &data;
    // libcurl writes into this buffer during perform, so it must stay alive until errorText()
    // reads it below.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist *recipients = nullptr;
    CURLcode code = CURLE_OK;
    // Any exception during setup or the transfer becomes CURLE_ABORTED_BY_CALLBACK, so the handle
    // and the recipient list are still freed below.
    try {
        const QByteArray urlBytes = url().toUtf8();
        const QByteArray from = '<' + message.fromAddress.toUtf8() + '>';
        for (const QString &to : message.recipients()) {
            const QByteArray line = '<' + to.toUtf8() + '>';
            // When an append fails, the list built so far is kept.
            if (curl_slist *next = curl_slist_append(recipients, line.constData()))
                recipients = next;
        }
        const QByteArray user = m_account.user.toUtf8();
        const QByteArray password = m_account.password.toUtf8();
        const QByteArray caFile = m_account.caFile.toLocal8Bit();

        curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
#if LIBCURL_VERSION_NUM >= 0x075500
        // Limits the handle to the SMTP schemes on libcurl versions that have
        // CURLOPT_PROTOCOLS_STR.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
#endif
        CurlSupport::applyTimeouts(curl, m_connectTimeoutMs, m_totalTimeoutMs, m_readTimeoutMs);
        // A silent server is waited for by the reply time-out, not by the speed limit.
        if (m_readTimeoutMs > 0)
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                             CurlSupport::seconds(m_readTimeoutMs));
        // With CURLUSESSL_ALL, a server without STARTTLS fails the transfer with
        // CURLE_USE_SSL_FAILED, which failureReason reports in its own words.
        if (m_account.security == MailAccount::Security::StartTls)
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        if (!caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        // Without a user no login is tried, even when a password is stored.
        if (!user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &onRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        // The debug hook keeps the replies and the verbs of the commands; nothing of the
        // conversation is written anywhere.
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &onDebug);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &watched);
        // libcurl calls the debug function only while VERBOSE is on, so the Conversation depends
        // on this line.
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

        code = curl_easy_perform(curl);
    } catch (const std::exception &) {
        code = CURLE_ABORTED_BY_CALLBACK;
    } catch (...) {
        code = CURLE_ABORTED_BY_CALLBACK;
    }
    // libcurl's response code is read before cleanup. It is used only when the debug hook saw no
    // numbered reply at all.
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    const QString curlText = CurlSupport::errorText(code, errorText);
    // closing says QUIT: its answer must not hide the one that failed the send
    const Conversation conversation = watched;
    // Cleanup may still run the debug hook on watched, which is why the snapshot above is taken
    // first. The recipient list is freed only after the handle that uses it.
    curl_easy_cleanup(curl);
    curl_slist_free_all(recipients);

    // Example: RCPT refused with 550, then QUIT answered 221, reports 550. With no refusal, the
    // last code seen (such as 250) is reported; with no reply seen, libcurl's response code.
    result.replyCode = conversation.refusalCode ? conversation.refusalCode
        : conversation.lastCode                 ? conversation.lastCode
                                                : int(reply);
    if (code == CURLE_OK) {
        result.ok = true;
        return result;
    }
    // Lets the caller tell a time-out apart from a refusal or a connection error.
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    result.reason = failureReason(code, conversation, curlText, m_account);
    return result;
}
