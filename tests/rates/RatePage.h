#pragma once

#include <QString>
#include <QStringList>

// A rate page as the bank writes it: one line per currency beginning with "CODE/TRY", the four
// rates at the default positions (1-based 39, 52, 68, 81, eleven characters each).
namespace RatePage {

inline QString line(const QString &code, const QStringList &rates, const QString &name = {})
{
    QString text = (code + QStringLiteral("/TRY 1 ") + (name.isEmpty() ? code : name))
                       .leftJustified(36, QLatin1Char(' '), true)
                       .leftJustified(100, QLatin1Char(' '));
    const int starts[4] = {39, 52, 68, 81};
    for (int i = 0; i < 4 && i < rates.size(); ++i)
        text.replace(starts[i] - 1, 11, rates.at(i).rightJustified(11, QLatin1Char(' ')));
    return text.trimmed();
}

// The seven currencies at the given rate (all four columns), lines of `except` left out.
inline QString page(const QString &rate, const QStringList &except = {})
{
    QString text = QStringLiteral("<html><body><pre>\nT.C. MERKEZ BANKASI\n");
    for (const char *code : {"USD", "EUR", "GBP", "CHF", "DKK", "NOK", "SEK"}) {
        const QString c = QString::fromLatin1(code);
        if (!except.contains(c))
            text += line(c, {rate, rate, rate, rate}) + QLatin1Char('\n');
    }
    return text + QStringLiteral("</pre></body></html>\n");
}

} // namespace RatePage
