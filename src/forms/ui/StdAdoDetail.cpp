/*
 * A detail grid that lists the rows of one table linked to the current row of a master data set,
 * with buttons to add, edit, delete, copy, pick, reload, print and export. The caller sets Table,
 * Link, Order, Columns and ReadOnly, then calls reload, which opens TDBD filtered to the master's
 * link value. Every command first posts pending edits through m_commands.postLinked and checks the
 * rights given by applyRights; until then m_gate is null and may() allows everything. Picks,
 * output and closing leave as signals, and the count and balance labels follow the data set's
 * signals.
 */
#include "forms/ui/StdAdoDetail.h"

#include "forms/DataSetTotals.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/ProgramContext.h"
#include "core/SettingsStore.h"
#include "forms/StdFormRights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Every widget gets an object name so that name-based lookups can reach it. DBtnYenile and
// DBtnReload share the caption "&Yenile", but the first starts editing and the second reloads.
TStdAdoDetail::TStdAdoDetail(TFSDM &sdm, TDDSet &master, QWidget *parent)
    : QWidget(parent)
    , m_sdm(sdm)
    , m_master(master)
    , m_commands(&sdm.services())
{
    setObjectName(QStringLiteral("TSD"));
    TDBD = new TDDSet(this, QStringLiteral("TDBD"));
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    lay->addLayout(bar);
    const auto button = [this, bar](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    DBtnKapat = button("DBtnKapat", QStringLiteral("&Kapat"));
    DBtnEkle = button("DBtnEkle", QStringLiteral("&Ekle"));
    DBtnYenile = button("DBtnYenile", QStringLiteral("&Yenile"));
    DBtnSil = button("DBtnSil", QStringLiteral(" &Sil  "));
    DBtnSec = button("DBtnSec", QStringLiteral(" Se&ç "));
    DBtnCogalt = button("DBtnCogalt", QStringLiteral("Ç&oğalt"));
    DBtnYazdir = button("DBtnYazdir", QStringLiteral("Ya&zdır"));
    DBtnExcel = button("DBtnExcel", QStringLiteral("&Excel"));
    DBtnReload = button("DBtnReload", QStringLiteral("&Yenile"));
    DBD = new QTableView(this);
    DBD->setObjectName(QStringLiteral("DBD"));
    DBD->setSelectionBehavior(QAbstractItemView::SelectRows);
    dsDBD = new DDSetModel(TDBD, this);
    DBD->setModel(dsDBD);
    lay->addWidget(DBD);
    auto *bottom = new QHBoxLayout;
    lay->addLayout(bottom);
    DEAra = new QLineEdit(this);
    DEAra->setObjectName(QStringLiteral("DEAra"));
    bottom->addWidget(DEAra);
    DLCount = new QLabel(this);
    DLCount->setObjectName(QStringLiteral("DLCount"));
    bottom->addWidget(DLCount);
    DBakiye = new QLabel(this);
    DBakiye->setObjectName(QStringLiteral("DBakiye"));
    bottom->addWidget(DBakiye);

    connect(DBtnKapat, &QPushButton::clicked, this, &TStdAdoDetail::closePage);
    connect(DBtnEkle, &QPushButton::clicked, this, &TStdAdoDetail::newRow);
    connect(DBtnYenile, &QPushButton::clicked, this, &TStdAdoDetail::editRow);
    connect(DBtnSil, &QPushButton::clicked, this, &TStdAdoDetail::deleteRow);
    connect(DBtnSec, &QPushButton::clicked, this, &TStdAdoDetail::selectRow);
    connect(DBtnCogalt, &QPushButton::clicked, this, &TStdAdoDetail::copyRow);
    connect(DBtnReload, &QPushButton::clicked, this, &TStdAdoDetail::reload);
    connect(DBtnYazdir, &QPushButton::clicked, this, [this] {
        if (TDBD->isActive())
            emit outputRequested(QString());
    });
    connect(DBtnExcel, &QPushButton::clicked, this, [this] {
        if (TDBD->isActive())
            emit outputRequested(QStringLiteral("xls"));
    });
    connect(DEAra, &QLineEdit::textEdited, this, &TStdAdoDetail::search);
    // The data set cursor follows the grid only when the row actually differs and pending edits
    // post; when the post fails, the record position stays where it was.
    connect(DBD->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != TDBD->recNo() && post())
                    TDBD->moveTo(current.row());
            });
    // Resets, state changes, removals and row changes all refresh the count and balance labels.
    for (auto signal : {&TDDSet::dataReset, &TDDSet::stateChanged})
        connect(TDBD, signal, this, &TStdAdoDetail::refreshInfo);
    connect(TDBD, &TDDSet::rowRemoved, this, &TStdAdoDetail::refreshInfo);
    connect(TDBD, &TDDSet::rowChanged, this, &TStdAdoDetail::refreshInfo);
}

