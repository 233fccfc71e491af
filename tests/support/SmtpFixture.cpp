/*
 * A loopback SMTP server for tests, plus helpers that take a received message apart. The server
 * keeps no per-connection object: each accepted socket carries its session index, command mode,
 * partial line and DATA text as dynamic properties, and dies with the socket on disconnect.
 * onConnection greets the client and records a new Session. onData cuts the stream into CRLF
 * lines, and handleLine plays a small state machine over them, filling the Session under m_mutex
 * so the test thread can read sessions() at any time. parse, makePart and decodeWords split the
 * recorded message back into headers, parts, bodies and file names.
 */
#include "SmtpFixture.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QUuid>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Every connection is a QSslSocket, plain until TLS starts.
class TlsCapableServer final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    // Overriding incomingConnection makes every pending connection a QSslSocket, so startTls can
    // later switch it to TLS; a plain QTcpSocket would make the qobject_cast there return null and
    // TLS would silently never start.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    // The pointer refers to memory the BIO still owns, so the text has to be copied into the
    // QByteArray before the BIO is freed.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

// A self-signed certificate for 127.0.0.1 (also its subject alternative name, which clients
// check) and its P-256 key, both PEM.
bool makeCertificate(QByteArray *certificate, QByteArray *key)
{
    // The key and certificate are made afresh in memory on each call and never touch disk here;
    // any step that fails leaves ok false, and the frees at the end run either way.
    EVP_PKEY *pkey = EVP_EC_gen("P-256");
    X509 *x509 = X509_new();
    bool ok = pkey && x509;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        // The start of validity is one hour in the past so that small clock differences between
        // server and client cannot make the certificate "not yet valid"; it stays valid for a
        // week.
        X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509), 7 * 24 * 3600);
        // The value 2 selects an X.509 version 3 certificate, which extensions such as the subject
        // alternative name require.
        X509_set_version(x509, 2);
        X509_set_pubkey(x509, pkey);
        X509_NAME *name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
        // Issuer equals subject and the certificate is signed with its own key below, which is
        // what makes it self-signed.
        X509_set_issuer_name(x509, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x509, x509, nullptr, nullptr, 0);
        X509_EXTENSION *san
            = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
        // X509_add_ext stores its own copy, so the extension is freed right after whether or not
        // adding it worked.
        ok = san && X509_add_ext(x509, san, -1) == 1;
        X509_EXTENSION_free(san);
        ok = ok && X509_sign(x509, pkey, EVP_sha256()) > 0;
    }
    if (ok) {
        BIO *certBio = BIO_new(BIO_s_mem());
        BIO *keyBio = BIO_new(BIO_s_mem());
        ok = PEM_write_bio_X509(certBio, x509) == 1
            && PEM_write_bio_PrivateKey(keyBio, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        *certificate = bioText(certBio);
        *key = bioText(keyBio);
        BIO_free(certBio);
        BIO_free(keyBio);
    }
    X509_free(x509);
    EVP_PKEY_free(pkey);
    return ok;
}

// Dynamic property names that hold each connection's state on its socket: the unfinished input
// line, the Mode, the index into m_sessions and the DATA text collected so far.
const char *const BufferProperty = "smtpBuffer";
const char *const ModeProperty = "smtpMode";
const char *const IndexProperty = "smtpIndex";
const char *const DataProperty = "smtpData";

// Stored on the socket as an int; the three Auth modes mean the next line is a base64 answer to a
// 334 challenge rather than a command.
enum Mode { Command, Data, AuthPlain, AuthLoginUser, AuthLoginPassword };

// "<a@b>" of "FROM:<a@b> SIZE=10" -> "a@b"
QByteArray bracketed(const QByteArray &text)
{
    const int open = text.indexOf('<');
    // The search for the closing bracket starts after the opening one; without a valid pair the
    // whole text is used, trimmed, so "a@b" without brackets still yields "a@b".
    const int close = text.indexOf('>', open + 1);
    return open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : text.trimmed();
}

QByteArray lowerName(const QByteArray &name)
{
    return name.trimmed().toLower();
}

