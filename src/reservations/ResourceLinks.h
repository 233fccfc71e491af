#pragma once

#include "ResourceKind.h"
#include "ResourcePicker.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class TFSDM;

// The link editor without its window: the six pairs of resource kinds that have a link table
// ("KR" + the earlier word + the later word, in the order MEKAN, HIZMET, ALET, GOREVLI), the
// statements of its three lists and of creating and removing a link. Every statement is built
// from a refused-or-valid pair and whole-number ids: another pair (the same word twice, the
// later word first, a word that is no resource) and an id that is not a whole number are
// refused with EException before anything reaches the database.
//
//   ResourceLinks links(sdm);
//   links.available("MEKAN", "HIZMET", leftId);   // services not yet linked to the place
//   links.create("MEKAN", "HIZMET", leftId, rightId);
class ResourceLinks
{
public:
    using Item = ResourcePicker::Item;
    using Pair = std::pair<ResourceKind, ResourceKind>;

    static const QString ChooseSecond; // "Lütfen 2. Tabloyu Seçiniz."
    static const QString NoSuchPair;   // "Bu iki tablo arasında eşleme yapılamaz."
    static const QString BadId;        // "Geçersiz kayıt numarası : "

    // The words of "1. Tablo": MEKAN, HIZMET, ALET.
    static QStringList firstWords();
    // The words of "2. Tablo" that form a pair with the first: those after it in the order.
    static QStringList secondWords(const QString &first);
    // The pair of two words; none when it has no link table.
    static std::optional<Pair> pairOf(const QString &first, const QString &second);
    // The link table of two different kinds, in either order ("KRMEKANHIZMET").
    static QString linkTable(ResourceKind a, ResourceKind b);
    // A list cell's id as a whole number: none for anything else (empty, text, fractions).
    static std::optional<int> parseId(const QVariant &value);

    // --- statements; they throw EException on a refused pair or id
    static QString leftSql(const QString &first);
    static QString availableSql(const QString &first, const QString &second, const QVariant &id1);
    static QString linksSql(const QString &first, const QString &second, const QVariant &id1);
    static QString insertSql(const QString &first, const QString &second, const QVariant &id1,
                             const QVariant &id2);
    static QString deleteSql(const QString &first, const QString &second, const QVariant &id1,
                             const QVariant &id2);

    explicit ResourceLinks(TFSDM &sdm);

    // --- the lists (id, name): the rows of the first kind, the rows of the second not linked
    // to id1, and the rows of the second linked to id1 (an empty left list gives id1 0)
    QList<Item> left(const QString &first) const;
    QList<Item> available(const QString &first, const QString &second, const QVariant &id1) const;
    QList<Item> links(const QString &first, const QString &second, const QVariant &id1) const;
    // Through the statement runner, which reports a database error; false then.
    bool create(const QString &first, const QString &second, const QVariant &id1, const QVariant &id2);
    bool remove(const QString &first, const QString &second, const QVariant &id1, const QVariant &id2);

private:
    TFSDM &m_sdm;
};
