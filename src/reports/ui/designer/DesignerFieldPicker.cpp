/*
 * A tree of data slots and their fields lets the user put a field into the report. A double-click
 * and the context menu emit signals, and a drag carries the slot and field as mime data for the
 * canvas. Slot rows are plain labels; only field rows carry their slot name in SlotRole, and every
 * handler uses that to tell the two kinds of row apart.
 */
#include "DesignerFieldPicker.h"

#include "DesignerCanvas.h"
#include "core/DDSet.h"

#include <QMenu>
#include <QMimeData>

namespace {
// Set only on field items; slot rows leave it empty.
constexpr int SlotRole = Qt::UserRole + 1;
}

DesignerFieldPicker::DesignerFieldPicker(const QMap<QString, const TDDSet *> &dataSlots,
                                         QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("FieldPicker"));
    setHeaderLabel(tr("Alanlar"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // QMap walks its keys in sorted order, so the slots appear sorted; a slot whose set is null
    // gets no row at all.
    for (auto it = dataSlots.cbegin(); it != dataSlots.cend(); ++it) {
        if (!it.value())
            continue;
        auto *slotItem = new QTreeWidgetItem(this, {it.key()});
        // Enabled only: a slot row can be neither selected nor dragged.
        slotItem->setFlags(Qt::ItemIsEnabled);
        for (int i = 0; i < it.value()->fieldCount(); ++i) {
            auto *f = new QTreeWidgetItem(slotItem, {it.value()->field(i)->fieldName});
            f->setData(0, SlotRole, it.key());
            f->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
        slotItem->setExpanded(true);
    }
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString slot = item->data(0, SlotRole).toString();
        if (!slot.isEmpty())
            emit fieldChosen(slot, item->text(0));
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu appears only over a field row; its actions capture slot and field by value.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QTreeWidgetItem *item = itemAt(at);
        const QString slot = item ? item->data(0, SlotRole).toString() : QString();
        if (slot.isEmpty())
            return;
        const QString field = item->text(0);
        QMenu menu(this);
        menu.addAction(tr("Alanı Ekle"), this, [=] { emit fieldChosen(slot, field); });
        menu.addAction(tr("Toplamını Ekle"), this, [=] { emit sumChosen(slot, field); });
        menu.exec(viewport()->mapToGlobal(at));
    });
}

QTreeWidgetItem *DesignerFieldPicker::fieldItem(const QString &slot, const QString &field) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *s = topLevelItem(i);
        // The slot name must match exactly and the field name ignoring case; the first matching
        // field is returned.
        if (s->text(0) != slot)
            continue;
        for (int j = 0; j < s->childCount(); ++j)
            if (s->child(j)->text(0).compare(field, Qt::CaseInsensitive) == 0)
                return s->child(j);
    }
    return nullptr;
}

QStringList DesignerFieldPicker::mimeTypes() const
{
    return {DesignerCanvas::FieldMimeType};
}

QMimeData *DesignerFieldPicker::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Only the first dragged item counts, and a slot row gives no payload.
    if (items.isEmpty() || items.first()->data(0, SlotRole).toString().isEmpty())
        return nullptr;
    const QTreeWidgetItem *item = items.first();
    auto *data = new QMimeData;
    // The payload is slot, newline, field in UTF-8; for example slot frDB and field NAME give
    // "frDB\nNAME".
    data->setData(
        DesignerCanvas::FieldMimeType,
        (item->data(0, SlotRole).toString() + QLatin1Char('\n') + item->text(0)).toUtf8());
    return data;
}