// Header block -> unfolded headers with lower-case names.
QMap<QByteArray, QByteArray> parseHeaders(const QByteArray &block)
{
    // For a name that appears twice, insert replaces the earlier value, so the last occurrence
    // wins.
    QMap<QByteArray, QByteArray> headers;
    QByteArray lastName;
    for (const QByteArray &raw : block.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.isEmpty())
            continue;
        // A line that starts with a blank continues the previous header; it is joined with one
        // space, so "Subject: a" followed by "  b" gives "a b".
        if ((line.startsWith(' ') || line.startsWith('\t')) && !lastName.isEmpty()) {
            headers[lastName] += ' ' + line.trimmed();
            continue;
        }
        const int colon = line.indexOf(':');
        // A line without a colon, or with one at position 0, is not a header and is dropped.
        if (colon <= 0)
            continue;
        lastName = lowerName(line.left(colon));
        headers.insert(lastName, line.mid(colon + 1).trimmed());
    }
    return headers;
}

// A parameter of a header value ("boundary", "filename", "filename*").
QByteArray parameter(const QByteArray &value, const QByteArray &name)
{
    for (const QByteArray &piece : value.split(';')) {
        const QByteArray p = piece.trimmed();
        const int eq = p.indexOf('=');
        if (eq <= 0 || lowerName(p.left(eq)) != name)
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        // A quoted value loses its quotes and its backslash escapes, so filename="a \"b\".pdf"
        // becomes a "b".pdf; unquoted values are returned as they stand.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2).replace("\\\"", "\"").replace("\\\\", "\\");
        return v;
    }
    return {};
}

SmtpFixture::Part makePart(const QByteArray &raw)
{
    SmtpFixture::Part part;
    // skip is decided before the fallback search: 4 when a CRLF blank line was found, otherwise 2
    // for a bare "\n\n"; when there is no blank line at all the whole text counts as headers and
    // the body is empty.
    int split = raw.indexOf("\r\n\r\n");
    const int skip = split >= 0 ? 4 : 2;
    if (split < 0)
        split = raw.indexOf("\n\n");
    const QByteArray head = split >= 0 ? raw.left(split) : raw;
    QByteArray body = split >= 0 ? raw.mid(split + skip) : QByteArray();
    part.headers = parseHeaders(head);
    const QByteArray encoding = part.headers.value("content-transfer-encoding").toLower();
    if (encoding == "base64")
        body = QByteArray::fromBase64(body); // line ends are skipped as foreign characters
    part.body = body;
    const QByteArray disposition = part.headers.value("content-disposition");
    const QByteArray extended = parameter(disposition, "filename*");
    if (!extended.isEmpty()) {
        // The extended form is charset, language and text separated by single quotes, so for
        // UTF-8''r%C3%A9sz.pdf the percent-encoded text after "''" decodes to rész.pdf.
        const int quote = extended.indexOf("''");
        part.fileName = QString::fromUtf8(QByteArray::fromPercentEncoding(extended.mid(quote + 2)));
    } else {
        part.fileName = SmtpFixture::decodeWords(parameter(disposition, "filename"));
    }
    return part;
}

} // namespace

QByteArray SmtpFixture::Part::contentType() const
{
    // "text/plain; charset=UTF-8" gives "text/plain"; a part without the header gives an empty
    // array.
    return headers.value("content-type").split(';').value(0).trimmed().toLower();
}

QString SmtpFixture::Mail::header(const QByteArray &name) const
{
    // The name is lowered the same way parseHeaders stores names, so header("Subject") finds
    // "subject".
    return decodeWords(headers.value(lowerName(name)));
}

QString SmtpFixture::decodeWords(const QByteArray &value)
{
    QByteArray out;
    bool lastWasWord = false;
    QByteArray pendingSpace;
    int at = 0;
    while (at < value.size()) {
        // The text before each encoded word is copied as it is; an encoded word runs from "=?"
        // through the charset, the encoding letter and the text to "?=", and an unfinished one is
        // copied verbatim together with the rest of the value.
        const int start = value.indexOf("=?", at);
        if (start < 0) {
            out += pendingSpace + value.mid(at);
            break;
        }
        const QByteArray between = value.mid(at, start - at);
        const int q1 = value.indexOf('?', start + 2);
        const int q2 = q1 < 0 ? -1 : value.indexOf('?', q1 + 1);
        const int end = q2 < 0 ? -1 : value.indexOf("?=", q2 + 1);
        if (end < 0) {
            out += pendingSpace + value.mid(at);
            break;
        }
        // blanks between two encoded words are not part of the text
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += pendingSpace + between;
        pendingSpace.clear();
        const QByteArray encoding = value.mid(q1 + 1, q2 - q1 - 1).toUpper();
        const QByteArray text = value.mid(q2 + 1, end - q2 - 1);
        // The charset is not looked at; the decoded bytes are always read as UTF-8 at the end.
        if (encoding == "B") {
            out += QByteArray::fromBase64(text);
        } else {
            QByteArray t = text;
            // In the "Q" form an underscore stands for a space and =XX for a byte, so it is undone
            // as percent-encoding with '=' as the escape character.
            t.replace('_', ' ');
            out += QByteArray::fromPercentEncoding(t, '=');
        }
        lastWasWord = true;
        at = end + 2;
    }
    return QString::fromUtf8(out);
}

