/*
 * Spells whole numbers in Turkish words by splitting them into five three-digit groups, each named
 * by group and followed by its scale word. money applies this to the lira part and to the rounded
 * kuruş.
 */
#include "rates/AmountInWords.h"

#include <cmath>

namespace AmountInWords {

namespace {

const char *const kUnits[] = {"", "Bir", "İki", "Üç", "Dört", "Beş", "Altı", "Yedi", "Sekiz", "Dokuz"};
const char *const kTens[] = {"", "On", "Yirmi", "Otuz", "Kırk", "Elli", "Altmış", "Yetmiş", "Seksen", "Doksan"};
const char *const kScales[] = {"Trilyon", "Milyar", "Milyon", "Bin", ""};

QString group(int n)
{
    QString text;
    const int hundreds = n / 100;
    // One hundred is "Yüz", not "BirYüz"; 250 gives "İkiYüz" + "Elli" + "" = "İkiYüzElli".
    if (hundreds == 1)
        text += QStringLiteral("Yüz");
    else if (hundreds > 1)
        text += QString::fromUtf8(kUnits[hundreds]) + QStringLiteral("Yüz");
    text += QString::fromUtf8(kTens[n / 10 % 10]);
    text += QString::fromUtf8(kUnits[n % 10]);
    return text;
}

QString wholeInWords(qint64 whole)
{
    if (whole <= 0)
        return {};
    // fifteen digits in five groups of three
    const QString digits = QString::number(whole).rightJustified(15, QLatin1Char('0')).right(15);
    QString text;
    for (int i = 0; i < 5; ++i) {
        const int n = digits.mid(i * 3, 3).toInt();
        if (n == 0)
            continue;
        if (i == 3 && n == 1)
            text += QStringLiteral("Bin"); // "Bin", never "BirBin"
        else
            text += group(n) + QString::fromUtf8(kScales[i]);
    }
    return text;
}

} // namespace

QString number(double value)
{
    // This test also rejects NaN, since every comparison with it is false.
    if (!(value > 0))
        return {};
    return wholeInWords(static_cast<qint64>(std::floor(value)));
}

QString money(double amount)
{
    // Amounts of zero or below, and NaN, come out as "TL-KR".
    qint64 whole = amount > 0 ? static_cast<qint64>(std::floor(amount)) : 0;
    // the fraction of a sum like 1.999 rounds to a whole lira
    int kurus = amount > 0 ? static_cast<int>(std::llround((amount - static_cast<double>(whole)) * 100.0)) : 0;
    // Example: 1.999 has whole part 1 and kuruş round(99.9) = 100, which carries to whole 2 and
    // kuruş 0, giving "İkiTL-KR".
    if (kurus >= 100) {
        ++whole;
        kurus = 0;
    }
    return wholeInWords(whole) + QStringLiteral("TL") + QStringLiteral("-") + wholeInWords(kurus)
           + QStringLiteral("KR");
}

} // namespace AmountInWords
