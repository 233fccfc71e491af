/*
 * Removes each banned character from a title and cuts the result to 30 characters, so "A/B: Liste"
 * becomes "AB Liste".
 */
#include "output/SheetName.h"

namespace SheetName {

QString of(const QString &title)
{
    static const QString banned = QStringLiteral(",\\/*[]?():\"'");
    QString out;
    out.reserve(title.size());
    for (const QChar c : title)
        if (!banned.contains(c))
            out += c;
    return out.left(30);
}

} // namespace SheetName
