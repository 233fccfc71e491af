/*
 * Builds and runs the statements of the resource link editor. Two words become a Pair only through
 * pairOf, which needs two known kinds with the first earlier in the enum. Ids pass through parseId
 * and go back into the text as decimal numbers, so each statement is made of rule-built names and
 * integers. The static Sql builders do all the building; the instance methods run their output
 * through ResourcePicker, a direct query or ExecSQL.
 */
#include "ResourceLinks.h"

#include "core/EException.h"
#include "session/TFSDM.h"

#include <QSqlQuery>

#include <climits>

const QString ResourceLinks::ChooseSecond = QStringLiteral("Lütfen 2. Tabloyu Seçiniz.");
const QString ResourceLinks::NoSuchPair = QStringLiteral("Bu iki tablo arasında eşleme yapılamaz.");
const QString ResourceLinks::BadId = QStringLiteral("Geçersiz kayıt numarası : ");

namespace {

// Lists the kinds in enum order. secondWords compares the enum values themselves, so this array
// only sets the order of its output.
constexpr ResourceKind Order[] = {ResourceKind::Place, ResourceKind::Service, ResourceKind::Device,
                                  ResourceKind::Staff};

// Turns a missing pair into EException(NoSuchPair), giving every builder one refusal path.
ResourceLinks::Pair refusedOr(const QString &first, const QString &second)
{
    const auto pair = ResourceLinks::pairOf(first, second);
    if (!pair)
        throw EException(ResourceLinks::NoSuchPair);
    return *pair;
}

// GOREVLI is a known kind but not a first word, so it is refused here as well.
ResourceKind firstOnly(const QString &first)
{
    const auto kind = ResourceKinds::fromWord(first);
    if (!kind || !ResourceLinks::firstWords().contains(first))
        throw EException(ResourceLinks::NoSuchPair);
    return *kind;
}

// Re-renders the parsed int, so " 42 " becomes 42, while "4.5" or "abc" throws BadId with the raw
// text appended.
QString idText(const QVariant &value)
{
    const auto id = ResourceLinks::parseId(value);
    if (!id)
        throw EException(ResourceLinks::BadId + value.toString());
    return QString::number(*id);
}

// an empty left list stands for the id 0: nothing is linked to it
QString leftIdText(const QVariant &value)
{
    // Only an invalid or null value becomes 0. An empty string still goes to idText, fails toInt
    // and is refused.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("0");
    return idText(value);
}

} // namespace

// GOREVLI is left out because, as the last kind, it has no later word to pair with.
QStringList ResourceLinks::firstWords()
{
    return {ResourceKinds::word(ResourceKind::Place), ResourceKinds::word(ResourceKind::Service),
            ResourceKinds::word(ResourceKind::Device)};
}

// HIZMET gives ALET and GOREVLI. GOREVLI, and any unknown word, gives an empty list.
QStringList ResourceLinks::secondWords(const QString &first)
{
    QStringList out;
    const auto kind = ResourceKinds::fromWord(first);
    if (!kind)
        return out;
    for (ResourceKind k : Order) {
        if (int(k) > int(*kind))
            out << ResourceKinds::word(k);
    }
    return out;
}

std::optional<ResourceLinks::Pair> ResourceLinks::pairOf(const QString &first, const QString &second)
{
    const auto a = ResourceKinds::fromWord(first);
    const auto b = ResourceKinds::fromWord(second);
    // Rejects the same word twice and the later word first, so pairOf("ALET", "MEKAN") is none and
    // only the six ascending pairs exist.
    if (!a || !b || int(*a) >= int(*b))
        return std::nullopt;
    return Pair{*a, *b};
}

QString ResourceLinks::linkTable(ResourceKind a, ResourceKind b)
{
    // The swap makes either order name one table: (Staff, Place) gives KRMEKANGOREVLI.
    if (int(a) > int(b))
        std::swap(a, b);
    return QStringLiteral("KR") + ResourceKinds::word(a) + ResourceKinds::word(b);
}

std::optional<int> ResourceLinks::parseId(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Integer types are range-checked against int, so a qlonglong above INT_MAX gives none instead
    // of a truncated id.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (!ok || v < INT_MIN || v > INT_MAX)
            return std::nullopt;
        return int(v);
    }
    default:
        break;
    }
    // Every other type is converted to text, trimmed and read as base 10, so the text of a
    // fraction fails toInt and gives none.
    const QString text = value.toString().trimmed();
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

QString ResourceLinks::leftSql(const QString &first)
{
    const ResourceKind t1 = firstOnly(first);
    return QStringLiteral(" SELECT ") + ResourceKinds::keyColumn(t1) + QStringLiteral(", ")
           + ResourceKinds::nameColumn(t1) + QStringLiteral(" FROM ") + ResourceKinds::table(t1);
}

