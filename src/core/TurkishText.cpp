/*
 * Turkish case and number rules for text. upper and lower change case one UTF-16 unit at a time
 * using the dotted/dotless i pair, and every LIKE match upper-cases both pattern and text with
 * that same rule, so matching ignores case. A pattern becomes integer tokens: literal units plus
 * negative wildcard codes. tokensMatch walks these tokens with a single-backtrack loop.
 * LikePattern keeps its tokens and the position of its trailing "%" run between calls, and looks
 * up plain ASCII bytes in a compile-time table instead of converting them. The number reader and
 * writer use the decimal comma.
 */
#include "TurkishText.h"

#include <QLocale>

namespace TurkishText {

// Each UTF-16 unit is replaced in place, so the result has the same length; characters not listed
// are kept as they are.
QString fold(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x00E7: c = QLatin1Char('c'); break; // ç
        case 0x00C7: c = QLatin1Char('C'); break; // Ç
        case 0x015F: c = QLatin1Char('s'); break; // ş
        case 0x015E: c = QLatin1Char('S'); break; // Ş
        case 0x0131: c = QLatin1Char('i'); break; // ı
        case 0x0130: c = QLatin1Char('I'); break; // İ
        case 0x011F: c = QLatin1Char('g'); break; // ğ
        case 0x011E: c = QLatin1Char('G'); break; // Ğ
        case 0x00FC: c = QLatin1Char('u'); break; // ü
        case 0x00DC: c = QLatin1Char('U'); break; // Ü
        case 0x00F6: c = QLatin1Char('o'); break; // ö
        case 0x00D6: c = QLatin1Char('O'); break; // Ö
        default: break;
        }
    }
    return out;
}

// Works unit by unit, so the length never changes: "istanbul" gives "İSTANBUL" and "ılık" gives
// "ILIK"; other non-ASCII units go through QChar::toUpper.
QString upper(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        if (u < 0x80) {
            if (u == 'i')
                c = QChar(0x0130);
            else if (u >= 'a' && u <= 'z')
                c = QChar(u - 32);
        } else if (u == 0x0131) {
            c = QLatin1Char('I');
        } else {
            c = c.toUpper();
        }
    }
    return out;
}

// The mirror of upper: "IRMAK" gives "ırmak" and "İZMİR" gives "izmir".
QString lower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        if (u < 0x80) {
            if (u == 'I')
                c = QChar(0x0131);
            else if (u >= 'A' && u <= 'Z')
                c = QChar(u + 32);
        } else if (u == 0x0130) {
            c = QLatin1Char('i');
        } else {
            c = c.toLower();
        }
    }
    return out;
}

namespace {

// Negative, so no UTF-16 unit (0 to 0xFFFF) can ever equal a wildcard token.
enum : int { kOne = -1, kMany = -2 };

// The pattern as tokens: Turkish-upper-cased literal units and the two wildcards. Escapes are
// read before the case is changed, so that an escaped "%" or "_" stays literal.
QVector<int> likeTokens(const QString &pattern, QChar escape)
{
    QVector<int> out;
    out.reserve(pattern.size());
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // An escape in the last position fails the length test and is read by the branches below
        // like any other character.
        if (!escape.isNull() && c == escape && i + 1 < pattern.size())
            out.push_back(upper(QString(pattern.at(++i))).at(0).unicode());
        else if (c == QLatin1Char('%'))
            out.push_back(kMany);
        else if (c == QLatin1Char('_'))
            out.push_back(kOne);
        else
            out.push_back(upper(QString(c)).at(0).unicode());
    }
    return out;
}

