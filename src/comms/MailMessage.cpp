/*
 * Turns a MailMessage into the bytes of a MIME mail for SMTP. build first checks the recipients,
 * the sender and every attachment file, and returns false with a Turkish reason before anything is
 * assembled; only then does it write the headers, encoding non-ASCII header text as UTF-8 Base64
 * words. Without attachments the mail is a single Base64 text part; with them it is
 * multipart/mixed, with the text first and one Base64 part per file. All lines end in CR LF, and
 * Base64 lines hold at most 76 characters.
 */
#include "MailMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QByteArray Crlf = "\r\n";

// True only for printable ASCII without "=?", which a reader could take for the start of an
// encoded word; an empty text counts as plain.
bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return !text.contains(QLatin1String("=?"));
}

// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Each full line adds CR LF: 100 encoded characters make 76 + 2 and 24 + 2, i.e. 104 bytes,
    // the reserved 100 + 2 + 2.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        out += encoded.mid(at, 76) + Crlf;
    return out;
}

// Text with CR LF line ends, as a text part must travel.
QByteArray canonicalText(const QString &text)
{
    QString t = text;
    // The order matters: CR LF first becomes LF so that it is not doubled, a lone CR becomes LF,
    // then every LF becomes CR LF; "a\r\nb\rc\n" gives "a\r\nb\r\nc\r\n".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = char(QRandomGenerator::global()->bounded(256));
    // Hex doubles the length: 12 random bytes give 24 characters.
    return raw.toHex();
}

// "Tue, 15 Dec 2026 20:45:58 +0300": English names whatever the desk's language.
QByteArray dateHeader(const QDateTime &date)
{
    // The offset is in minutes: at UTC-3:30 it is -210, giving hours 3, minutes 30 and "-0330".
    const int offset = date.offsetFromUtc() / 60;
    const int hours = qAbs(offset) / 60;
    const int minutes = qAbs(offset) % 60;
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1()
        + (offset < 0 ? " -" : " +") + QByteArray::number(hours).rightJustified(2, '0')
        + QByteArray::number(minutes).rightJustified(2, '0');
}

QByteArray quoted(const QByteArray &ascii)
{
    QByteArray q = ascii;
    // Backslashes are escaped before quotes; the other order would double the backslashes just
    // added for the quotes.
    q.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + q + '"';
}

// The file name parameters of an attachment: plain for ASCII names; otherwise an RFC 2231
// "filename*" for the readers that follow the standard and an RFC 2047 "name" for the older
// ones.
QByteArray partHeaders(const QString &name)
{
    const QByteArray type = MailMessage::contentType(name);
    if (isPlainAscii(name)) {
        // The name is plain ASCII here, so toLatin1 keeps it exactly and both parameters carry the
        // same quoted name.
        return "Content-Type: " + type + "; name=" + quoted(name.toLatin1()) + Crlf
            + "Content-Disposition: attachment; filename=" + quoted(name.toLatin1()) + Crlf;
    }
    // Both parameters go on continuation lines; filename* carries the name as percent-encoded
    // UTF-8.
    return "Content-Type: " + type + ";" + Crlf + " name=\"" + MailMessage::encodeHeaderText(name)
        + "\"" + Crlf + "Content-Disposition: attachment;" + Crlf + " filename*=UTF-8''"
        + name.toUtf8().toPercentEncoding() + Crlf;
}

QByteArray addressHeader(const QString &name, const QString &address)
{
    const QString shown = name.simplified();
    // Without a display name the header is the bare address.
    if (shown.isEmpty())
        return address.toLatin1();
    if (isPlainAscii(shown)) {
        static const QRegularExpression special(QStringLiteral("[()<>\\[\\]:;@\\\\,.\"]"));
        const QByteArray n = shown.toLatin1();
        // A name with a special character is quoted: Smith, John gives "Smith, John" <address>.
        return (shown.contains(special) ? quoted(n) : n) + " <" + address.toLatin1() + ">";
    }
    return MailMessage::encodeHeaderText(shown) + " <" + address.toLatin1() + ">";
}

} // namespace

QStringList MailMessage::recipients() const
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    for (QString entry : to.split(separators)) {
        const int open = entry.lastIndexOf(QLatin1Char('<'));
        const int close = entry.lastIndexOf(QLatin1Char('>'));
        // The last "<" and ">" are used; an entry without both is kept whole.
        if (open >= 0 && close > open)
            entry = entry.mid(open + 1, close - open - 1);
        entry = entry.trimmed();
        if (!entry.isEmpty())
            out << entry;
    }
    return out;
}

bool MailMessage::isUsableAddress(const QString &address)
{
    const int at = address.indexOf(QLatin1Char('@'));
    // Exactly one "@", neither first nor last: "@x", "a@" and "a@b@c" all fail, and so does an
    // empty address.
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        // letters beyond ASCII would need the server's SMTPUTF8, which is not asked for
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f
            || QStringLiteral("<>()[]\",;:\\").contains(c))
            return false;
    }
    return true;
}