SmtpFixture::Mail SmtpFixture::parse(const QByteArray &message)
{
    Mail mail;
    const int split = message.indexOf("\r\n\r\n");
    mail.headers = parseHeaders(split >= 0 ? message.left(split) : message);
    const QByteArray type = mail.headers.value("content-type");
    const QByteArray boundary = parameter(type, "boundary");
    // Anything that is not multipart, or that names no boundary, becomes one part made from the
    // whole message, its headers included.
    if (!type.toLower().startsWith("multipart/") || boundary.isEmpty()) {
        mail.parts << makePart(message);
        return mail;
    }
    const QByteArray body = message.mid(split + 4);
    const QByteArray delimiter = "--" + boundary;
    int at = body.indexOf(delimiter);
    while (at >= 0) {
        // When no CRLF follows the delimiter, indexOf gives -1 and start becomes 1; the check
        // start < 2 ends the loop on that as well as on the closing "--boundary--".
        const int start = body.indexOf("\r\n", at) + 2;
        if (body.mid(at + delimiter.size(), 2) == "--" || start < 2)
            break;
        // A part ends at the CRLF just before the next delimiter, because that CRLF belongs to the
        // delimiter, not to the part's body.
        const int next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        mail.parts << makePart(body.mid(start, next - start));
        // Skipping the CRLF leaves at on the next delimiter, so the next round reads that part's
        // start or sees the closing "--".
        at = next + 2;
    }
    return mail;
}

MailAccount SmtpFixture::plainAccount() const
{
    MailAccount a;
    a.server = QStringLiteral("127.0.0.1");
    a.port = port();
    a.security = MailAccount::Security::None;
    a.senderAddress = QStringLiteral("kasa@rovidud.test");
    return a;
}

SmtpFixture::SmtpFixture()
{
    // The factory makes every listening server a TlsCapableServer, and each accepted socket is
    // passed to onConnection.
    m_server = std::make_unique<LoopbackServerThread>(
        QStringLiteral("SmtpFixture"), [](QObject *parent) -> QTcpServer * { return new TlsCapableServer(parent); },
        [this](QTcpSocket *socket) { onConnection(socket); });
}

SmtpFixture::~SmtpFixture()
{
    // The server is stopped first, so no connection handler can still run while the rest of the
    // fixture is torn down and the certificate file is removed.
    m_server.reset();
    if (!m_caFile.isEmpty())
        QFile::remove(m_caFile);
}

bool SmtpFixture::setTls(Tls mode)
{
    // The certificate and key are made only once, on the first TLS mode, and reused when the mode
    // changes again; switching back to Tls::None keeps them.
    if (mode != Tls::None && m_certificate.isEmpty()) {
        if (!QSslSocket::supportsSsl() || !makeCertificate(&m_certificate, &m_key))
            return false;
        const QString path = QDir::temp().filePath(
            QStringLiteral("smtpfixture-%1.pem").arg(QUuid::createUuid().toString(QUuid::Id128)));
        QFile file(path);
        // The file gets a random name in the temporary folder so that fixtures running at the same
        // time do not overwrite each other's certificate.
        if (!file.open(QIODevice::WriteOnly) || file.write(m_certificate) != m_certificate.size())
            return false;
        m_caFile = path;
    }
    QMutexLocker lock(&m_mutex);
    m_tls = mode;
    return true;
}

void SmtpFixture::startTls(QTcpSocket *plain)
{
    auto *socket = qobject_cast<QSslSocket *>(plain);
    if (!socket)
        return;
    socket->setLocalCertificate(QSslCertificate(m_certificate, QSsl::Pem));
    socket->setPrivateKey(QSslKey(m_key, QSsl::Ec, QSsl::Pem));
    // The client is not asked for a certificate of its own; only the server proves who it is.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->startServerEncryption();
}

void SmtpFixture::setRefuse(Refuse step)
{
    QMutexLocker lock(&m_mutex);
    m_refuse = step;
}

