/*
 * Builds a GET request URL for an online translation service, sends it through HttpClient and
 * takes the "translatedText" string out of the reply by scanning the text rather than parsing it
 * fully. Query text first passes a fixed character table; every other character is
 * percent-encoded. translate returns the original text whenever its input is empty or the request
 * or parse fails.
 */
#include "OnlineTranslator.h"

#include "core/HttpClient.h"

#include <QUrl>

#include <cctype>

namespace OnlineTranslator {

namespace {

// The fixed replacements of the query text; nullptr for characters without one. None of the
// replacements produces a character another one would replace, so one pass over the text gives
// the same result as replacing them one after the other.
const char *fixedReplacement(QChar c)
{
    // Upper- and lower-case forms share a case label, so both give the same replacement.
    switch (c.unicode()) {
    case 0x0131: // ı
        return "%C4%B1";
    case 0x0130: // İ
        return "i";
    case ' ':
        return "%20";
    case 0x015F: // ş
    case 0x015E: // Ş
        return "%C5%9F";
    case 0x00E7: // ç
    case 0x00C7: // Ç
        return "%C3%A7";
    case 0x00FC: // ü
    case 0x00DC: // Ü
        return "%C3%9C";
    case 0x00F6: // ö
    case 0x00D6: // Ö
        return "%C3%B6";
    case 0x011F: // ğ
    case 0x011E: // Ğ
        return "%C4%9F";
    case '&':
        return "%26";
    default:
        return nullptr;
    }
}

// Letters, digits and - . _ ~ stay; everything else becomes %XX of its UTF-8 bytes.
QString percentEncoded(const QString &text)
{
    // No characters are excluded, so '|', '/' and every non-ASCII character are encoded too.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString decodeJsonEscapes(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out.append(c);
            continue;
        }
        const QChar e = s.at(i + 1);
        switch (e.unicode()) {
        case '"':
            out.append(QLatin1Char('"'));
            break;
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        case '/':
            out.append(QLatin1Char('/'));
            break;
        case 'b':
            out.append(QChar(0x08));
            break;
        case 'f':
            out.append(QChar(0x0C));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'u': {
            const QString hex = s.mid(i + 2, 4);
            bool ok = hex.size() == 4;
            for (const QChar h : hex)
                ok = ok && h.unicode() < 0x80 && std::isxdigit(h.unicode());
            if (ok) {
                out.append(QChar(ushort(hex.toUInt(nullptr, 16))));
                i += 4;
            } else {
                out.append(c);
                out.append(e);
            }
            break;
        }
        default:
            out.append(c);
            out.append(e);
            break;
        }
        ++i;
    }
    return out;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

qsizetype skipBlanks(const QString &s, qsizetype i)
{
    while (i < s.size() && isBlank(s.at(i)))
        ++i;
    return i;
}

// True when s[quote] is a quote followed by "}" and "," (blanks between are allowed).
bool closesValue(const QString &s, qsizetype quote)
{
    // Example: in "abc" } , the closing quote qualifies; a quote followed by text does not.
    qsizetype i = skipBlanks(s, quote + 1);
    if (i >= s.size() || s.at(i) != QLatin1Char('}'))
        return false;
    i = skipBlanks(s, i + 1);
    return i < s.size() && s.at(i) == QLatin1Char(',');
}

} // namespace

QString prepareQueryText(const QString &text)
{
    QString out;
    QString pending; // characters without a fixed replacement
    // Characters without a fixed replacement are gathered and encoded run by run. Example: "a b"
    // gives "a" + "%20" + "b".
    for (const QChar c : text) {
        if (const char *fixed = fixedReplacement(c)) {
            out += percentEncoded(pending);
            pending.clear();
            out += QLatin1String(fixed);
        } else {
            pending += c;
        }
    }
    out += percentEncoded(pending);
    return out;
}

QString buildUrl(const QString &host, const QString &text, const QString &from, const QString &to)
{
    QString base = host.trimmed();
    // All trailing slashes are removed, so the service path is joined with exactly one separator.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1String(ServicePath) + QStringLiteral("?v=1.0&q=") + prepareQueryText(text)
        + QStringLiteral("&langpair=") + percentEncoded(from) + QLatin1Char('|')
        + percentEncoded(to);
}

QString parseResponse(const QByteArray &body)
{
    QByteArray bytes = body;
    // Replacements run on the raw bytes in this order before UTF-8 decoding. So "&amp;lt;" first
    // becomes "&lt;" and then "<".
    bytes.replace("\\u0026", "&");
    bytes.replace("&amp;", "&");
    bytes.replace("&quot;", "\"");
    bytes.replace("&lt;", "<");
    bytes.replace("&gt;", ">");
    bytes.replace("&#39;", "'");
    bytes.replace("&#34;", "\"");
    const QString s = QString::fromUtf8(bytes);

    static const QString key = QStringLiteral("translatedText");
    // Tries each occurrence of the key until one is followed by a colon and a string value.
    for (qsizetype k = s.indexOf(key); k >= 0; k = s.indexOf(key, k + 1)) {
        qsizetype i = k + key.size();
        if (i < s.size() && s.at(i) == QLatin1Char('"'))
            ++i; // the key's own closing quote
        i = skipBlanks(s, i);
        if (i >= s.size() || s.at(i) != QLatin1Char(':'))
            continue;
        i = skipBlanks(s, i + 1);
        if (i >= s.size() || s.at(i) != QLatin1Char('"'))
            continue;
        const qsizetype start = i + 1;
        for (qsizetype j = start; j < s.size(); ++j) {
            if (s.at(j) == QLatin1Char('\\')) {
                ++j; // an escaped character never closes the value
                continue;
            }
            // A quote closes the value only when '}' and then ',' follow it, so a bare quote
            // inside the text does not end it.
            if (s.at(j) == QLatin1Char('"') && closesValue(s, j))
                return decodeJsonEscapes(s.mid(start, j - start));
        }
        // Stops at the first string value that is never closed, without trying later occurrences.
        return QString(); // the value is never closed
    }
    return QString();
}

QString translate(const QString &host, const QString &text, const QString &from, const QString &to,
                  HttpClient &client)
{
    // Empty input sends no request and returns the text as given.
    if (text.isEmpty() || from.isEmpty() || to.isEmpty() || host.trimmed().isEmpty())
        return text;
    // Enables cookies on the caller's client and leaves them enabled after the call.
    client.setCookiesEnabled(true);
    const HttpClient::Response response
        = client.get(buildUrl(host, text, from, to),
                     {{QByteArrayLiteral("Accept-Charset"), QByteArray(RequestCharset)}});
    if (!response.succeeded())
        return text;
    const QString translation = parseResponse(response.body);
    // An empty translation counts as a failure and gives back the original text.
    return translation.isEmpty() ? text : translation;
}

QString removeQueryBreakers(const QString &text)
{
    QString out = text;
    // Removes '&' and '%' so the text cannot add query parameters or break percent-encoding.
    out.remove(QLatin1Char('&'));
    out.remove(QLatin1Char('%'));
    return out;
}

QString proposeTranslation(const QString &host, const QString &text, const QString &language,
                           HttpClient &client)
{
    // Plain ASCII lower case: language codes are not Turkish words ("IT" is "it").
    return translate(host, removeQueryBreakers(text), QLatin1String(SourceLanguage),
                     language.toLower(), client);
}

} // namespace OnlineTranslator