// With no gate set, every right is granted; otherwise the gate decides from the granted flag.
bool TStdAdoDetail::may(bool granted) const
{
    return !m_gate || m_gate->may(granted);
}

// Model columns are mapped to fields through fieldIndex, and a column stays visible only when its
// field is listed (case-insensitively); an empty list shows all. With Columns {("ADI", ...)} and
// the fields ADI and SOYADI, the SOYADI column is hidden.
void TStdAdoDetail::showListed(QTableView *view, DDSetModel *model,
                               const QList<QPair<QString, QString>> &columns)
{
    TDDSet *ds = model->dataSet();
    for (int col = 0; col < model->columnCount(); ++col) {
        const QString name = ds->field(model->fieldIndex(col))->fieldName;
        bool listed = columns.isEmpty();
        for (const auto &c : columns)
            listed = listed || c.first.compare(name, Qt::CaseInsensitive) == 0;
        view->setColumnHidden(col, !listed);
    }
}

// A false result stops every caller, so no command runs over an edit that could not be posted.
bool TStdAdoDetail::post()
{
    return m_commands.postLinked(*TDBD, m_master, Link);
}

// The data set is closed only after a successful post, and closeRequested follows the close.
void TStdAdoDetail::closePage()
{
    if (!post())
        return;
    TDBD->close();
    emit closeRequested();
}

// Nothing happens without a table, a detail link field or a successful post. The master value
// reaches the filter as the parameter ":masterField", and an empty master binds a null QVariant.
// An open failure is reported, and the column visibility and info labels are refreshed anyway.
void TStdAdoDetail::reload()
{
    const auto [detailField, masterField] = StdDevRules::splitLink(Link);
    if (Table.isEmpty() || detailField.isEmpty() || !post())
        return;
    TDBD->close();
    TDBD->eTableName = Table;
    TDBD->eOrder = Order;
    for (const auto &c : Columns)
        TDBD->setDisplayLabel(c.first, c.second);
    TDBD->clearParams();
    // the link value reaches the statement as a literal of its own
    TDBD->eFilter = detailField + QStringLiteral("=:") + masterField;
    TDBD->setParam(masterField, m_master.isEmpty() ? QVariant() : m_master.value(masterField));
    try {
        TDBD->open();
        TDBD->last();
    } catch (const std::exception &e) {
        m_commands.failure({}, QString::fromUtf8(e.what()));
    }
    showListed(DBD, dsDBD, Columns);
    refreshInfo();
}

// After the new row starts, the master's link value is copied into the detail link field, when
// both fields exist, so the row belongs to the current master; a failure there is reported and
// focus stays where it was.
void TStdAdoDetail::newRow()
{
    if (!TDBD->isActive() || ReadOnly || !may(m_rights.add) || !post())
        return;
    const auto [detailField, masterField] = StdDevRules::splitLink(Link);
    if (!m_commands.newRow(*TDBD, true))
        return;
    try {
        if (TDBD->findField(detailField) && m_master.findField(masterField))
            TDBD->setValue(detailField, m_master.value(masterField));
    } catch (const std::exception &e) {
        m_commands.failure({}, QString::fromUtf8(e.what()));
        return;
    }
    DBD->setFocus();
}

// After the data set enters edit mode, the grid's editor opens on the current cell.
void TStdAdoDetail::editRow()
{
    if (!TDBD->isActive() || TDBD->isEmpty() || ReadOnly || !may(m_rights.edit))
        return;
    if (!m_commands.editRow(*TDBD))
        return;
    const QModelIndex i = DBD->currentIndex();
    if (i.isValid())
        DBD->edit(i);
}

// Only the current record (recNo) is deleted; the labels are refreshed right after.
void TStdAdoDetail::deleteRow()
{
    if (!TDBD->isActive() || TDBD->isEmpty() || ReadOnly || !may(m_rights.del))
        return;
    m_commands.deleteRows(*TDBD, {TDBD->recNo()});
    refreshInfo();
}