void SmtpFixture::requireLogin(const QByteArray &user, const QByteArray &password)
{
    QMutexLocker lock(&m_mutex);
    m_user = user;
    m_password = password;
}

void SmtpFixture::setSilent(bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_silent = silent;
}

QList<SmtpFixture::Session> SmtpFixture::sessions() const
{
    QMutexLocker lock(&m_mutex);
    return m_sessions;
}

QList<SmtpFixture::Session> SmtpFixture::delivered() const
{
    QList<Session> out;
    // sessions() returns a copy taken under the lock, so filtering it needs no lock.
    for (const Session &s : sessions()) {
        if (s.delivered)
            out << s;
    }
    return out;
}

void SmtpFixture::onConnection(QTcpSocket *socket)
{
    socket->setParent(m_server->context());
    bool silent;
    Tls tls;
    int index;
    {
        QMutexLocker lock(&m_mutex);
        silent = m_silent;
        tls = m_tls;
        m_sessions.append(Session());
        // Sessions are only ever appended, so the index stored on the socket keeps pointing at
        // this connection's record.
        index = m_sessions.size() - 1;
    }
    socket->setProperty(IndexProperty, index);
    socket->setProperty(ModeProperty, int(Command));
    // The socket is deleted when it disconnects, and its dynamic-property state goes with it.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A silent connection never gets a readyRead handler, so whatever the client sends stays
    // unread and unanswered.
    if (silent)
        return; // reads nothing, says nothing
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
    if (tls == Tls::Implicit) {
        // the greeting is the first thing said inside TLS
        auto *ssl = qobject_cast<QSslSocket *>(socket);
        QObject::connect(ssl, &QSslSocket::encrypted, ssl,
                         [this, ssl] { reply(ssl, "220 localhost ESMTP test server"); });
        // With implicit TLS the handshake starts at once, and the greeting waits for the encrypted
        // signal connected above.
        startTls(socket);
        return;
    }
    reply(socket, "220 localhost ESMTP test server");
}

void SmtpFixture::reply(QTcpSocket *socket, const QByteArray &text)
{
    socket->write(text + "\r\n");
    socket->flush();
}

