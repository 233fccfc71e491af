/*
 * Lets the user pick fields of a table by moving them between a source list and a chosen list. The
 * constructor checks the table name, reads the columns from an empty query and wires the move
 * buttons and double-clicks. Aktar asks the virtual result for the output, stores it, emits
 * selectReady and accepts the dialog. The base class builds a SELECT with an optional star and
 * sort field, and TFKolonD hides those controls and returns the chosen names joined with commas.
 */
#include "reports/ui/TFAlanSec.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "reports/FieldSelect.h"
#include "session/TFSDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFAlanSec::TFAlanSec(TFSDM &sdm, const QString &table, QWidget *parent)
    : QDialog(parent)
    , m_table(table.trimmed())
{
    setObjectName(QStringLiteral("FAlanSec"));
    setWindowTitle(QStringLiteral("Alan Seçimi"));
    // The name is concatenated into the SELECT below, so it is checked before any query runs; the
    // message shows the untrimmed argument.
    if (!FieldSelect::isTableName(m_table))
        throw EException(QStringLiteral("Geçersiz tablo adı : ") + table);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Alan Seçenekleri")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Seçilenler")), 0, 2);
    LBKaynak = new QListWidget(this);
    LBKaynak->setObjectName(QStringLiteral("LBKaynak"));
    LBKaynak->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBSecilen = new QListWidget(this);
    LBSecilen->setObjectName(QStringLiteral("LBSecilen"));
    LBSecilen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(LBKaynak, 1, 0);
    grid->addWidget(LBSecilen, 1, 2);
    auto *moves = new QVBoxLayout;
    auto button = [this, moves](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        moves->addWidget(b);
        return b;
    };
    BEkle = button("BEkle", QStringLiteral(">"));
    BTumEkle = button("BTumEkle", QStringLiteral(">>"));
    BCikar = button("BCikar", QStringLiteral("<"));
    BTumCikar = button("BTumCikar", QStringLiteral("<<"));
    BYukari = button("BYukari", QStringLiteral("^"));
    BAsagi = button("BAsagi", QStringLiteral("v"));
    moves->addStretch(1);
    grid->addLayout(moves, 1, 1);

    auto *bottom = new QHBoxLayout;
    auto *sortLabel = new QLabel(QStringLiteral("Sıralama"), this);
    sortLabel->setObjectName(QStringLiteral("LSiralama"));
    CBSiralama = new QComboBox(this);
    CBSiralama->setObjectName(QStringLiteral("CBSiralama"));
    CBTumAlanlar = new QCheckBox(QStringLiteral("Tüm Alanları Seç (*)"), this);
    CBTumAlanlar->setObjectName(QStringLiteral("CBTumAlanlar"));
    BAktar = new QPushButton(QStringLiteral("&Aktar"), this);
    BAktar->setObjectName(QStringLiteral("BAktar"));
    BKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BKapat->setObjectName(QStringLiteral("BKapat"));
    bottom->addWidget(sortLabel);
    bottom->addWidget(CBSiralama, 1);
    bottom->addWidget(CBTumAlanlar);
    bottom->addStretch(1);
    bottom->addWidget(BAktar);
    bottom->addWidget(BKapat);
    grid->addLayout(bottom, 2, 0, 1, 3);

    // the table's fields from an empty result of it
    TDDSet ds(nullptr, QStringLiteral("qAlanSec"));
    ds.setConnection(&sdm.DB);
    // WHERE 1=0 returns no rows, yet the result still lists every column.
    ds.setCommandText(QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE 1=0"));
    ds.open();
    // The leading empty item stands for no sort field.
    CBSiralama->addItem(QString());
    for (int i = 0; i < ds.fieldCount(); ++i) {
        LBKaynak->addItem(ds.field(i)->fieldName);
        CBSiralama->addItem(ds.field(i)->fieldName);
    }
    ds.close();

    connect(BEkle, &QPushButton::clicked, this, [this] { moveSelected(true); });
    connect(BCikar, &QPushButton::clicked, this, [this] { moveSelected(false); });
    connect(BTumEkle, &QPushButton::clicked, this, [this] { moveAll(true); });
    connect(BTumCikar, &QPushButton::clicked, this, [this] { moveAll(false); });
    connect(BYukari, &QPushButton::clicked, this, [this] { moveChosen(-1); });
    connect(BAsagi, &QPushButton::clicked, this, [this] { moveChosen(1); });
    connect(LBKaynak, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(true); });
    connect(LBSecilen, &QListWidget::itemDoubleClicked, this, [this] { moveSelected(false); });
    connect(BAktar, &QPushButton::clicked, this, [this] { Aktar(); });
    connect(BKapat, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
}

