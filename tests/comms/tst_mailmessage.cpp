/*
 * Checks how MailMessage puts a message on the wire, with table-driven cases. It covers RFC 2047
 * encoding of header text, splitting the to field into addresses, picking a content type from a
 * file name, keeping line breaks out of headers, and judging addresses. SmtpFixture supplies the
 * decoder and parser that read the built bytes back.
 */
#include "SmtpFixture.h"

#include "comms/MailMessage.h"

#include <QTest>

// The message as it goes on the wire: header words, recipients, content types.
class tst_MailMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerText_data();
    void headerText();
    void recipients_data();
    void recipients();
    void contentType_data();
    void contentType();
    void headersCarryNoLineBreaks();
    void usableAddress_data();
    void usableAddress();
};

void tst_MailMessage::headerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stays");
    // Only plain ASCII, empty text included, stays as it is. Text that already looks like an
    // encoded word is encoded too, so a reader cannot take it for one.
    QTest::newRow("ascii") << QStringLiteral("Morvani UYEKART.FR3 Ciktisi") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("turkish") << QStringLiteral("Morvani UYEKART.FR3 Çıktısı") << false;
    QTest::newRow("all turkish letters") << QStringLiteral("çÇşŞıİğĞüÜöÖ") << false;
    QTest::newRow("long turkish") << QStringLiteral("Şubat ayının üye giriş çıkış raporu ve ığdır "
                                                    "şubesinin gelir tahsilat özeti, öğleden sonra")
                                  << false;
    // Characters above U+FFFF take two UTF-16 units and four UTF-8 bytes, and each must still sit
    // whole in one word.
    QTest::newRow("outside the basic plane")
        << QStringLiteral("Rapor 😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀 hazır") << false;
    QTest::newRow("looks like a word") << QStringLiteral("=?UTF-8?B?eA==?=") << false;
}

void tst_MailMessage::headerText()
{
    QFETCH(QString, text);
    QFETCH(bool, stays);
    const QByteArray encoded = MailMessage::encodeHeaderText(text);
    if (stays) {
        QCOMPARE(encoded, text.toLatin1());
        return;
    }
    // Long text comes out as several words on folded lines; each word is checked on its own after
    // trimming the fold.
    for (const QByteArray &line : encoded.split('\n')) {
        const QByteArray word = line.trimmed();
        // 75 characters is the longest an encoded word may be under RFC 2047.
        QVERIFY2(word.size() <= 75, word.constData());
        QVERIFY(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // every word holds whole characters
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes);
        QVERIFY(!QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
    }
    // An empty line would end the header block, so none may appear.
    QVERIFY(!encoded.contains("\r\n\r\n"));
    // Removing the CRLFs unfolds the header, and the joined words must decode back to the original
    // text.
    QCOMPARE(SmtpFixture::decodeWords(QByteArray(encoded).replace("\r\n", "")), text);
}

void tst_MailMessage::recipients_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one") << QStringLiteral("a@b.com") << QStringList {"a@b.com"};
    QTest::newRow("semicolons, trailing one")
        << QStringLiteral("a@b.com; c@d.com;") << QStringList {"a@b.com", "c@d.com"};
    QTest::newRow("commas") << QStringLiteral("a@b.com,c@d.com")
                            << QStringList {"a@b.com", "c@d.com"};
    QTest::newRow("named") << QStringLiteral("Ayşe Işık <ayse@b.com>; c@d.com")
                           << QStringList {"ayse@b.com", "c@d.com"};
    // Separators with only blanks between them yield no recipient.
    QTest::newRow("blank") << QStringLiteral("  ;  ") << QStringList {};
}

void tst_MailMessage::recipients()
{
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    MailMessage m;
    m.to = to;
    QCOMPARE(m.recipients(), expected);
}

void tst_MailMessage::contentType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("pdf") << "Rapor.pdf" << QByteArray("application/pdf");
    QTest::newRow("upper case") << "RAPOR.PDF" << QByteArray("application/pdf");
    QTest::newRow("html") << "Rapor.html" << QByteArray("text/html; charset=UTF-8");
    QTest::newRow("spreadsheet")
        << "Liste.xlsx"
        << QByteArray("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    QTest::newRow("picture") << "LOGO.JPG" << QByteArray("image/jpeg");
    // An extension missing from the table and a name with no extension both fall back to
    // application/octet-stream.
    QTest::newRow("unknown") << "SPACheck.Fr3" << QByteArray("application/octet-stream");
    QTest::newRow("no extension") << "README" << QByteArray("application/octet-stream");
}

void tst_MailMessage::contentType()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, type);
    QCOMPARE(MailMessage::contentType(name), type);
}

void tst_MailMessage::headersCarryNoLineBreaks()
{
    // a subject or sender name with line breaks cannot add headers of its own
    MailMessage m;
    m.to = QStringLiteral("a@b.com");
    m.fromAddress = QStringLiteral("k@b.com");
    // Each field carries a CRLF followed by a header. After build the CRLF has become one space
    // and no Bcc header exists.
    m.fromName = QStringLiteral("Kasa\r\nBcc: x@y.z");
    m.subject = QStringLiteral("Rapor\r\nBcc: x@y.z");
    QByteArray out;
    QString reason;
    QVERIFY2(m.build(&out, &reason), qPrintable(reason));
    const SmtpFixture::Mail mail = SmtpFixture::parse(out);
    QVERIFY(!mail.headers.contains("bcc"));
    QCOMPARE(mail.header("Subject"), QStringLiteral("Rapor Bcc: x@y.z"));
    // The display name is quoted, so the text after the former line break stays inside the From
    // value.
    QCOMPARE(mail.header("From"), QStringLiteral("\"Kasa Bcc: x@y.z\" <k@b.com>"));
}

void tst_MailMessage::usableAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("usable");
    // Only ASCII addresses with a single @ and text on both sides pass; blanks, angle brackets and
    // line breaks are all refused.
    QTest::newRow("plain") << "uye.kayit+spa@rovidud.com.tr" << true;
    QTest::newRow("no at") << "uye.rovidud.com" << false;
    QTest::newRow("two ats") << "a@b@c.com" << false;
    QTest::newRow("nothing before") << "@rovidud.com" << false;
    QTest::newRow("nothing after") << "uye@" << false;
    QTest::newRow("blank") << "uye @rovidud.com" << false;
    QTest::newRow("bracket") << "uye@rovidud.com>" << false;
    QTest::newRow("line break") << "uye@rovidud.com\nBcc: x@y.z" << false;
    QTest::newRow("turkish letter") << "şube@rovidud.com" << false;
}

void tst_MailMessage::usableAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, usable);
    QCOMPARE(MailMessage::isUsableAddress(address), usable);
}

QTEST_MAIN(tst_MailMessage)
#include "tst_mailmessage.moc"
