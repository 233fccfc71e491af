#include "output/CodePage.h"

#include "core/EException.h"

#include <QHash>
#include <QStringEncoder>

namespace CodePage {

bool isKnown(const QString &name)
{
    return QStringEncoder(name.toLatin1().constData()).isValid();
}

QByteArray encode(const QString &text, const QString &name)
{
    QStringEncoder encoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        throw EException(QStringLiteral("Kod sayfası tanınmıyor : %1").arg(name));
    QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return whole;
    // Some character is missing. ASCII is the same in every page the program uses; every
    // other character is encoded on its own (once) and written as "?" when the page lacks it.
    QHash<char32_t, QByteArray> known;
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        const int width = (c.isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, width);
        const char32_t key = width == 2 ? QChar::surrogateToUcs4(one.at(0), one.at(1)) : c.unicode();
        auto it = known.find(key);
        if (it == known.end()) {
            QStringEncoder single(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
            const QByteArray bytes = single.encode(one);
            it = known.insert(key, single.hasError() ? QByteArray("?") : bytes);
        }
        out += *it;
        i += width - 1;
    }
    return out;
}

} // namespace CodePage
