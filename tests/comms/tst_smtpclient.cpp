/*
 * Drives SmtpClient against SmtpFixture, a loopback SMTP server that records every session, and
 * checks both what reaches the server and what the returned Result says. Each test builds an
 * account with plainAccount and a message with simpleMail, changes one thing (recipients,
 * attachments, login, a refused step, silence, TLS mode or bad input), calls send once, and then
 * reads the fixture's delivered() or sessions(). Result carries ok, a reason text, the numeric
 * reply code and a timedOut flag. Reasons are compared either in full or by prefix, since their
 * tail can hold the server's line or a socket error. The timing tests use QElapsedTimer to bound
 * how long a refused or silent server can hold up a send.
 */
#include "LocalHttpServer.h"
#include "SmtpFixture.h"

#include "comms/MailMessage.h"
#include "comms/SmtpClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

// Registers the three enum types with Qt's meta-type system, so QTest data columns can hold them
// in the _data functions.
Q_DECLARE_METATYPE(SmtpFixture::Refuse)
Q_DECLARE_METATYPE(SmtpFixture::Tls)
Q_DECLARE_METATYPE(MailAccount::Security)

// Sending through the loopback SMTP server: what arrives, what a refusal says, how long an
// unreachable or silent server is waited for.
namespace {

MailAccount plainAccount(quint16 port)
{
    MailAccount a;
    a.server = QStringLiteral("127.0.0.1");
    a.port = port;
    a.security = MailAccount::Security::None;
    a.senderAddress = QStringLiteral("kasa@rovidud.test");
    a.senderName = QStringLiteral("Ön Büro");
    return a;
}

// Builds the message that most tests share. Subject and body carry non-ASCII letters, and the body
// uses bare "\n" line ends, which the tests expect to arrive as "\r\n".
MailMessage simpleMail()
{
    MailMessage m;
    m.to = QStringLiteral("uye@rovidud.test");
    m.subject = QStringLiteral("Morvani SPACheck.Fr3 Çıktısı");
    m.body = QStringLiteral("Merhaba,\nçıktı ektedir.\n");
    return m;
}

// A real PDF of a page with Turkish text.
QByteArray writePdf(const QString &path)
{
    {
        // The writer and the painter live in an inner scope, so they are destroyed and the PDF is
        // finished on disk before the file is opened for reading.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Şubat ayı gelir ve tahsilat: ığüşöç"));
    }
    QFile file(path);
    // A file that cannot be opened yields an empty array, and the caller's "%PDF" check then
    // fails.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// A QtTest object: each private slot is one test, and a slot ending in _data supplies the rows for
// the slot of the same name.
class tst_SmtpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void envelopeAndSubjectArrive();
    void pdfAttachmentArrivesIntact();
    void loginIsSent();
    void wrongLoginFails();
    void refusalFails_data();
    void refusalFails();
    void unreachableServerFailsAtOnce();
    void silentServerFailsWithinTheReadTimeOut();
    void startTlsIsRequiredWhenAsked();
    void tlsCarriesLoginAndMail_data();
    void tlsCarriesLoginAndMail();
    void untrustedCertificateIsRefused();
    void unusableInputSendsNothing_data();
    void unusableInputSendsNothing();
};

void tst_SmtpClient::envelopeAndSubjectArrive()
{
    SmtpFixture server;
    QVERIFY(server.isListening());
    MailMessage mail = simpleMail();
    // Two recipients separated by ";", the first with a display name. The envelope must get the
    // bare addresses in this order, and the To header must get them as a comma-separated list.
    mail.to = QStringLiteral("Ayşe Işık <ayse@rovidud.test>; mehmet@rovidud.test");
    const SmtpClient::Result r = SmtpClient(plainAccount(server.port())).send(mail);
    QVERIFY2(r.ok, qPrintable(r.reason));
    // A successful send leaves the reason empty, not just ok set.
    QVERIFY(r.reason.isEmpty());

    const QList<SmtpFixture::Session> sent = server.delivered();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().mailFrom, QByteArray("kasa@rovidud.test"));
    QCOMPARE(sent.first().rcptTo, (QList<QByteArray> {"ayse@rovidud.test", "mehmet@rovidud.test"}));
    const SmtpFixture::Mail received = SmtpFixture::parse(sent.first().message);
    QCOMPARE(received.header("Subject"), QStringLiteral("Morvani SPACheck.Fr3 Çıktısı"));
    QCOMPARE(received.header("From"), QStringLiteral("Ön Büro <kasa@rovidud.test>"));
    // The display name "Ayşe Işık" is dropped from the To header; only the addresses remain.
    QCOMPARE(received.header("To"), QStringLiteral("ayse@rovidud.test, mehmet@rovidud.test"));
    QCOMPARE(received.parts.size(), 1);
    QCOMPARE(received.parts.first().contentType(), QByteArray("text/plain"));
    // The "\n" line ends of simpleMail come back as "\r\n", the SMTP line end.
    QCOMPARE(QString::fromUtf8(received.parts.first().body),
             QStringLiteral("Merhaba,\r\nçıktı ektedir.\r\n"));
}

