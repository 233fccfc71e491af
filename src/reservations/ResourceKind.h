#pragma once

#include <QString>

#include <optional>

// The four kinds of bookable resource. Every resource table follows one naming rule: table
// "KR" + word, key word + "ID", name word + "ADI"; link tables and pickers are built from it.
// The order is the order of the words in a link table's name (the earlier word comes first).
enum class ResourceKind { Place, Service, Device, Staff };

namespace ResourceKinds {

QString word(ResourceKind kind);       // "MEKAN", "HIZMET", "ALET", "GOREVLI"
QString table(ResourceKind kind);      // "KRMEKAN"
QString keyColumn(ResourceKind kind);  // "MEKANID"
QString nameColumn(ResourceKind kind); // "MEKANADI"
// The off-time table: the staff's is "KRGRVLOFF", the others "KR" + word + "OFF".
QString offTable(ResourceKind kind);
// Exactly one of the four words (case as stored: upper), or nothing.
std::optional<ResourceKind> fromWord(const QString &word);

} // namespace ResourceKinds
