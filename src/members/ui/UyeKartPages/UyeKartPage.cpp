/*
 * Base of the member card's pages: it builds a page's editors from FieldRow tables and binds each
 * one to a field through the card. It can also attach one member-filtered detail table with a grid
 * and a command bar. Pages call attachTable before gridPanel, because gridPanel and the lookups
 * read the table and the lookup list it stores. The table follows the card's master data set,
 * inserting needs a saved member, and each new row gets the member id before the page's newRow
 * fills its defaults. Lookup values are read once per open and copied into calculated fields row
 * by row.
 */
#include "UyeKartPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/TurkishText.h"
#include "core/Messages.h"
#include "forms/StdDevRules.h"
#include "members/MemberCardService.h"
#include "members/ui/TFUyeKart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValidator>

namespace {

const QDate EmptyDate(1900, 1, 1); // a date edit at this date shows and gives no value
// Every attached table uses this filter, so it holds only rows whose UYEID equals the bound
// parameter.
const QString MemberFilter = QStringLiteral("UYEID=:UYEID");

// Typed text in upper case (Turkish dotted and dotless i).
class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Every input is accepted after it is rewritten, so typing never fails and no intermediate
        // state is reported.
        input = TurkishText::upper(input);
        return Acceptable;
    }
};

// Gives the object-name prefix for an editor with no explicit name, so "E" + "BOY" gives "EBOY"
// and a choice on KANGRUBU gives "CBKANGRUBU".
QString prefixOf(FieldEditor editor)
{
    switch (editor) {
    case FieldEditor::Line:
    case FieldEditor::Upper:
        return QStringLiteral("E");
    case FieldEditor::Date:
        return QStringLiteral("DT");
    case FieldEditor::Time:
        return QStringLiteral("TM");
    case FieldEditor::Choice:
    case FieldEditor::Words:
    case FieldEditor::Lookup:
    case FieldEditor::Check:
        return QStringLiteral("CB");
    case FieldEditor::Label:
        return QStringLiteral("L");
    }
    return QString();
}

// Runs a command of a list bar; failures are shown.
void run(const std::function<void()> &step)
{
    try {
        // EAbort is swallowed silently and any other std::exception becomes an error message, so
        // no failure leaves the slot.
        step();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

} // namespace

UyeKartPage::UyeKartPage(TFUyeKart &card, const char *name, bool scrolls)
    : m_card(card)
    , m_body(this)
{
    setObjectName(QString::fromLatin1(name));
    if (!scrolls)
        return;
    // a form taller than a low screen scrolls instead of pushing the window off it
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // With scrolling, rows and groups go into this inner widget; without it, m_body stays the page
    // itself.
    m_body = new QWidget;
    area->setWidget(m_body);
    layout->addWidget(area);
}

TFSDM &UyeKartPage::sdm() const
{
    return m_card.sdm();
}

QPushButton *UyeKartPage::button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so pressing Enter in a field of the page does not trigger the button.
    b->setAutoDefault(false);
    return b;
}

// ------------------------------------------------------------------ field rows

QWidget *UyeKartPage::makeEditor(const FieldRow &row, TDDSet *ds, QWidget *parent)
{
    const QString field = QString::fromLatin1(row.field);
    QWidget *e = nullptr;
    switch (row.editor) {
    case FieldEditor::Line:
    case FieldEditor::Upper: {
        auto *line = new QLineEdit(parent);
        if (row.length > 0)
            line->setMaxLength(row.length);
        if (row.editor == FieldEditor::Upper)
            line->setValidator(new UpperCaseValidator(line));
        e = line;
        break;
    }
    case FieldEditor::Date: {
        auto *date = new QDateEdit(parent);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // The minimum date together with a blank special value text makes a date edit set to 1
        // January 1900 show nothing.
        date->setMinimumDate(EmptyDate);
        date->setSpecialValueText(QStringLiteral(" "));
        date->setCalendarPopup(true);
        e = date;
        break;
    }
    case FieldEditor::Time: {
        auto *time = new QTimeEdit(parent);
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        e = time;
        break;
    }
    case FieldEditor::Choice: {
        // the chosen text is stored cut to the column's width
        auto *box = new QComboBox(parent);
        // The first, empty entry has a null value, so the field can be cleared back to null.
        box->addItem(QString(), QVariant());
        for (const QString &t : row.choices)
            box->addItem(t, row.length > 0 ? QVariant(t.left(row.length)) : QVariant(t));
        e = box;
        break;
    }
    case FieldEditor::Words: {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        if (row.length > 0)
            box->lineEdit()->setMaxLength(row.length);
        e = box;
        break;
    }
    case FieldEditor::Lookup:
        e = new QComboBox(parent);
        break;
    case FieldEditor::Check:
        e = new QCheckBox(QString::fromUtf8(row.label), parent);
        break;
    case FieldEditor::Label:
        e = new QLabel(parent);
        e->setProperty("Tag", 7); // values are not translated
        break;
    }
    // Only the first editor made for a field is kept in m_editors; a later editor for the same
    // field is still bound but not recorded.
    e->setObjectName(row.name ? QString::fromLatin1(row.name) : prefixOf(row.editor) + field);
    m_card.bindField(e, field, ds);
    if (!m_editors.contains(field))
        m_editors.insert(field, e);
    return e;
}

