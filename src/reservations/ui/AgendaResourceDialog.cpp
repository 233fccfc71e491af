/*
 * A modal dialog listing the agenda's resource columns as checkable rows, each carrying its id,
 * where their order and visibility are rearranged. setResources() fills the list from
 * AgendaResourceOrder's arrangement of the loaded resources, moveCurrent() shifts a row, and
 * order() reads the list back. ask() ties them together around the onCreated() hook and exec().
 */
#include "reservations/ui/AgendaResourceDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Item data role that holds each row's resource id.
constexpr int IdRole = Qt::UserRole;

} // namespace

AgendaResourceDialog::AgendaResourceDialog(QWidget *parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FAjandaKaynak"));
    setWindowTitle(QStringLiteral("Kaynak Düzeni"));
    BtnPost->setText(QStringLiteral("&Tamam"));

    LBKaynak = new QListWidget(Panel3);
    LBKaynak->setObjectName(QStringLiteral("LBKaynak"));
    BYukari = new QPushButton(QStringLiteral("Yukarı"), Panel3);
    BYukari->setObjectName(QStringLiteral("BYukari"));
    BAsagi = new QPushButton(QStringLiteral("Aşağı"), Panel3);
    BAsagi->setObjectName(QStringLiteral("BAsagi"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BYukari);
    buttons->addWidget(BAsagi);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(Panel3);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(LBKaynak, 1);
    layout->addLayout(buttons);
    // Both buttons go through moveCurrent, which ignores a move past either end.
    connect(BYukari, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(BAsagi, &QPushButton::clicked, this, [this] { moveCurrent(1); });
}

std::function<void(AgendaResourceDialog &)> &AgendaResourceDialog::onCreated()
{
    static std::function<void(AgendaResourceDialog &)> hook;
    return hook;
}

std::optional<AgendaResourceOrder> AgendaResourceDialog::ask(QWidget *parent,
                                                             const QVector<AgendaResource> &loaded,
                                                             const AgendaResourceOrder &order)
{
    AgendaResourceDialog dialog(parent);
    dialog.setResources(loaded, order);
    if (onCreated())
        onCreated()(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.order();
}

void AgendaResourceDialog::setResources(const QVector<AgendaResource> &loaded,
                                        const AgendaResourceOrder &order)
{
    LBKaynak->clear();
    // Rows follow order.ordered(loaded); a resource whose id is in order.hidden starts unticked,
    // and every other one starts ticked.
    for (const AgendaResource &r : order.ordered(loaded)) {
        auto *item = new QListWidgetItem(r.caption, LBKaynak);
        item->setData(IdRole, r.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(order.hidden.contains(r.id) ? Qt::Unchecked : Qt::Checked);
    }
    // The first row becomes current, so the move buttons work without a click first.
    if (LBKaynak->count() > 0)
        LBKaynak->setCurrentRow(0);
}

AgendaResourceOrder AgendaResourceDialog::order() const
{
    AgendaResourceOrder out;
    // The new ids follow the list's row order; every row that is not fully checked lands in
    // hidden.
    for (int i = 0; i < LBKaynak->count(); ++i) {
        const QListWidgetItem *item = LBKaynak->item(i);
        const qint64 id = item->data(IdRole).toLongLong();
        out.ids.append(id);
        if (item->checkState() != Qt::Checked)
            out.hidden.insert(id);
    }
    return out;
}

void AgendaResourceDialog::moveCurrent(int step)
{
    const int from = LBKaynak->currentRow();
    const int to = from + step;
    // With no current row, or a step that leaves the list, nothing happens. Example: with three
    // rows, moving row 2 by 1 targets row 3 and is ignored.
    if (from < 0 || to < 0 || to >= LBKaynak->count())
        return;
    // The item is taken out and reinserted at the target, then made current again, so repeated
    // clicks keep moving the same row.
    QListWidgetItem *item = LBKaynak->takeItem(from);
    LBKaynak->insertItem(to, item);
    LBKaynak->setCurrentRow(to);
}
