#pragma once

#include <QByteArray>
#include <QString>

class HttpClient;

// The online translation service: how a text is put into the request, and how the proposal is
// read back from the answer. Widget-free; the translator window and the translation store call
// it. The service's host (scheme, name and port, e.g. "http://127.0.0.1:8080") is a setting the
// caller passes in.
namespace OnlineTranslator {

// The service's endpoint below the host.
inline constexpr char ServicePath[] = "/ajax/services/language/translate";
// The character set the request declares.
inline constexpr char RequestCharset[] = "ISO-8859-1";
// Texts of the program are Turkish.
inline constexpr char SourceLanguage[] = "tr";

// The text as it goes into the query string: the Turkish letters, blanks and "&" get their
// fixed replacements ("ı" → "%C4%B1", "İ" → "i", blank → "%20", "ş"/"Ş" → "%C5%9F",
// "ç"/"Ç" → "%C3%A7", "ü"/"Ü" → "%C3%9C", "ö"/"Ö" → "%C3%B6", "ğ"/"Ğ" → "%C4%9F",
// "&" → "%26"); any other character that may not stand in a query as it is ("%", "#", "+",
// "=", other letters beyond ASCII...) is percent-encoded as UTF-8, so that no text can change
// the request's other parameters.
QString prepareQueryText(const QString &text);

// host + ServicePath + "?v=1.0&q=" + prepared text + "&langpair=" + from + "|" + to.
// A trailing "/" of the host is dropped.
QString buildUrl(const QString &host, const QString &text, const QString &from, const QString &to);

// The proposal in an answer body: "\u0026" and the entities &amp; &quot; &lt; &gt; &#39; &#34;
// are rewritten, the body is read as UTF-8, and the value of translatedText is taken up to the
// closing quote followed by "}," (JSON escapes in it are decoded). Empty when the body has no
// such value.
QString parseResponse(const QByteArray &body);

// Asks the service for a translation of text from one language to another. Returns the
// proposal, or the text itself when the text or a language is empty, the request fails (no
// answer, time-out, a status other than 2xx) or the proposal is empty. Turns on the client's
// cookie engine (the service's cookies are accepted).
QString translate(const QString &host, const QString &text, const QString &from, const QString &to,
                  HttpClient &client);

// The text as the translation store sends it: "&" and "%" removed.
QString removeQueryBreakers(const QString &text);

// The translation store's proposal for a Turkish text in a session language: "&" and "%" are
// removed, the language is put in lower case, and the result is what translate() gives (the
// cleaned text when there is no proposal). Whether the service is switched on at all is the
// caller's decision.
QString proposeTranslation(const QString &host, const QString &text, const QString &language,
                           HttpClient &client);

} // namespace OnlineTranslator