void tst_SmtpClient::pdfAttachmentArrivesIntact()
{
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("Gelir Analizi Şubat.pdf"));
    const QByteArray pdf = writePdf(pdfPath);
    QVERIFY(pdf.startsWith("%PDF"));
    const QString csvPath = dir.filePath(QStringLiteral("liste.csv"));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // The bytes after ".1;" are not valid UTF-8, so any recoding on the way would change them and
    // fail the byte comparison at the end.
    const QByteArray csvBytes(
        "KODU;ADI\r\n.1;\xdd\xfe\xf0\r\n"); // Windows-1254 bytes, kept as they are
    csv.write(csvBytes);
    csv.close();

    SmtpFixture server;
    MailMessage mail = simpleMail();
    mail.attachments = QStringList {pdfPath, csvPath};
    const SmtpClient::Result r = SmtpClient(plainAccount(server.port())).send(mail);
    QVERIFY2(r.ok, qPrintable(r.reason));

    QCOMPARE(server.delivered().size(), 1);
    const SmtpFixture::Mail received = SmtpFixture::parse(server.delivered().first().message);
    // The body part comes first, then one part per attachment, in the order of mail.attachments.
    QCOMPARE(received.parts.size(), 3);
    QCOMPARE(QString::fromUtf8(received.parts.at(0).body),
             QStringLiteral("Merhaba,\r\nçıktı ektedir.\r\n"));
    const SmtpFixture::Part &pdfPart = received.parts.at(1);
    QCOMPARE(pdfPart.contentType(), QByteArray("application/pdf"));
    // The file name, with a blank and a non-ASCII letter, must come back unchanged.
    QCOMPARE(pdfPart.fileName, QStringLiteral("Gelir Analizi Şubat.pdf"));
    QCOMPARE(pdfPart.body.size(), pdf.size());
    // After the size check, the whole PDF is compared byte for byte.
    QVERIFY(pdfPart.body == pdf);
    const SmtpFixture::Part &csvPart = received.parts.at(2);
    QCOMPARE(csvPart.contentType(), QByteArray("text/csv"));
    QCOMPARE(csvPart.fileName, QStringLiteral("liste.csv"));
    QCOMPARE(csvPart.body, csvBytes);
}

void tst_SmtpClient::loginIsSent()
{
    SmtpFixture server;
    // The fixture now demands authentication with these credentials. The password holds a blank
    // and a non-ASCII letter.
    server.requireLogin("kasa", "gizli şifre");
    MailAccount account = plainAccount(server.port());
    account.user = QStringLiteral("kasa");
    account.password = QStringLiteral("gizli şifre");
    const SmtpClient::Result r = SmtpClient(account).send(simpleMail());
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(server.delivered().size(), 1);
    QVERIFY(server.delivered().first().authenticated);
    // The fixture records the password as it received it, which must be the UTF-8 bytes of the
    // account's password.
    QCOMPARE(server.delivered().first().authPassword, QString("gizli şifre").toUtf8());
}