QByteArray MailMessage::encodeHeaderText(const QString &text)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    // 75 characters a word: "=?UTF-8?B?" and "?=" leave 63 for Base64, that is 45 bytes.
    constexpr qsizetype MaxBytes = 45;
    QList<QByteArray> words;
    QByteArray chunk;
    // Line breaks become a space, so the text cannot break the header apart.
    const QString flat = QString(text).replace(QRegularExpression(QStringLiteral("[\\r\\n]+")),
                                               QStringLiteral(" "));
    // Words are cut by UTF-8 bytes, never inside a character, with a surrogate pair kept together:
    // at 2 bytes each, 22 "ş" fill 44 bytes and the 23rd starts a new word.
    for (qsizetype i = 0; i < flat.size(); ++i) {
        qsizetype length = 1;
        if (flat.at(i).isHighSurrogate() && i + 1 < flat.size() && flat.at(i + 1).isLowSurrogate())
            length = 2;
        const QByteArray character = flat.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + character.size() > MaxBytes) {
            words << chunk;
            chunk.clear();
        }
        chunk += character;
    }
    if (!chunk.isEmpty())
        words << chunk;
    QByteArray out;
    for (const QByteArray &word : words) {
        if (!out.isEmpty())
            out += Crlf + ' ';
        out += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return out;
}

QByteArray MailMessage::contentType(const QString &fileName)
{
    static const QHash<QString, QByteArray> types = {
        {QStringLiteral("pdf"), "application/pdf"},
        {QStringLiteral("htm"), "text/html; charset=UTF-8"},
        {QStringLiteral("html"), "text/html; charset=UTF-8"},
        {QStringLiteral("txt"), "text/plain; charset=UTF-8"},
        {QStringLiteral("csv"), "text/csv"},
        {QStringLiteral("xml"), "application/xml"},
        {QStringLiteral("xlsx"),
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {QStringLiteral("xls"), "application/vnd.ms-excel"},
        {QStringLiteral("rtf"), "application/rtf"},
        {QStringLiteral("zip"), "application/zip"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("bmp"), "image/bmp"},
    };
    // The suffix after the last dot, lower-cased, picks the type, so "SCAN.PDF" is a PDF; an
    // unknown or missing suffix gives application/octet-stream.
    return types.value(QFileInfo(fileName).suffix().toLower(), "application/octet-stream");
}

bool MailMessage::build(QByteArray *out, QString *reason, const QDateTime &date) const
{
    // reason may be null; failures then only return false, and *out is never touched on failure.
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QStringList to = recipients();
    if (to.isEmpty())
        return fail(QStringLiteral("Alıcı mail adresi girilmemiş."));
    for (const QString &address : to) {
        if (!isUsableAddress(address))
            return fail(QStringLiteral("Alıcı mail adresi geçersiz: ") + address);
    }
    if (!isUsableAddress(fromAddress))
        return fail(fromAddress.isEmpty()
                        ? QStringLiteral("Gönderen mail adresi tanımlanmamış.")
                        : QStringLiteral("Gönderen mail adresi geçersiz: ") + fromAddress);

    // Attachments first: an unreadable file stops before anything is built.
    QList<QPair<QString, QByteArray>> files;
    for (const QString &path : attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Ek dosya okunamadı: ") + path);
        // The whole file is read into memory before anything is assembled.
        files.append({QFileInfo(path).fileName(), file.readAll()});
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("Ek dosya okunamadı: ") + path);
    }

    // The part after the one "@" that isUsableAddress allowed names the Message-ID's domain.
    const QByteArray domain = fromAddress.mid(fromAddress.indexOf(QLatin1Char('@')) + 1).toLatin1();
    QByteArray m;
    m += "From: " + addressHeader(fromName, fromAddress) + Crlf;
    // The To header carries the bare addresses only; display names from the recipient field are
    // dropped.
    m += "To: " + to.join(QStringLiteral(", ")).toLatin1() + Crlf;
    m += "Subject: " + encodeHeaderText(subject) + Crlf;
    m += "Date: " + dateHeader(date) + Crlf;
    m += "Message-ID: <" + randomHex(12) + '@' + domain + '>' + Crlf;
    m += "MIME-Version: 1.0" + Crlf;
    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8" + Crlf
        + "Content-Transfer-Encoding: base64" + Crlf;
    if (files.isEmpty()) {
        // With no attachments the text part's headers belong to the message header itself.
        m += textHeaders + Crlf + base64Lines(canonicalText(body));
    } else {
        // Base64 lines never hold "=_", so the boundary cannot occur inside a part.
        const QByteArray boundary = "=_Rovidud_" + randomHex(12);
        m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + Crlf + Crlf;
        m += "This is a multi-part message in MIME format." + Crlf;
        // The line before the first boundary is a preamble that MIME readers skip.
        m += "--" + boundary + Crlf + textHeaders + Crlf + base64Lines(canonicalText(body));
        for (const auto &file : files) {
            m += "--" + boundary + Crlf + partHeaders(file.first)
                + "Content-Transfer-Encoding: base64" + Crlf + Crlf + base64Lines(file.second);
        }
        // The closing delimiter, with a trailing "--", ends the multipart body.
        m += "--" + boundary + "--" + Crlf;
    }
    *out = m;
    return true;
}