int UyeKartPage::addRows(QGridLayout *grid, const QVector<FieldRow> &rows, TDDSet *ds, int pairs,
                         int firstLine)
{
    QWidget *parent = grid->parentWidget();
    int slot = -1;
    QHBoxLayout *current = nullptr;
    // Each row that starts a new cell takes the next slot, and slots run across `pairs`
    // label-and-editor column pairs before moving to the next line.
    for (const FieldRow &row : rows) {
        QWidget *e = makeEditor(row, ds, parent);
        const int stretch
            = row.editor == FieldEditor::Label || row.editor == FieldEditor::Check ? 0 : 1;
        // A null-label row that follows another row goes into that row's cell on the same line,
        // and m_cells maps its field to that same cell.
        if (!row.label && current) {
            // beside the previous row's editor
            current->addWidget(e, stretch);
            m_cells.insert(QString::fromLatin1(row.field), current);
            continue;
        }
        ++slot;
        const int line = firstLine + slot / pairs;
        // For example, with pairs 2, slot 3 lands on line firstLine + 1 at grid column 2.
        const int column = (slot % pairs) * 2;
        current = new QHBoxLayout;
        current->setContentsMargins(0, 0, 0, 0);
        m_cells.insert(QString::fromLatin1(row.field), current);
        // A check box carries its own caption, so it sits in the label column and its cell stays
        // empty for rows added beside it.
        if (row.editor == FieldEditor::Check) {
            grid->addWidget(e, line, column);
            grid->addLayout(current, line, column + 1);
        } else if (!row.label || !*row.label) {
            current->addWidget(e, stretch);
            grid->addLayout(current, line, column, 1, 2);
        } else {
            auto *label = new QLabel(QString::fromUtf8(row.label), parent);
            label->setBuddy(e);
            grid->addWidget(label, line, column);
            current->addWidget(e, stretch);
            grid->addLayout(current, line, column + 1);
        }
    }
    // Returns the line after the last one used, so 5 rows at pairs 2 end at slot 4 and give
    // firstLine + 3, and no rows give firstLine.
    return firstLine + (slot + pairs) / pairs;
}

QGroupBox *UyeKartPage::rowGroup(const QString &title, const char *name,
                                 const QVector<FieldRow> &rows, TDDSet *ds, int pairs)
{
    auto *box = new QGroupBox(title, m_body);
    box->setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(box);
    // the rows keep their height; what is left goes below them
    grid->setRowStretch(addRows(grid, rows, ds, pairs), 1);
    return box;
}

// ------------------------------------------------------------------ the attached table