void tst_SmtpClient::wrongLoginFails()
{
    SmtpFixture server;
    server.requireLogin("kasa", "dogru");
    MailAccount account = plainAccount(server.port());
    account.user = QStringLiteral("kasa");
    account.password = QStringLiteral("yanlis");
    const SmtpClient::Result r = SmtpClient(account).send(simpleMail());
    QVERIFY(!r.ok);
    QVERIFY2(r.reason.startsWith(
                 QStringLiteral("Mail sunucusu kullanıcı adını veya şifreyi kabul etmedi")),
             qPrintable(r.reason));
    // The refused password itself must not appear in the reason shown to the user.
    QVERIFY2(!r.reason.contains(QStringLiteral("yanlis")), qPrintable(r.reason));
    // A failed login must deliver nothing.
    QVERIFY(server.delivered().isEmpty());
}

void tst_SmtpClient::refusalFails_data()
{
    // Each row names the SMTP step that the fixture refuses, the fixed prefix SmtpClient puts in
    // front of the reason, and the reply line the fixture sends. The "data command" and "message"
    // rows share one prefix, so refusing DATA and refusing the message text after it are reported
    // alike.
    QTest::addColumn<SmtpFixture::Refuse>("step");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("serverLine");
    QTest::newRow("sender") << SmtpFixture::Refuse::Mail
                            << QStringLiteral("Mail sunucusu gönderen adresini kabul etmedi: ")
                            << QStringLiteral("550 5.7.1 Sender address rejected");
    QTest::newRow("recipient") << SmtpFixture::Refuse::Rcpt
                               << QStringLiteral("Mail sunucusu alıcı adresini kabul etmedi: ")
                               << QStringLiteral(
                                      "550 5.1.1 <uye@rovidud.test>: Recipient address rejected");
    QTest::newRow("data command") << SmtpFixture::Refuse::Data
                                  << QStringLiteral("Mail sunucusu mesajı kabul etmedi: ")
                                  << QStringLiteral("550 5.7.0 Data not accepted");
    QTest::newRow("message") << SmtpFixture::Refuse::Message
                             << QStringLiteral("Mail sunucusu mesajı kabul etmedi: ")
                             << QStringLiteral("550 5.7.1 Message content rejected");
}

void tst_SmtpClient::refusalFails()
{
    QFETCH(SmtpFixture::Refuse, step);
    QFETCH(QString, reason);
    QFETCH(QString, serverLine);
    SmtpFixture server;
    server.setRefuse(step);
    const SmtpClient::Result r = SmtpClient(plainAccount(server.port())).send(simpleMail());
    QVERIFY(!r.ok);
    // The reason is the prefix followed by the server's line verbatim. For the "sender" row this
    // is the prefix followed by "550 5.7.1 Sender address rejected".
    QCOMPARE(r.reason, reason + serverLine);
    // replyCode carries the numeric code of the refusing reply, which is 550 in every row.
    QCOMPARE(r.replyCode, 550);
    QVERIFY(server.delivered().isEmpty());
}

void tst_SmtpClient::unreachableServerFailsAtOnce()
{
    // Asks LocalHttpServer for a port with no listener, so the connect is refused. The test needs
    // a nonzero port.
    const quint16 port = LocalHttpServer::unusedPort();
    QVERIFY(port != 0);
    QElapsedTimer clock;
    clock.start();
    const SmtpClient::Result r = SmtpClient(plainAccount(port)).send(simpleMail());
    QVERIFY(!r.ok);
    // A refused connection is a plain failure, not a time-out.
    QVERIFY(!r.timedOut);
    QVERIFY2(r.reason.startsWith(
                 QStringLiteral("Mail sunucusuna bağlanılamadı (127.0.0.1:%1): ").arg(port)),
             qPrintable(r.reason));
    // a refused connection is not waited for
    QVERIFY2(clock.elapsed() < SmtpClient::DefaultConnectTimeoutMs,
             qPrintable(QString::number(clock.elapsed())));
}

