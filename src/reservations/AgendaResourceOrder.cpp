/*
 * Applies the stored order by id: ordered walks ids, then appends the loaded resources it did not
 * place, and arrange filters that result by hidden. For example, ids {3,1}, loaded 1,2,3,4 and
 * hidden {2} give 3,1,2,4 from ordered and 3,1,4 from arrange.
 */
#include "AgendaResourceOrder.h"

#include <QHash>

QVector<AgendaResource> AgendaResourceOrder::ordered(const QVector<AgendaResource> &loaded) const
{
    QHash<qint64, int> at;
    // When a loaded id repeats, the later index wins.
    for (int i = 0; i < loaded.size(); ++i)
        at.insert(loaded.at(i).id, i);
    QVector<AgendaResource> out;
    QSet<qint64> placed;
    for (qint64 id : ids) {
        const auto found = at.constFind(id);
        if (found == at.constEnd() || placed.contains(id))
            continue;
        out.append(loaded.at(*found));
        placed.insert(id);
    }
    for (const AgendaResource &r : loaded) {
        if (!placed.contains(r.id))
            out.append(r);
    }
    return out;
}

QVector<AgendaResource> AgendaResourceOrder::arrange(const QVector<AgendaResource> &loaded) const
{
    QVector<AgendaResource> out;
    for (const AgendaResource &r : ordered(loaded)) {
        if (!hidden.contains(r.id))
            out.append(r);
    }
    return out;
}