TDDSet *UyeKartPage::attachTable(const QString &name, const QString &table, const QString &order,
                                 const QVector<QPair<QString, StdLookup>> &lookups)
{
    // The data set is parented to the card, not to the page.
    auto *ds = new TDDSet(&m_card, name);
    ds->setConnection(&sdm().DB);
    ds->eTableName = table;
    ds->eFilter = MemberFilter;
    ds->eOrder = order;
    // Rows follow the card's master data set.
    ds->setMaster(m_card.tDBG);
    ds->BeforeInsert = [this](TDDSet &) {
        // rows of a member that is not saved would belong to nobody
        if (!m_card.memberSaved())
            throw EException(sdm().services().tr(MemberCardService::MemberNotSaved));
    };
    ds->AfterInsert = [this](TDDSet &d) {
        d.setValue(QStringLiteral("UYEID"), m_card.memberId());
        // UYEID is set before newRow runs, so a page's defaults can read it.
        newRow(d);
    };
    // A page holds one table: a later call replaces both the lookups and m_table.
    m_lookups = lookups;
    ds->BeforeOpen = [this](TDDSet &) {
        // The lookup values are cleared and read again on each open, so changes to the lookup
        // tables show after a reopen.
        m_lookupValues.clear();
        for (const auto &l : std::as_const(m_lookups))
            m_lookupValues.insert(l.first, readLookupValues(sdm().DB, l.second));
    };
    ds->OnCalcFields = [this](TDDSet &d) {
        for (const auto &l : std::as_const(m_lookups)) {
            if (TField *f = d.findField(l.first))
                f->setValue(m_lookupValues.value(l.first).value(lookupKey(d, l.second)));
        }
    };
    m_table = ds;
    return ds;
}

QWidget *UyeKartPage::gridPanel(TStdGridView **view, const QString &name,
                                const QVector<StdGridColumn> &columns)
{
    // Uses the table from the last attachTable call, which must come first.
    TDDSet *ds = m_table;
    auto *panel = new QWidget(m_body);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *bar = new QToolBar(panel);
    bar->setObjectName(QStringLiteral("Bar") + name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *grid = new TStdGrid(panel, QStringLiteral("cx") + name, name);
    TStdGridView *v = grid->view();
    v->setDataSet(ds, QStringLiteral("ds") + name);
    v->setDesignColumns(columns); // the captions become the fields' labels
    for (const auto &l : std::as_const(m_lookups))
        v->setLookup(l.first, l.second);
    v->setFilterRowVisible(false);
    v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       | QAbstractItemView::AnyKeyPressed);
    bool footer = false;
    for (const StdGridColumn &c : columns)
        footer = footer || c.summary != GridGroupModel::Summary::None;
    grid->setFooterVisible(footer);
    connect(v, &TStdGridView::currentSourceRowChanged, this, [ds, v](int row) {
        try {
            // If moving to the new row fails, the grid is put back on the data set's current row
            // so both agree, and an abort does this without a message.
            ds->moveTo(row);
        } catch (const EAbort &) {
            v->selectSourceRow(ds->recNo());
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
            v->selectSourceRow(ds->recNo());
        }
    });
    QAction *add = bar->addAction(QStringLiteral("Ekle"));
    add->setObjectName(QStringLiteral("AEkle") + name);
    connect(add, &QAction::triggered, this, [ds, v] {
        run([ds, v] {
            // Adding to a closed table opens it first.
            if (!ds->isActive())
                ds->open();
            ds->append();
            v->selectSourceRow(ds->recNo());
        });
    });
    QAction *save = bar->addAction(QStringLiteral("Kaydet"));
    save->setObjectName(QStringLiteral("AKaydet") + name);
    connect(save, &QAction::triggered, this, [ds] {
        run([ds] {
            if (ds->state() == TDDSet::State::Edit || ds->state() == TDDSet::State::Insert)
                ds->post();
        });
    });
    QAction *cancel = bar->addAction(QStringLiteral("Vazgeç"));
    cancel->setObjectName(QStringLiteral("AVazgec") + name);
    connect(cancel, &QAction::triggered, this, [ds] { run([ds] { ds->cancel(); }); });
    QAction *remove = bar->addAction(QStringLiteral("Sil"));
    remove->setObjectName(QStringLiteral("ASil") + name);
    connect(remove, &QAction::triggered, this, [ds] {
        // Deleting needs an open, non-empty table and a confirmed question; otherwise nothing
        // happens.
        if (!ds->isActive() || ds->isEmpty() || !Messages::ConfirmDestructive(StdDevRules::deleteQuestion(1)))
            return;
        run([ds] {
            if (ds->state() == TDDSet::State::Insert) {
                // An unsaved new row is only discarded, because there is no stored row to delete.
                ds->cancel();
                return;
            }
            // Pending edits are dropped before the stored row is deleted.
            if (ds->state() == TDDSet::State::Edit)
                ds->cancel();
            ds->deleteRecord();
        });
    });
    layout->addWidget(bar);
    layout->addWidget(grid, 1);
    *view = v;
    return panel;
}
