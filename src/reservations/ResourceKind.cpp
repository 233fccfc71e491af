/*
 * Maps each resource kind to its table word and builds the table, key, name and off-time table
 * names from that word. For example, Device gives KRALET, ALETID, ALETADI and KRALETOFF.
 */
#include "ResourceKind.h"

namespace ResourceKinds {

QString word(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Place: return QStringLiteral("MEKAN");
    case ResourceKind::Service: return QStringLiteral("HIZMET");
    case ResourceKind::Device: return QStringLiteral("ALET");
    case ResourceKind::Staff: return QStringLiteral("GOREVLI");
    }
    // Reached only for a value outside the four enumerators, in which case every built name is
    // just its fixed prefix or suffix.
    return {};
}

QString table(ResourceKind kind) { return QStringLiteral("KR") + word(kind); }
QString keyColumn(ResourceKind kind) { return word(kind) + QStringLiteral("ID"); }
QString nameColumn(ResourceKind kind) { return word(kind) + QStringLiteral("ADI"); }

QString offTable(ResourceKind kind)
{
    if (kind == ResourceKind::Staff)
        return QStringLiteral("KRGRVLOFF");
    return table(kind) + QStringLiteral("OFF");
}

// Exact, case-sensitive match against the four words, so "mekan" gives nothing.
std::optional<ResourceKind> fromWord(const QString &text)
{
    for (ResourceKind k : {ResourceKind::Place, ResourceKind::Service, ResourceKind::Device,
                           ResourceKind::Staff}) {
        if (text == word(k))
            return k;
    }
    return std::nullopt;
}

} // namespace ResourceKinds
