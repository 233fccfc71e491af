/*
 * Builds the SQL text the agenda needs. Reservations are loaded from one of two sources, filtered
 * by date, states and optional rows. Each display mode has its own resource list, filtered to
 * active rows of a site. A service picker list is also built. The resource and service queries
 * share one link condition taken from the selector choices through ResourcePicker. Dates enter
 * only through the dialect's literal, and ids only as numbers.
 */
#include "AgendaQuery.h"

#include "ResourcePicker.h"
#include "core/SqlDialect.h"

#include <QStringList>

namespace AgendaQuery {

ResourceKind kindOf(Mode mode)
{
    switch (mode) {
    case Mode::Place:
        return ResourceKind::Place;
    case Mode::Device:
        return ResourceKind::Device;
    case Mode::Staff:
        break;
    }
    return ResourceKind::Staff;
}

QString resourceColumn(Mode mode)
{
    return ResourceKinds::keyColumn(kindOf(mode));
}

QString source(const Load &load)
{
    return load.twoStaffView ? QStringLiteral("QAJANDA") : QStringLiteral("AJANDA");
}

QString loadCondition(const SqlDialect &d, const Load &load, const QDate &today)
{
    QStringList parts;
    if (load.onlyFuture)
        parts << QStringLiteral("START>=") + d.dateLiteral(today.addDays(-1));
    QStringList states;
    for (int i = 0; i < 4; ++i) {
        if (load.states[i])
            states << QString::number(i);
    }
    // With all four states or none checked, no state clause is added at all.
    if (!states.isEmpty() && states.size() < 4)
        parts << QStringLiteral(" STATE IN (") + states.join(QLatin1Char(','))
                + QStringLiteral(") ");
    if (!load.includeOptional)
        parts << QStringLiteral(" (OPS=0 or OPS IS NULL)");
    parts << QStringLiteral(" (DURUM<9)");
    return parts.join(QStringLiteral(" AND "));
}

QString loadSql(const SqlDialect &d, const Load &load, const QDate &today)
{
    return QStringLiteral("SELECT * FROM ") + source(load) + QStringLiteral(" WHERE ")
        + loadCondition(d, load, today);
}

QString linkCondition(ResourceKind kind, const Selectors &selectors)
{
    ResourcePicker::Reservation chosen;
    if (selectors.byLinks) {
        // With byLinks off, the selectors are left at zero when they go to the pickers' rule, so
        // the filled choices are ignored.
        for (int i = 0; i < 4; ++i)
            chosen.chosen[i] = selectors.chosen[i];
    }
    return ResourcePicker::linkCondition(kind, chosen);
}

QString resourceSql(Mode mode, int siteId, const Selectors &selectors)
{
    const ResourceKind kind = kindOf(mode);
    // The site test keeps rows with no site (NULL or 0) as well as the given site's rows.
    return QStringLiteral("SELECT ") + ResourceKinds::keyColumn(kind) + QStringLiteral(" AS RESID,")
        + ResourceKinds::nameColumn(kind) + QStringLiteral(" AS RESOURCE FROM ")
        + ResourceKinds::table(kind)
        + QStringLiteral(" WHERE AKTIF<>0 AND (GMEKANID IS NULL OR GMEKANID=0 OR GMEKANID=")
        + QString::number(siteId) + QStringLiteral(") AND ") + linkCondition(kind, selectors);
}

QString servicePickerSql(const Selectors &selectors)
{
    return QStringLiteral("SELECT HIZMETID AS ID,HIZMETADI AS AD FROM KRHIZMET WHERE ")
        + linkCondition(ResourceKind::Service, selectors)
        + QStringLiteral(" AND AKTIF<>0 ORDER BY HIZMETADI");
}

} // namespace AgendaQuery
