/*
 * Lets the user link rows of one resource kind to rows of another. The first combo box picks the
 * first kind and fills the left list with its rows. The second combo box then offers only the
 * kinds that pair with it, and choosing one fills the right list (rows not yet linked) and the
 * bottom list (rows already linked) for the current left row. Every list keeps the row id in a
 * hidden first column, and currentId reads it back to pass to the ResourceLinks calls. createLink
 * and removeLink write through ResourceLinks at once and then refresh the lists, so the dialog
 * holds no pending changes.
 */
#include "reservations/ui/TFEsleme.h"

#include "core/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Column 0 of every list holds the row id as text; list() hides it, and fill() and currentId()
// rely on this fixed position.
constexpr int IdColumn = 0;

// Builds a read-only table that selects one whole row at a time; the number of titles sets the
// column count, so two titles give ID plus one name column and three give ID, left name and name.
QTableWidget *list(const char *name, const QStringList &titles)
{
    auto *t = new QTableWidget;
    t->setObjectName(QString::fromLatin1(name));
    t->setColumnCount(int(titles.size()));
    t->setHorizontalHeaderLabels(titles);
    t->setColumnHidden(IdColumn, true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    // column titles bold Tahoma, white on maroon
    t->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: #800000; color: white; font-family: Tahoma; font-weight: bold; }"));
    return t;
}

// The names go into the last column; a list of links shows the left row's name before them.
void fill(QTableWidget *t, const QList<ResourceLinks::Item> &items, const QString &leftName = {})
{
    const int nameColumn = t->columnCount() - 1;
    // Setting the count to zero first drops the items of the previous fill, so no old row survives
    // a shorter list.
    t->setRowCount(0);
    t->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        t->setItem(r, IdColumn, new QTableWidgetItem(QString::number(items.at(r).id)));
        // Only a three-column table (the bottom list) has a separate column 1; in a two-column
        // table nameColumn is 1, and writing leftName there would be overwritten by the item's
        // name.
        if (nameColumn > 1)
            t->setItem(r, 1, new QTableWidgetItem(leftName));
        t->setItem(r, nameColumn, new QTableWidgetItem(items.at(r).name));
    }
    // The first row is made current so leftId(), createLink and removeLink have a row to work on
    // without a click; an empty list leaves no current row.
    if (!items.isEmpty())
        t->setCurrentCell(0, nameColumn);
}

void setTitles(QTableWidget *t, const QStringList &words)
{
    // The hidden ID column keeps its title, so the visible titles follow the chosen kind words,
    // e.g. {"ID", t1, t2} for the bottom list.
    t->setHorizontalHeaderLabels(QStringList{QStringLiteral("ID")} + words);
}

// Returns the id text of the current row, or an invalid QVariant when no row is current or its id
// cell is missing; callers use isValid() to tell the two apart.
QVariant currentId(const QTableWidget *t)
{
    const int row = t->currentRow();
    if (row < 0 || !t->item(row, IdColumn))
        return {};
    return t->item(row, IdColumn)->text();
}

} // namespace

// m_links is built on the session data module; every query and write of the dialog goes through
// it.
TFEsleme::TFEsleme(TFSDM &sdm, QWidget *parent)
    : TFSimple(parent)
    , m_links(sdm)
{
    setObjectName(QStringLiteral("FEsleme"));
    setWindowTitle(QStringLiteral("Eşleme Tanımları"));
    BtnPost->setText(QStringLiteral("&Tamam"));
    BtnVazgec->hide(); // the links are written as they are made: nothing to cancel

    // Only the first combo box is filled here; the second is filled by chooseFirst once the first
    // kind is known.
    cbTablo1 = new QComboBox;
    cbTablo1->setObjectName(QStringLiteral("cbTablo1"));
    cbTablo1->addItems(ResourceLinks::firstWords());
    // Index -1 leaves the box blank, so nothing is loaded until the user picks a kind.
    cbTablo1->setCurrentIndex(-1);
    cbTablo2 = new QComboBox;
    cbTablo2->setObjectName(QStringLiteral("cbTablo2"));
    grdTablo1 = list("grdTablo1", {QStringLiteral("ID"), QStringLiteral("Adı")});
    grdUygun = list("grdUygun", {QStringLiteral("ID"), QStringLiteral("Adı")});
    grdEslesen = list("grdEslesen", {QStringLiteral("ID"), QStringLiteral("Adı"), QStringLiteral("Adı")});
    btnOlustur = new QPushButton(QStringLiteral("Oluştur"));
    btnOlustur->setObjectName(QStringLiteral("btnOlustur"));
    btnGeriAl = new QPushButton(QStringLiteral("Geri Al"));
    btnGeriAl->setObjectName(QStringLiteral("btnGeriAl"));

    auto *grid = new QGridLayout(Panel3);
    auto *l1 = new QLabel(QStringLiteral("1. Tablo"));
    l1->setBuddy(cbTablo1);
    auto *l2 = new QLabel(QStringLiteral("2. Tablo"));
    l2->setBuddy(cbTablo2);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(cbTablo1, 0, 1);
    grid->addWidget(l2, 0, 2);
    grid->addWidget(cbTablo2, 0, 3);
    grid->addWidget(grdTablo1, 1, 0, 2, 2);
    grid->addWidget(grdUygun, 1, 2, 1, 2);
    grid->addWidget(btnOlustur, 2, 2);
    grid->addWidget(btnGeriAl, 2, 3);
    grid->addWidget(grdEslesen, 3, 0, 1, 4);
    resize(760, 600);

    // activated fires on a user's choice, not on setCurrentText, so chooseFirst and chooseSecond
    // can set the text themselves without running twice.
    connect(cbTablo1, &QComboBox::activated, this, [this] { chooseFirst(cbTablo1->currentText()); });
    connect(cbTablo2, &QComboBox::activated, this, [this] { chooseSecond(cbTablo2->currentText()); });
    // Clicking another left row reloads the right and bottom lists for that row; with no second
    // kind chosen, fillLinks shows its message instead.
    connect(grdTablo1, &QTableWidget::cellClicked, this, [this] { fillLinks(); });
    connect(btnOlustur, &QPushButton::clicked, this, &TFEsleme::createLink);
    // A double-click on an available row links it, just like "Oluştur"; createLink returns early
    // when either list has no current row.
    connect(grdUygun, &QTableWidget::cellDoubleClicked, this, &TFEsleme::createLink);
    connect(btnGeriAl, &QPushButton::clicked, this, &TFEsleme::removeLink);
    connect(grdEslesen, &QTableWidget::cellDoubleClicked, this, &TFEsleme::removeLink);
}

