/*
 * Turns a column number into its spreadsheet letters, clamped between "A" and "ZZ".
 */
#include "output/ColumnLetters.h"

namespace ColumnLetters {

static QChar letter(int n) // 1 = A ... 26 = Z, 0 = Z
{
    return QChar(u'A' + (n + 25) % 26);
}

QString of(int column)
{
    if (column <= 0)
        return QStringLiteral("A");
    if (column <= 26)
        return QString(letter(column));
    if (column >= 703)
        return QStringLiteral("ZZ");
    // A multiple of 26 borrows one from the first letter: 52 gives "AZ", 27 gives "AA".
    const int first = column % 26 != 0 ? column / 26 : column / 26 - 1;
    return QString(letter(first)) + letter(column % 26);
}

} // namespace ColumnLetters
