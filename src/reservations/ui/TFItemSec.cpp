/*
 * Shows a list of (id, name) items as a grid of tiles, fills it row by row, and returns the id of
 * the tile the user picks. choose() builds the dialog, runs the optional onCreated hook, executes
 * it modally and returns chosenId(). accept() stores the current tile's id in m_chosen and closes
 * only when one exists. The search box and the heading click work on m_items and m_query, which
 * setItems and setQueryText keep.
 */
#include "reservations/ui/TFItemSec.h"

#include "core/Messages.h"
#include "core/TurkishText.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Tile size in pixels; it sets the default section sizes and, with Columns and VisibleRows, the
// fixed size of the grid.
constexpr int TileWidth = 150;
constexpr int TileHeight = 24;
// Each tile stores its item id under Qt::UserRole; currentId reads it back from there.
constexpr int IdRole = Qt::UserRole;

} // namespace

// The text of the Post button becomes "&Seç", so it goes through accept() on the current tile.
TFItemSec::TFItemSec(QWidget *parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FItemSec"));
    setWindowTitle(QStringLiteral("Uygun Seçenekler"));
    BtnPost->setText(QStringLiteral("&Seç"));

    edAra = new QLineEdit(Panel3);
    edAra->setObjectName(QStringLiteral("edAra"));
    grdItems = new QTableWidget(Panel3);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setColumnCount(Columns);
    grdItems->horizontalHeader()->hide();
    grdItems->verticalHeader()->hide();
    grdItems->horizontalHeader()->setDefaultSectionSize(TileWidth);
    grdItems->verticalHeader()->setDefaultSectionSize(TileHeight);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItems->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdItems->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int frame = 2 * grdItems->frameWidth();
    // The fixed size shows exactly six tiles across and twenty rows down: 6 × 150 = 900 plus the
    // frames and 18 pixels in width, and 20 × 24 = 480 plus the frames in height.
    grdItems->setFixedSize(Columns * TileWidth + frame + 18, VisibleRows * TileHeight + frame);

    auto *layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(edAra);
    layout->addWidget(grdItems, 1);

    Panel2->installEventFilter(this); // the heading shows the statement when clicked
    connect(edAra, &QLineEdit::textEdited, this, [this](const QString &text) { search(text); });
    // In the last row, cells past the final item have no item; a click there is ignored.
    connect(grdItems, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (grdItems->item(row, column))
            accept();
    });
}

// Only a mouse release on the heading panel with a stored statement shows that statement; every
// event is still passed on to the base filter.
bool TFItemSec::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel2 && event->type() == QEvent::MouseButtonRelease && !m_query.isEmpty())
        Messages::ShowMessage(m_query);
    return TFSimple::eventFilter(watched, event);
}

std::function<void(TFItemSec &)> &TFItemSec::onCreated()
{
    static std::function<void(TFItemSec &)> hook;
    return hook;
}

// Returns nullopt when the dialog is rejected; an accepted exec() always has an id, because
// accept() closes only when currentId() has one.
std::optional<int> TFItemSec::choose(QWidget *parent, const QList<ResourcePicker::Item> &items,
                                     const QString &query)
{
    TFItemSec dialog(parent);
    dialog.setItems(items);
    dialog.setQueryText(query);
    if (onCreated())
        onCreated()(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenId();
}

// Keeps a copy of the items for search() and clears any earlier choice, so chosenId() is empty
// until the next accept.
void TFItemSec::setItems(const QList<ResourcePicker::Item> &items)
{
    m_items = items;
    m_chosen.reset();
    grdItems->clearContents();
    // Rounds up: for 13 items, (13 + 5) / 6 gives 3 rows, and item 12 lands at row 2, column 0.
    grdItems->setRowCount(int((items.size() + Columns - 1) / Columns));
    for (int i = 0; i < items.size(); ++i) {
        auto *cell = new QTableWidgetItem(items.at(i).name);
        cell->setData(IdRole, items.at(i).id);
        cell->setToolTip(items.at(i).name);
        grdItems->setItem(i / Columns, i % Columns, cell);
    }
    if (!items.isEmpty())
        grdItems->setCurrentCell(0, 0);
}

// Matches from the start of the name, in list order, so the first match wins; empty text matches
// the first item. When nothing matches, the current tile stays where it was.
bool TFItemSec::search(const QString &text)
{
    // Both sides are upper-cased with TurkishText, so "i" and "İ" compare equal under Turkish
    // rules.
    const QString wanted = TurkishText::upper(text);
    for (int i = 0; i < m_items.size(); ++i) {
        if (TurkishText::upper(m_items.at(i).name).startsWith(wanted)) {
            grdItems->setCurrentCell(i / Columns, i % Columns);
            grdItems->scrollToItem(grdItems->item(i / Columns, i % Columns));
            return true;
        }
    }
    return false;
}

// Reads the id from the current tile's UserRole data; returns nullopt when no tile is current,
// e.g. with an empty list.
std::optional<int> TFItemSec::currentId() const
{
    const QTableWidgetItem *cell = grdItems->currentItem();
    if (!cell)
        return std::nullopt;
    return cell->data(IdRole).toInt();
}

void TFItemSec::showEvent(QShowEvent *event)
{
    TFSimple::showEvent(event);
    // Every showing moves the dialog to the same place on screen, and typing then goes to the
    // search box.
    move(200, 100);
    edAra->setFocus();
}

// The dialog stays open when no tile is current; otherwise the id is stored before the base accept
// closes it.
void TFItemSec::accept()
{
    m_chosen = currentId();
    if (!m_chosen)
        return; // nothing to choose: the dialog stays
    TFSimple::accept();
}
