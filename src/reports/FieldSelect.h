#pragma once

#include <QString>
#include <QStringList>

// The SELECT the field chooser hands on: the chosen fields (or "*") of a table, with the
// sort field when one is chosen.
namespace FieldSelect {

QString selectText(const QString &table, const QStringList &fields, bool allFields,
                   const QString &sortField);

// A plain table name ("UYEKART", "dbo.UYEKART" style names without quotes).
bool isTableName(const QString &name);

} // namespace FieldSelect
