#pragma once

#include "AgendaLayout.h"

#include <QSet>
#include <QVector>

// The desk's arrangement of the agenda's resource columns ("Kaynak Ayar"): an order and the
// columns left out. It is kept by id, so it outlives a reload: resources it does not know
// (added since) follow the ordered ones in the order they were loaded, and ids no longer
// loaded are passed over.
//
//   AgendaResourceOrder order;
//   order.ids = {3, 1};
//   order.hidden = {2};
//   view.setResources(order.arrange(loaded));   // 3, 1, then the new ones but 2
struct AgendaResourceOrder
{
    QVector<qint64> ids;
    QSet<qint64> hidden;

    // Every loaded resource in the arranged order, the hidden ones too.
    QVector<AgendaResource> ordered(const QVector<AgendaResource> &loaded) const;
    // The columns to show.
    QVector<AgendaResource> arrange(const QVector<AgendaResource> &loaded) const;
    bool isEmpty() const { return ids.isEmpty() && hidden.isEmpty(); }
};