void tst_SmtpClient::silentServerFailsWithinTheReadTimeOut()
{
    SmtpFixture server;
    // The fixture accepts the connection but stays silent, so only a time-out can end the send.
    server.setSilent(true);
    SmtpClient client(plainAccount(server.port()));
    // Sets a one-second read time-out. The check below allows up to 15 s, far less than the
    // whole-send limit named in the comment there, so only the read time-out can end the wait that
    // quickly.
    client.setReadTimeout(1000);
    QElapsedTimer clock;
    clock.start();
    const SmtpClient::Result r = client.send(simpleMail());
    QVERIFY(!r.ok);
    QVERIFY(r.timedOut);
    QCOMPARE(
        r.reason,
        QStringLiteral("Mail sunucusu zamanında cevap vermedi (127.0.0.1:%1).").arg(server.port()));
    // the read time-out ends the wait, not the five minutes of the whole send
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
    // A silent server receives no mail.
    QVERIFY(server.delivered().isEmpty());
}

void tst_SmtpClient::startTlsIsRequiredWhenAsked()
{
    // the server does not offer STARTTLS: the login and the mail never go out in the clear
    SmtpFixture server;
    MailAccount account = plainAccount(server.port());
    // StartTls is required, but this fixture was given no setTls call. The client must stop rather
    // than fall back to a plain connection.
    account.security = MailAccount::Security::StartTls;
    account.user = QStringLiteral("kasa");
    account.password = QStringLiteral("gizli");
    const SmtpClient::Result r = SmtpClient(account).send(simpleMail());
    QVERIFY(!r.ok);
    QCOMPARE(
        r.reason,
        QStringLiteral("Mail sunucusu şifreli bağlantıyı (STARTTLS) kabul etmedi (127.0.0.1:%1).")
            .arg(server.port()));
    // sessions() also lists sessions that delivered nothing. Here there is exactly one, with no
    // password sent and no MAIL FROM seen.
    const QList<SmtpFixture::Session> sessions = server.sessions();
    QCOMPARE(sessions.size(), 1);
    QVERIFY(sessions.first().authPassword.isEmpty());
    QVERIFY(sessions.first().mailFrom.isEmpty());
}

void tst_SmtpClient::tlsCarriesLoginAndMail_data()
{
    // Each row pairs the fixture's TLS mode with the matching account security.
    QTest::addColumn<SmtpFixture::Tls>("server");
    QTest::addColumn<MailAccount::Security>("security");
    QTest::newRow("STARTTLS") << SmtpFixture::Tls::StartTls << MailAccount::Security::StartTls;
    QTest::newRow("TLS from the start") << SmtpFixture::Tls::Implicit << MailAccount::Security::Tls;
}

void tst_SmtpClient::tlsCarriesLoginAndMail()
{
    QFETCH(SmtpFixture::Tls, server);
    QFETCH(MailAccount::Security, security);
    SmtpFixture fixture;
    // setTls reports false when Qt has no TLS backend, and the row is then skipped instead of
    // failing.
    if (!fixture.setTls(server))
        QSKIP("no TLS backend for Qt here");
    fixture.requireLogin("kasa", "gizli");
    MailAccount account = plainAccount(fixture.port());
    account.security = security;
    account.user = QStringLiteral("kasa");
    account.password = QStringLiteral("gizli");
    // Points the client at the fixture's CA file, so the fixture's certificate is accepted.
    // untrustedCertificateIsRefused leaves this unset.
    account.caFile = fixture.caFile();
    const SmtpClient::Result r = SmtpClient(account).send(simpleMail());
    QVERIFY2(r.ok, qPrintable(r.reason));
    const QList<SmtpFixture::Session> sent = fixture.delivered();
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().authenticated);
    // The fixture records that the session was encrypted when the mail arrived.
    QVERIFY(sent.first().encrypted);
    QCOMPARE(SmtpFixture::parse(sent.first().message).header("Subject"), simpleMail().subject);
}

