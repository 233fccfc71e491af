/*
 * Builds a list grid's tab captions from a tab query or from a fixed list. It turns a chosen
 * caption into a filter through GridFilterSql, using the kind the data set gives the tab field.
 */
#include "forms/TabStrip.h"

#include "core/DDSet.h"
#include "core/MorvaniDB.h"
#include "forms/GridFilterSql.h"

#include <QSqlQuery>
#include <exception>

namespace TabStrip {

QStringList captions(TMorvaniDB *db, const QString &tabField, const QString &tabSql,
                     const QStringList &fixedCaptions, QString *error)
{
    if (tabField.trimmed().isEmpty())
        return {};
    // The all tab always leads, so captions numbered from query rows start at &1; rows A and B
    // give "&0 HEPSI", "&1 A", "&2 B".
    QStringList out{QStringLiteral("&0 HEPSI")};
    if (tabSql.trimmed().isEmpty())
        return out + fixedCaptions;
    // Without a database the strip keeps only the all tab, and error stays unset.
    if (!db)
        return out;
    try {
        QSqlQuery q = db->query();
        if (db->exec(q, tabSql)) {
            int n = 0;
            while (q.next())
                out << QStringLiteral("&%1 %2").arg(++n).arg(q.value(0).toString());
        } else if (error) {
            *error = db->lastError().text();
        }
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return out;
}

FieldKind fieldKind(const TDDSet &dataSet, const QString &tabField)
{
    if (const TField *f = dataSet.findField(tabField))
        return f->kind;
    if (tabField.compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0)
        return FieldKind::DateTime;
    return FieldKind::String;
}

QString filter(const QString &tabCaption, const QString &tabField, const TDDSet &dataSet,
               const SqlDialect &d)
{
    return GridFilterSql::tabFilter(tabCaption, tabField, fieldKind(dataSet, tabField), d);
}

} // namespace TabStrip