// For example, MEKAN, HIZMET, 3 gives SELECT HIZMETID, HIZMETADI FROM KRHIZMET WHERE HIZMETID NOT
// IN (SELECT HIZMETID FROM KRMEKANHIZMET WHERE MEKANID =3).
QString ResourceLinks::availableSql(const QString &first, const QString &second, const QVariant &id1)
{
    const Pair p = refusedOr(first, second);
    const QString k1 = ResourceKinds::keyColumn(p.first);
    const QString k2 = ResourceKinds::keyColumn(p.second);
    return QStringLiteral(" SELECT ") + k2 + QStringLiteral(", ") + ResourceKinds::nameColumn(p.second)
           + QStringLiteral(" FROM ") + ResourceKinds::table(p.second) + QStringLiteral(" WHERE ") + k2
           + QStringLiteral(" NOT IN (SELECT  ") + k2 + QStringLiteral(" FROM ")
           + linkTable(p.first, p.second) + QStringLiteral(" WHERE ") + k1 + QStringLiteral(" =")
           + leftIdText(id1) + QLatin1Char(')');
}

// Joins the link table to both resource tables. The columns are the second kind's key as ID, then
// the first and second names aliased as their words, ordered by the second name.
QString ResourceLinks::linksSql(const QString &first, const QString &second, const QVariant &id1)
{
    const Pair p = refusedOr(first, second);
    const QString w1 = ResourceKinds::word(p.first);
    const QString w2 = ResourceKinds::word(p.second);
    const QString a = ResourceKinds::table(p.first);
    const QString b = ResourceKinds::table(p.second);
    const QString l = linkTable(p.first, p.second);
    return QStringLiteral(" SELECT ") + b + QLatin1Char('.') + w2 + QStringLiteral("ID AS ID,") + a
           + QLatin1Char('.') + w1 + QStringLiteral("ADI AS ") + w1 + QStringLiteral(" ,") + b + QLatin1Char('.')
           + w2 + QStringLiteral("ADI AS ") + w2 + QStringLiteral(" FROM ") + l + QLatin1Char(',') + a
           + QLatin1Char(',') + b + QStringLiteral(" WHERE ") + l + QLatin1Char('.') + w1 + QStringLiteral("ID=")
           + a + QLatin1Char('.') + w1 + QStringLiteral("ID AND ") + l + QLatin1Char('.') + w2
           + QStringLiteral("ID=") + b + QLatin1Char('.') + w2 + QStringLiteral("ID AND ") + l + QLatin1Char('.')
           + w1 + QStringLiteral("ID =") + leftIdText(id1) + QStringLiteral(" ORDER BY ") + w2;
}

// Both ids are required, with no zero default for an empty left list, so a missing id throws BadId
// before any insert.
QString ResourceLinks::insertSql(const QString &first, const QString &second, const QVariant &id1,
                                 const QVariant &id2)
{
    const Pair p = refusedOr(first, second);
    return QStringLiteral("INSERT INTO ") + linkTable(p.first, p.second) + QLatin1Char('(')
           + ResourceKinds::keyColumn(p.first) + QLatin1Char(',') + ResourceKinds::keyColumn(p.second)
           + QStringLiteral(" ) VALUES(") + idText(id1) + QStringLiteral(" ,") + idText(id2) + QLatin1Char(')');
}

QString ResourceLinks::deleteSql(const QString &first, const QString &second, const QVariant &id1,
                                 const QVariant &id2)
{
    const Pair p = refusedOr(first, second);
    return QStringLiteral("DELETE FROM ") + linkTable(p.first, p.second) + QStringLiteral(" WHERE ")
           + ResourceKinds::keyColumn(p.first) + QStringLiteral(" = ") + idText(id1) + QStringLiteral(" AND ")
           + ResourceKinds::keyColumn(p.second) + QStringLiteral(" = ") + idText(id2);
}

ResourceLinks::ResourceLinks(TFSDM &sdm)
    : m_sdm(sdm)
{
}

QList<ResourceLinks::Item> ResourceLinks::left(const QString &first) const
{
    return ResourcePicker::run(m_sdm.DB, leftSql(first));
}

QList<ResourceLinks::Item> ResourceLinks::available(const QString &first, const QString &second,
                                                    const QVariant &id1) const
{
    return ResourcePicker::run(m_sdm.DB, availableSql(first, second, id1));
}

QList<ResourceLinks::Item> ResourceLinks::links(const QString &first, const QString &second,
                                                const QVariant &id1) const
{
    // the statement names the first kind's name too; the list keeps the second's id and name
    QSqlQuery q = m_sdm.DB.query();
    // Runs its own query, unlike left() and available(), so that it can skip column 1. A failed
    // exec throws the database's error text.
    if (!m_sdm.DB.exec(q, linksSql(first, second, id1)))
        throw EException(m_sdm.DB.lastError().text());
    QList<Item> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(2).toString()});
    return out;
}

bool ResourceLinks::create(const QString &first, const QString &second, const QVariant &id1,
                           const QVariant &id2)
{
    // A statement error comes back as false from ExecSQL, while a refused pair or id throws before
    // anything runs.
    return m_sdm.ExecSQL(insertSql(first, second, id1, id2));
}

bool ResourceLinks::remove(const QString &first, const QString &second, const QVariant &id1,
                           const QVariant &id2)
{
    return m_sdm.ExecSQL(deleteSql(first, second, id1, id2));
}