TFAlanSec::~TFAlanSec() = default;

QStringList TFAlanSec::chosenFields() const
{
    QStringList out;
    for (int i = 0; i < LBSecilen->count(); ++i)
        out << LBSecilen->item(i)->text();
    return out;
}

void TFAlanSec::moveSelected(bool toChosen)
{
    QListWidget *from = toChosen ? LBKaynak : LBSecilen;
    QListWidget *to = toChosen ? LBSecilen : LBKaynak;
    QList<QListWidgetItem *> items = from->selectedItems();
    // With nothing selected the current item moves alone; with neither, nothing moves.
    if (items.isEmpty() && from->currentItem())
        items << from->currentItem();
    // in the list's order, whatever order they were picked in
    std::sort(items.begin(), items.end(), [from](QListWidgetItem *a, QListWidgetItem *b) {
        return from->row(a) < from->row(b);
    });
    // row() is looked up again for each item because every take shifts the later rows up. Example:
    // items at rows 1 and 3; after row 1 is taken, the second item sits at row 2.
    for (QListWidgetItem *item : items)
        to->addItem(from->takeItem(from->row(item)));
    updateButtons();
}

void TFAlanSec::moveAll(bool toChosen)
{
    QListWidget *from = toChosen ? LBKaynak : LBSecilen;
    QListWidget *to = toChosen ? LBSecilen : LBKaynak;
    // Taking row 0 until the list is empty keeps the list's order and appends after whatever the
    // target already holds.
    while (from->count() > 0)
        to->addItem(from->takeItem(0));
    updateButtons();
}

void TFAlanSec::moveChosen(int step)
{
    const int row = LBSecilen->currentRow();
    const int target = row + step;
    // Example: on the top row (0) with step -1 the target is -1 and nothing moves; with no current
    // row nothing moves either.
    if (row < 0 || target < 0 || target >= LBSecilen->count())
        return;
    QListWidgetItem *item = LBSecilen->takeItem(row);
    LBSecilen->insertItem(target, item);
    // Re-selecting the moved row lets repeated presses keep moving the same field.
    LBSecilen->setCurrentRow(target);
}

// Reordering inside the chosen list leaves both counts unchanged, so only the move methods call
// this.
void TFAlanSec::updateButtons()
{
    const bool source = LBKaynak->count() > 0;
    const bool chosen = LBSecilen->count() > 0;
    BEkle->setEnabled(source);
    BTumEkle->setEnabled(source);
    BCikar->setEnabled(chosen);
    BTumCikar->setEnabled(chosen);
    BYukari->setEnabled(chosen);
    BAsagi->setEnabled(chosen);
}

QString TFAlanSec::result() const
{
    // Uses the chosen list's order, the all-fields box and the sort field, whose empty entry means
    // no sort.
    return FieldSelect::selectText(m_table, chosenFields(), CBTumAlanlar->isChecked(), CBSiralama->currentText());
}

void TFAlanSec::Aktar()
{
    // The text is stored before accept, so a caller reads selectText once exec returns.
    m_selectText = result();
    emit selectReady(m_selectText);
    accept();
}

// The base constructor runs in full first (table check and field load); the result override takes
// effect because Aktar runs only after construction.
TFKolonD::TFKolonD(TFSDM &sdm, const QString &table, QWidget *parent)
    : TFAlanSec(sdm, table, parent)
{
    setObjectName(QStringLiteral("FKolonD"));
    setWindowTitle(QStringLiteral("Kolon Dizayn"));
    CBSiralama->hide();
    CBTumAlanlar->hide();
    // The sort label has no member pointer, so it is found by its object name.
    if (QWidget *label = findChild<QWidget *>(QStringLiteral("LSiralama")))
        label->hide();
}

QString TFKolonD::result() const
{
    // Example: A chosen, then B, gives "A,B"; with nothing chosen the result is an empty string.
    return chosenFields().join(QLatin1Char(','));
}