// A function-local static: one hook shared by every dialog that run() makes, empty until someone
// assigns it.
std::function<void(TFEsleme &)> &TFEsleme::onCreated()
{
    static std::function<void(TFEsleme &)> hook;
    return hook;
}

// The hook runs after construction and before exec(), so it can set up or drive the dialog; exec()
// returns the modal result.
int TFEsleme::run(TFSDM &sdm)
{
    TFEsleme dialog(sdm);
    if (onCreated())
        onCreated()(dialog);
    return dialog.exec();
}

// Both buttons stay disabled until fillLinks has loaded lists for a second kind, so nothing can be
// linked before both kinds are known.
void TFEsleme::showEvent(QShowEvent *event)
{
    TFSimple::showEvent(event);
    btnOlustur->setEnabled(false);
    btnGeriAl->setEnabled(false);
    cbTablo1->setFocus();
}

// Choosing a new first kind empties everything that depends on it: the second kind, the right and
// bottom lists, and the buttons.
void TFEsleme::chooseFirst(const QString &word)
{
    // Lets callers other than the combo box pass a word; the box is updated only when it shows
    // something else.
    if (cbTablo1->currentText() != word)
        cbTablo1->setCurrentText(word);
    setTitles(grdTablo1, {word});
    fill(grdTablo1, m_links.left(word));
    // only the words that make a link table with the first one
    cbTablo2->clear();
    cbTablo2->addItems(ResourceLinks::secondWords(word));
    cbTablo2->setCurrentIndex(-1);
    // The lists are emptied but keep their old titles until fillLinks sets new ones.
    grdUygun->setRowCount(0);
    grdEslesen->setRowCount(0);
    btnOlustur->setEnabled(false);
    btnGeriAl->setEnabled(false);
}

// After syncing the combo box, it reloads both lower lists for the current left row.
void TFEsleme::chooseSecond(const QString &word)
{
    if (cbTablo2->currentText() != word)
        cbTablo2->setCurrentText(word);
    fillLinks();
}

QVariant TFEsleme::leftId() const
{
    return currentId(grdTablo1);
}

// Reads column 1 of the left list, which is its name column because that list has only ID and
// name; returns an empty string when no row is current.
QString TFEsleme::leftName() const
{
    const int row = grdTablo1->currentRow();
    return row >= 0 && grdTablo1->item(row, 1) ? grdTablo1->item(row, 1)->text() : QString();
}

// Fetches the available rows and the existing links of the first kind's current row with the
// second kind; with no left row, leftId() is invalid and is passed on as is.
void TFEsleme::fillLinks()
{
    if (cbTablo2->currentText().isEmpty()) {
        Messages::ShowMessage(ResourceLinks::ChooseSecond);
        cbTablo2->setFocus();
        return;
    }
    const QString t1 = cbTablo1->currentText();
    const QString t2 = cbTablo2->currentText();
    setTitles(grdUygun, {t2});
    setTitles(grdEslesen, {t1, t2});
    // The bottom list also shows the left row's name in its middle column, so every link reads as
    // a pair.
    fill(grdUygun, m_links.available(t1, t2, leftId()));
    fill(grdEslesen, m_links.links(t1, t2, leftId()), leftName());
    btnOlustur->setEnabled(true);
    btnGeriAl->setEnabled(true);
}

// Needs a current row on both the left and the right; when create reports failure, the lists are
// left untouched.
void TFEsleme::createLink()
{
    const QVariant id2 = currentId(grdUygun);
    if (!leftId().isValid() || !id2.isValid())
        return;
    if (!m_links.create(cbTablo1->currentText(), cbTablo2->currentText(), leftId(), id2))
        return;
    // The linked row is dropped from the right list locally instead of reloading it, and only the
    // bottom list is fetched again.
    grdUygun->removeRow(grdUygun->currentRow());
    fill(grdEslesen, m_links.links(cbTablo1->currentText(), cbTablo2->currentText(), leftId()), leftName());
}

// Unlinks the current bottom row from the current left row; nothing happens when either is
// missing.
void TFEsleme::removeLink()
{
    const QVariant id2 = currentId(grdEslesen);
    if (!leftId().isValid() || !id2.isValid())
        return;
    // Both lower lists are fetched again on success, so the unlinked row shows up among the
    // available ones.
    if (m_links.remove(cbTablo1->currentText(), cbTablo2->currentText(), leftId(), id2))
        fillLinks();
}