// Needs both the copy and the add right, the same as the enabling rule in applyRights.
void TStdAdoDetail::copyRow()
{
    if (!TDBD->isActive() || TDBD->isEmpty() || ReadOnly || !may(m_rights.copy)
        || !may(m_rights.add) || !post())
        return;
    m_commands.copyRow(*TDBD, StdDevRules::CopyRule::KeysOnly);
}

// ReadOnly is not checked, so picking still works in a read-only detail.
void TStdAdoDetail::selectRow()
{
    if (!TDBD->isActive() || TDBD->isEmpty() || !may(m_rights.select) || !post())
        return;
    emit picked(RecordCommands::firstValue(*TDBD));
}

bool TStdAdoDetail::search(const QString &text)
{
    // the detail rows in memory are searched in the first listed column
    if (!TDBD->isActive() || text.isEmpty())
        return false;
    // The first entry of Columns is used, or else the data set's first field; date and time fields
    // are never searched.
    const QString name = Columns.isEmpty()
        ? (TDBD->fieldCount() > 0 ? TDBD->field(0)->fieldName : QString())
        : Columns.first().first;
    const TField *f = TDBD->findField(name);
    if (!f || FieldKinds::isDateTime(f->kind))
        return false;
    const int row = StdDevRules::findRow(*TDBD, *f, text);
    if (row < 0)
        return false;
    TDBD->moveTo(row);
    DBD->setCurrentIndex(dsDBD->index(row, dsDBD->columnOfField(f->fieldName)));
    return true;
}

// The gate is kept by address, so it must stay alive while this widget calls may(). ReadOnly is
// read at this call, so buttons keep their state if it changes later, although each command checks
// it again. Print and Excel also need output. The Excel button's visibility follows a setting
// whose default is "1".
void TStdAdoDetail::applyRights(const StdFormRights &gate, const Rights::FormRights &rights,
                                bool output)
{
    m_gate = &gate;
    m_rights = rights;
    const bool writable = !ReadOnly;
    DBtnEkle->setEnabled(writable && may(rights.add));
    DBtnYenile->setEnabled(writable && may(rights.edit));
    DBtnSil->setEnabled(writable && may(rights.del));
    DBtnCogalt->setEnabled(writable && may(rights.copy) && may(rights.add));
    DBtnSec->setEnabled(may(rights.select));
    DBtnYazdir->setEnabled(may(rights.print) && output);
    const bool excel = m_sdm.settings().ConfigRead(QStringLiteral("Genel"),
                                                   QStringLiteral("Detay Listede Excel Aktif"),
                                                   QStringLiteral("1"))
        == QLatin1String("1");
    DBtnExcel->setVisible(excel);
    DBtnExcel->setEnabled(may(rights.send) && output);
    DBD->setEditTriggers(may(rights.edit) && writable
                             ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

// With both BORC and ALACAK present, BABHesapla fills the text, which stays empty while items are
// being deleted. With BORC alone, it shows "Bakiye : " and the balance to 2 decimals, or 0 while
// deleting. With neither field, the label is cleared. An exception shows the translated failure
// message.
void TStdAdoDetail::refreshInfo()
{
    if (!TDBD->isActive()) {
        DLCount->clear();
        DBakiye->clear();
        return;
    }
    DLCount->setText(StdDevRules::listCountText(TDBD->recordCount(),
                                                m_sdm.context().foreignLanguage, false));
    const bool debit = TDBD->findField(QStringLiteral("BORC"));
    const bool credit = TDBD->findField(QStringLiteral("ALACAK"));
    // While the central data module deletes items the rows are going: no walk over them.
    const bool deleting = m_sdm.DeletingItems;
    QString text;
    try {
        if (debit && credit && !deleting)
            text = DataSetTotals::BABHesapla(*TDBD, QStringLiteral("BORC"), QStringLiteral("ALACAK"));
        else if (debit && !credit)
            text = QStringLiteral("Bakiye : ")
                + DataSetTotals::numberText(
                    deleting ? 0.0 : DataSetTotals::BakiyeHesapla(*TDBD, QStringLiteral("BORC")),
                    2);
    } catch (const std::exception &) {
        text = m_commands.tr(QStringLiteral("Bakiye Hesaplanamadı "));
    }
    DBakiye->setText(text);
}