void SmtpFixture::onData(QTcpSocket *socket)
{
    // Input that ends in the middle of a line is kept in the socket's buffer property until the
    // rest of the line arrives.
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    const int index = socket->property(IndexProperty).toInt();
    int end;
    while ((end = buffer.indexOf("\r\n")) >= 0) {
        const QByteArray line = buffer.left(end);
        buffer.remove(0, end + 2);
        handleLine(socket, index, line);
        // After QUIT the socket disconnects; handling stops there, and any lines still buffered
        // are dropped.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
    socket->setProperty(BufferProperty, buffer);
}

void SmtpFixture::handleLine(QTcpSocket *socket, int index, const QByteArray &line)
{
    // The lock is held for the whole line because the settings and the Session record are shared
    // with the test thread.
    QMutexLocker lock(&m_mutex);
    Session &session = m_sessions[index];
    const int mode = socket->property(ModeProperty).toInt();
    auto setMode = [socket](Mode m) { socket->setProperty(ModeProperty, int(m)); };

    if (mode == Data) {
        if (line == ".") {
            setMode(Command);
            session.message = socket->property(DataProperty).toByteArray();
            socket->setProperty(DataProperty, QByteArray());
            if (m_refuse == Refuse::Message) {
                reply(socket, "550 5.7.1 Message content rejected");
            } else {
                session.delivered = true;
                reply(socket, "250 2.0.0 Ok: queued");
            }
            return;
        }
        // A leading dot is removed (dot-unstuffing), so ".." becomes "."; each line is stored with
        // CRLF added back.
        const QByteArray text = line.startsWith('.') ? line.mid(1) : line;
        socket->setProperty(DataProperty,
                            socket->property(DataProperty).toByteArray() + text + "\r\n");
        return;
    }
    auto checkLogin = [&](const QByteArray &user, const QByteArray &password) {
        session.authUser = user;
        session.authPassword = password;
        session.authenticated = user == m_user && password == m_password;
        setMode(Command);
        reply(socket,
              session.authenticated ? "235 2.7.0 Authentication successful"
                                    : "535 5.7.8 Authentication credentials invalid");
    };
    if (mode == AuthPlain) {
        // The PLAIN answer is authorization identity, user and password separated by NUL bytes, so
        // fields 1 and 2 are the user and the password; a missing field reads as empty.
        const QList<QByteArray> fields = QByteArray::fromBase64(line).split('\0');
        checkLogin(fields.value(1), fields.value(2));
        return;
    }
    if (mode == AuthLoginUser) {
        session.authUser = QByteArray::fromBase64(line);
        setMode(AuthLoginPassword);
        reply(socket, "334 UGFzc3dvcmQ6");
        return;
    }
    if (mode == AuthLoginPassword) {
        checkLogin(session.authUser, QByteArray::fromBase64(line));
        return;
    }

    const int space = line.indexOf(' ');
    const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
    const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1).trimmed();
    const bool loginRequired = !m_user.isEmpty();
    auto *ssl = qobject_cast<QSslSocket *>(socket);
    const bool encrypted = ssl && ssl->isEncrypted();
    if (verb == "EHLO") {
        session.hello = argument;
        // The "250-" lines continue the reply, and the final "250 " line ends it; STARTTLS is
        // offered only until the connection is encrypted.
        reply(socket, "250-localhost");
        if (m_tls == Tls::StartTls && !encrypted)
            reply(socket, "250-STARTTLS");
        if (loginRequired)
            reply(socket, "250-AUTH PLAIN LOGIN");
        reply(socket, "250 8BITMIME");
    } else if (verb == "HELO") {
        session.hello = argument;
        reply(socket, "250 localhost");
    } else if (verb == "AUTH") {
        const QList<QByteArray> words = argument.split(' ');
        session.authMechanism = words.value(0).toUpper();
        if (session.authMechanism == "PLAIN") {
            if (words.size() > 1) {
                const QList<QByteArray> fields = QByteArray::fromBase64(words.at(1)).split('\0');
                checkLogin(fields.value(1), fields.value(2));
            } else {
                setMode(AuthPlain);
                reply(socket, "334 ");
            }
        } else if (session.authMechanism == "LOGIN") {
            if (words.size() > 1) {
                session.authUser = QByteArray::fromBase64(words.at(1));
                setMode(AuthLoginPassword);
                reply(socket, "334 UGFzc3dvcmQ6");
            } else {
                setMode(AuthLoginUser);
                reply(socket, "334 VXNlcm5hbWU6");
            }
        } else {
            reply(socket, "504 5.5.4 Unrecognized authentication type");
        }
    } else if (verb == "STARTTLS" && m_tls == Tls::StartTls && !encrypted) {
        reply(socket, "220 2.0.0 Ready to start TLS");
        startTls(socket);
    } else if (verb == "MAIL") {
        // Whether the connection was encrypted is recorded when MAIL arrives, which is the point
        // at which tests expect TLS to be in place.
        session.encrypted = encrypted;
        // The login check comes before any configured refusal, so a client that has not logged in
        // gets 530 even when MAIL is set to be refused.
        if (loginRequired && !session.authenticated) {
            reply(socket, "530 5.7.0 Authentication required");
        } else if (m_refuse == Refuse::Mail) {
            reply(socket, "550 5.7.1 Sender address rejected");
        } else {
            session.mailFrom = bracketed(argument);
            reply(socket, "250 2.1.0 Ok");
        }
    } else if (verb == "RCPT") {
        // RCPT is accepted whether or not a MAIL command came before it.
        const QByteArray to = bracketed(argument);
        if (m_refuse == Refuse::Rcpt) {
            reply(socket, "550 5.1.1 <" + to + ">: Recipient address rejected");
        } else {
            session.rcptTo << to;
            reply(socket, "250 2.1.5 Ok");
        }
    } else if (verb == "DATA") {
        if (m_refuse == Refuse::Data) {
            reply(socket, "550 5.7.0 Data not accepted");
        } else {
            setMode(Data);
            reply(socket, "354 End data with <CR><LF>.<CR><LF>");
        }
    } else if (verb == "RSET") {
        // RSET clears only the envelope; the login and any message already received stay in the
        // session.
        session.mailFrom.clear();
        session.rcptTo.clear();
        reply(socket, "250 2.0.0 Ok");
    } else if (verb == "NOOP") {
        reply(socket, "250 2.0.0 Ok");
    } else if (verb == "QUIT") {
        session.quit = true;
        reply(socket, "221 2.0.0 Bye");
        socket->disconnectFromHost();
    } else {
        reply(socket, "502 5.5.2 Command not recognized");
    }
}
