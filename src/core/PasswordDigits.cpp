/*
 * Converts the database password to and from a string of three-digit decimal groups, one group per
 * character, with the character order reversed.
 */
#include "PasswordDigits.h"

#include "EException.h"

namespace PasswordDigits {

// Each character code minus Offset becomes a group, with one zero added when it is shorter than
// three digits. For example 'A' (65) gives 54, written "054". Because each group is prepended,
// "AB" gives "055054".
QString EncodePassword(const QString &plain)
{
    QString out;
    for (const QChar c : plain) {
        QString group = QString::number(int(c.unicode()) - Offset);
        if (group.size() < 3)
            group.prepend(QLatin1Char('0'));
        out.prepend(group);
    }
    return out;
}

QString DecodePassword(const QString &digits)
{
    QString out;
    // Groups are read left to right and each is prepended, which undoes the reversal. Trailing
    // digits that do not fill a whole group of three are ignored.
    for (int i = 0; i + 3 <= digits.size(); i += 3) {
        const QString group = digits.mid(i, 3);
        bool ok = false;
        const int v = group.toInt(&ok);
        if (!ok || !group.at(0).isDigit())
            throw EException(QStringLiteral("'%1' geçerli bir tam sayı değil").arg(group));
        out.prepend(QChar(v + Offset));
    }
    return out;
}

} // namespace PasswordDigits
