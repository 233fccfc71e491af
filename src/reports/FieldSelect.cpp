/*
 * Builds the field chooser's SELECT text and checks table names against an identifier pattern
 * before they go into it.
 */
#include "reports/FieldSelect.h"

#include <QRegularExpression>

namespace FieldSelect {

QString selectText(const QString &table, const QStringList &fields, bool allFields,
                   const QString &sortField)
{
    // Choosing all fields, or none at all, gives "*"; otherwise the names are joined with commas
    // as they are.
    const QString list = allFields || fields.isEmpty() ? QStringLiteral("*") : fields.join(QLatin1Char(','));
    QString sql = QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE 1=1 ");
    if (!sortField.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sortField.trimmed();
    return sql;
}

bool isTableName(const QString &name)
{
    // One identifier, optionally qualified by a single dot ("dbo.UYEKART"); besides that, only the
    // two quoted names below pass.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(name).hasMatch() || name == QLatin1String("\"USER\"") || name == QLatin1String("\"TABLE\"");
}

} // namespace FieldSelect