void tst_SmtpClient::untrustedCertificateIsRefused()
{
    // the server's certificate is signed by nobody the system trusts
    SmtpFixture fixture;
    if (!fixture.setTls(SmtpFixture::Tls::StartTls))
        QSKIP("no TLS backend for Qt here");
    fixture.requireLogin("kasa", "gizli");
    MailAccount account = plainAccount(fixture.port());
    account.security = MailAccount::Security::StartTls;
    account.user = QStringLiteral("kasa");
    account.password = QStringLiteral("gizli");
    // No caFile is set here, so the certificate check must fail during the handshake.
    const SmtpClient::Result r = SmtpClient(account).send(simpleMail());
    QVERIFY(!r.ok);
    QVERIFY2(r.reason.startsWith(
                 QStringLiteral("Mail sunucusuyla güvenli bağlantı kurulamadı (127.0.0.1:%1): ")
                     .arg(fixture.port())),
             qPrintable(r.reason));
    QVERIFY(fixture.delivered().isEmpty());
    // value(0) yields an empty Session when none was recorded. The check therefore holds both when
    // no session was logged and when the only one carried no password.
    QVERIFY(fixture.sessions().value(0).authPassword.isEmpty());
}

void tst_SmtpClient::unusableInputSendsNothing_data()
{
    // Each row spoils one input: server, sender, recipients or attachment. It also gives the exact
    // reason expected, which is the fixed text plus, where shown, the offending value.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no server") << QString() << "kasa@rovidud.test"
                               << "uye@rovidud.test" << QString()
                               << QStringLiteral("Mail sunucusu tanımlanmamış.");
    // A server name containing a path or query part is refused by its name alone.
    QTest::newRow("server with a path")
        << "127.0.0.1/x?y"
        << "kasa@rovidud.test"
        << "uye@rovidud.test" << QString()
        << QStringLiteral("Mail sunucusunun adı geçersiz: 127.0.0.1/x?y");
    // A server name containing a user part before "@" is refused the same way.
    QTest::newRow("server with a user part")
        << "kasa@127.0.0.1"
        << "kasa@rovidud.test"
        << "uye@rovidud.test" << QString()
        << QStringLiteral("Mail sunucusunun adı geçersiz: kasa@127.0.0.1");
    // " ; " splits into blank entries only, so no recipient is left.
    QTest::newRow("no recipient") << "127.0.0.1"
                                  << "kasa@rovidud.test"
                                  << " ; " << QString()
                                  << QStringLiteral("Alıcı mail adresi girilmemiş.");
    // A recipient with a CR LF is refused, so no extra header line such as Bcc can be written into
    // the message.
    QTest::newRow("recipient with a line break")
        << "127.0.0.1"
        << "kasa@rovidud.test"
        << "uye@rovidud.test\r\nBcc: x@y.z" << QString()
        << QStringLiteral("Alıcı mail adresi geçersiz: uye@rovidud.test\r\nBcc: x@y.z");
    QTest::newRow("no sender") << "127.0.0.1" << QString() << "uye@rovidud.test" << QString()
                               << QStringLiteral("Gönderen mail adresi tanımlanmamış.");
    // An attachment path that cannot be read fails the send before anything goes out.
    QTest::newRow("missing attachment")
        << "127.0.0.1"
        << "kasa@rovidud.test"
        << "uye@rovidud.test"
        << "/yok/rapor.pdf" << QStringLiteral("Ek dosya okunamadı: /yok/rapor.pdf");
}

void tst_SmtpClient::unusableInputSendsNothing()
{
    QFETCH(QString, server);
    QFETCH(QString, sender);
    QFETCH(QString, to);
    QFETCH(QString, attachment);
    QFETCH(QString, reason);
    SmtpFixture fixture;
    // Uses the fixture's real port, so a send that got past the checks would show up in
    // sessions().
    MailAccount account = plainAccount(fixture.port());
    account.server = server;
    account.senderAddress = sender;
    MailMessage mail = simpleMail();
    mail.to = to;
    // An empty attachment column means no attachment at all.
    if (!attachment.isEmpty())
        mail.attachments << attachment;
    const SmtpClient::Result r = SmtpClient(account).send(mail);
    QVERIFY(!r.ok);
    QCOMPARE(r.reason, reason);
    // No session at all shows that every check runs before the client connects.
    QVERIFY(fixture.sessions().isEmpty());
}

QTEST_MAIN(tst_SmtpClient)
#include "tst_smtpclient.moc"