// Iterative wildcard matching: on a mismatch only the last "%" is retried one character
// further, so no pattern can make it take longer than pattern length × text length steps.
// fixedEnd: where the closing run of "%" begins (pn + 1 when not known).
template<typename Units>
bool tokensMatch(const int *p, int pn, const Units &t, int tn, int fixedEnd)
{
    int pi = 0, ti = 0;
    int star = -1, mark = 0;
    // Example: tokens A,%,C against "ABBC". A matches and % sets star=1, mark=1. C then fails
    // against B twice, each time restarting just after % with mark moved one further. Finally it
    // matches the last C, leaving pi equal to pn.
    while (ti < tn) {
        if (pi >= fixedEnd)
            return true; // only "%" left: the rest of the text matches
        if (pi < pn && p[pi] == kMany) {
            star = pi++;
            mark = ti;
        } else if (pi < pn && (p[pi] == kOne || p[pi] == int(t(ti)))) {
            ++pi;
            ++ti;
        } else if (star >= 0) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    // Once the text is used up, trailing "%" tokens match the empty rest, so "AB%" matches "AB";
    // any other token left means no match.
    while (pi < pn && p[pi] == kMany)
        ++pi;
    return pi == pn;
}

// Turkish upper case of the ASCII bytes: "i" is "İ", the other small letters their capitals.
struct AsciiUpper
{
    ushort unit[128];
    constexpr AsciiUpper()
        : unit {}
    {
        for (int b = 0; b < 128; ++b)
            unit[b] = ushort(b >= 'a' && b <= 'z' ? b - 32 : b);
        // Set after the loop, because the loop has just made 'i' into 'I'.
        unit[int('i')] = 0x0130;
    }
};
constexpr AsciiUpper kAsciiUpper;

} // namespace

bool like(const QString &pattern, const QString &text, QChar escape)
{
    const QVector<int> p = likeTokens(pattern, escape);
    const QString t = upper(text);
    // fixedEnd past the end turns off the trailing-% shortcut; the result is the same, only
    // LikePattern can stop early.
    return tokensMatch(p.constData(), int(p.size()), [&t](int i) { return t.at(i).unicode(); },
                       int(t.size()), int(p.size()) + 1);
}

LikePattern::LikePattern(const QString &pattern, QChar escape)
    : m_escape(escape)
    , m_tokens(likeTokens(pattern, escape))
{
    int end = int(m_tokens.size());
    while (end > 0 && m_tokens.at(end - 1) == kMany)
        --end;
    // Example: "AB%%" gives four tokens and m_fixedEnd 2, while "AB" gives 3, past the end. A
    // pattern of only "%" gives 0, so any non-empty text matches at once. An empty pattern matches
    // only empty text.
    m_fixedEnd = end < m_tokens.size() ? end : int(m_tokens.size()) + 1;
}

template<typename Units>
bool LikePattern::match(const Units &text, int size) const
{
    return tokensMatch(m_tokens.constData(), int(m_tokens.size()), text, size, m_fixedEnd);
}

bool LikePattern::matches(const QString &text) const
{
    const QString t = upper(text);
    return match([&t](int i) { return t.at(i).unicode(); }, int(t.size()));
}

bool LikePattern::matchesUtf8(const char *text, int size) const
{
    // Non-ASCII text is decoded and matched like a QString. Each ASCII byte is one UTF-16 unit, so
    // byte indexes serve as unit indexes, and the table gives the same units upper() would.
    if (!isAscii(text, size))
        return matches(QString::fromUtf8(text, size));
    const auto *b = reinterpret_cast<const uchar *>(text);
    return match([b](int i) { return kAsciiUpper.unit[b[i]]; }, size);
}

bool isAscii(const char *text, int size)
{
    // An empty text counts as ASCII.
    for (int i = 0; i < size; ++i) {
        if (uchar(text[i]) >= 0x80)
            return false;
    }
    return true;
}

// Example: "pi" writes 'P', 0xC4, 0xB0 and returns 3, which is why out needs room for two bytes
// per character.
int upperAscii(const char *text, int size, char *out)
{
    int n = 0;
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == 'i') {
            out[n++] = char(0xC4); // İ
            out[n++] = char(0xB0);
        } else {
            out[n++] = c >= 'a' && c <= 'z' ? char(c - 32) : c;
        }
    }
    return n;
}

// Example: "IS" writes 0xC4, 0xB1, 's' and returns 3.
int lowerAscii(const char *text, int size, char *out)
{
    int n = 0;
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == 'I') {
            out[n++] = char(0xC4); // ı
            out[n++] = char(0xB1);
        } else {
            out[n++] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
        }
    }
    return n;
}

QString formatNumber(double value, int decimals)
{
    // Built once, on the first call; with 'f' this locale writes dots between thousands and a
    // decimal comma whatever the machine's locale.
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toString(value, 'f', decimals);
}

bool parseNumber(const QString &text, double *value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const int comma = t.lastIndexOf(QLatin1Char(','));
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    if (comma >= 0 && dot >= 0) {
        // the later separator is the decimal one, the other groups thousands
        if (comma > dot) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            t.remove(QLatin1Char(','));
        }
    } else if (comma >= 0) {
        if (t.count(QLatin1Char(',')) > 1)
            return false;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

} // namespace TurkishText
