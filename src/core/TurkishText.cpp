#include "TurkishText.h"

#include <QLocale>

namespace TurkishText {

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

// Iterative wildcard matching: on a mismatch only the last "%" is retried one character
// further, so no pattern can make it take longer than pattern length × text length steps.
static bool likeMatch(const QString &p, const QString &t)
{
    int pi = 0, ti = 0;
    int star = -1, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p.at(pi) == QLatin1Char('%')) {
            star = pi++;
            mark = ti;
        } else if (pi < p.size() && (p.at(pi) == QLatin1Char('_') || p.at(pi) == t.at(ti))) {
            ++pi;
            ++ti;
        } else if (star >= 0) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p.at(pi) == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}

bool like(const QString &pattern, const QString &text)
{
    return likeMatch(upper(pattern), upper(text));
}

QString formatNumber(double value, int decimals)
{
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
