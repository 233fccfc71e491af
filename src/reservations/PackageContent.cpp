/*
 * Converts between a package's stored content text and the editor's ticked items. prepare and
 * isTicked test items against the stored text, build writes the ticked items back, ids parses the
 * numbers, and choiceItems reads the list from KRHIZMET.
 */
#include "PackageContent.h"

#include "core/EException.h"
#include "session/TFSDM.h"

#include <QSqlQuery>

namespace PackageContent {

const QString NotAPackage = QStringLiteral("Sadece paket olan ürünler için çalışır !");

namespace {

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

QString prepare(const QString &stored)
{
    QString c = withoutBlanks(stored);
    // For example, "12 ,15 ," becomes ",12,15,". isTicked matches a key only when a comma follows
    // it, so content without a final comma never ticks its last id.
    if (!c.isEmpty() && !c.startsWith(QLatin1Char(',')))
        c.prepend(QLatin1Char(','));
    return c;
}

QString itemKey(const QString &itemText)
{
    const qsizetype blank = itemText.indexOf(QLatin1Char(' '));
    return withoutBlanks(blank < 0 ? itemText : itemText.left(blank));
}

bool isTicked(const QString &prepared, const QString &itemText)
{
    return prepared.contains(QLatin1Char(',') + itemKey(itemText) + QLatin1Char(','));
}

QString build(const QStringList &tickedItems)
{
    QStringList pieces;
    for (const QString &item : tickedItems) {
        const qsizetype blank = item.indexOf(QLatin1Char(' '));
        // left(blank + 1) keeps the blank, so "12 Masaj" gives "12 ".
        pieces << (blank < 0 ? item : item.left(blank + 1));
    }
    return pieces.join(QLatin1Char(',')) + QLatin1Char(',');
}

QList<int> ids(const QString &stored)
{
    const QStringList pieces = withoutBlanks(stored).split(QLatin1Char(','));
    QList<int> out;
    // Empty pieces, such as the one after the final comma, fail toInt and are skipped, but they
    // still count toward MaxIds.
    for (int i = 0; i < pieces.size() && i < MaxIds; ++i) {
        bool ok = false;
        const int id = pieces.at(i).toInt(&ok, 10);
        if (ok)
            out << id;
    }
    return out;
}

QStringList choiceItems(TFSDM &sdm)
{
    const QString sql = QStringLiteral("SELECT ") + sdm.DB.dialect().castText(QStringLiteral("HIZMETID"), 10)
                        + QStringLiteral("||' '||COALESCE(HIZMETADI,'') FROM KRHIZMET WHERE COALESCE(PAKETMI,0)=0");
    QSqlQuery q = sdm.DB.query();
    if (!sdm.DB.exec(q, sql))
        throw EException(sdm.DB.lastError().text());
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace PackageContent
