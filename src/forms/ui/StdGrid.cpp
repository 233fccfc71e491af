/*
 * Makes the standard data grid. TStdGridView shows a TDDSet through a DDSetModel wrapped in a
 * GridGroupModel; StdFilterHeader adds a row of per-column filter editors under the titles;
 * StdGridFooter paints the summary line; TStdGrid stacks a tool strip, the view and the footer.
 * The view keeps the data set's current row and the grid's current row in step both ways, using
 * m_syncing, m_structural and m_resetting to stop echoes. Layout, sort fields, group field and
 * summaries are kept by field name, so they can be put back after the model resets with other
 * columns. Filter editors are made on demand through cell(); columns without one are painted as
 * empty editors by the filter row.
 */
#include "StdGrid.h"

#include "ElidedLabel.h"

#include "core/DDSet.h"
#include "core/DDSetModel.h"

#include <QApplication>
#include <QListWidget>
#include <QDialogButtonBox>
#include <QDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QDateTimeEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <QSqlQuery>

#include <algorithm>

namespace {

// Tries the formats in order and returns the first valid date, or an invalid one when none fits.
// Qt reads a two-digit year into 1900–1999 and it is then moved a century on: "5.3.24" becomes
// 1924-03-05, then 2024-03-05.
QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *f : {"d.M.yyyy", "d/M/yyyy", "yyyy-MM-dd", "d.M.yy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            if (QLatin1String(f) == QLatin1String("d.M.yy"))
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QVariant dateValue(const QString &text)
{
    const QDate d = parseDate(text);
    // A text that does not parse stays a trimmed string, so the criterion still carries what the
    // user typed.
    return d.isValid() ? QVariant(d) : QVariant(text.trimmed());
}

// The two dates of a typed range ("a - b", "a..b", "a;b").
QPair<QString, QString> splitRange(const QString &text)
{
    // The separators are tried in this order, and the first one found past position 0 splits the
    // text. With none found, the whole text is the first date and the second is empty. Example:
    // "1.3.2024 - 31.3.2024" has no ".." or ";", so " - " splits it into "1.3.2024" and
    // "31.3.2024".
    for (const char *sep : {"..", ";", " - ", "-"}) {
        const int at = text.indexOf(QLatin1String(sep));
        if (at > 0)
            return {text.left(at).trimmed(), text.mid(at + int(qstrlen(sep))).trimmed()};
    }
    return {text.trimmed(), QString()};
}

// Group rows in bold on grey, lookup and calculated columns tinted.
class StdGridDelegate : public QStyledItemDelegate
{
public:
    explicit StdGridDelegate(TStdGridView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    // A date or time field with a display pattern is edited in that pattern (a time of day
    // without its day).
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // The base delegate picks the editor for the value's type. The pattern is replaced only
        // when that editor is a QDateTimeEdit and the column's field has a display format.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *dateTime = qobject_cast<QDateTimeEdit *>(editor);
        const TDDSet *ds = m_view->dataSet();
        const TField *f = dateTime && ds ? ds->findField(m_view->fieldOfColumn(index.column())) : nullptr;
        if (f && !f->displayFormat.isEmpty())
            dateTime->setDisplayFormat(f->displayFormat);
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // Non-data rows are bold, with group headers on one grey and other summary rows on
        // another, and they skip the column tints. On data rows the lookup test comes before the
        // calculated test, because isCalculated also answers true for lookup columns.
        QStyledItemDelegate::initStyleOption(option, index);
        const GridGroupModel *m = m_view->groupModel();
        if (!m)
            return;
        const auto kind = m->rowKind(index.row());
        if (kind != GridGroupModel::RowKind::Data) {
            option->font.setBold(true);
            option->backgroundBrush = QColor(kind == GridGroupModel::RowKind::GroupHeader ? 0xe4e8ee : 0xf1f1f1);
            return;
        }
        const QString field = m_view->fieldOfColumn(index.column());
        if (m_view->lookup(field))
            option->backgroundBrush = QColor(0xeef4ff);
        else if (m_view->isCalculated(field))
            option->backgroundBrush = QColor(0xf4f4ec);
    }

private:
    TStdGridView *m_view;
};

} // namespace

// ================================================================ StdFilterCell

StdFilterCell::StdFilterCell(const QString &field, FieldKind kind, bool timeOfDay, const StdLookup *lookup,
                             QWidget *parent)
    : QWidget(parent)
    , m_field(field.toUpper())
    , m_kind(kind)
    , m_timeOfDay(timeOfDay)
{
    // The object name is "flt" plus the upper-cased field, so every cell of a field gets the same
    // name.
    setObjectName(QStringLiteral("flt") + m_field);
    if (lookup)
        m_lookup = *lookup;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QStringList compare = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                 QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
    // Lookup, text and unknown fields get the text operators, dates without the time-of-day flag
    // also get the range operator, and every other kind gets the six comparisons. The blank and
    // not-blank operators are appended to every list.
    if (m_lookup || FieldKinds::isText(kind) || kind == FieldKind::Unknown)
        m_ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("LIKE"), QStringLiteral("NOT LIKE")};
    else if (FieldKinds::isDateTime(kind) && !timeOfDay)
        m_ops = compare + QStringList{rangeOp()};
    else
        m_ops = compare;
    m_ops << blankOp() << notBlankOp();
    m_op = QStringLiteral("=");

    // A Boolean field without a lookup becomes a three-item combo (empty, Evet, Hayır) with no
    // operator button and no line edit. text, setText and criterion test m_choice for this case.
    if (kind == FieldKind::Boolean && !m_lookup) {
        m_choice = new QComboBox(this);
        m_choice->setObjectName(QStringLiteral("choice"));
        m_choice->addItems({QString(), QStringLiteral("Evet"), QStringLiteral("Hayır")});
        layout->addWidget(m_choice);
        connect(m_choice, &QComboBox::activated, this, &StdFilterCell::changed);
        return;
    }
    m_opButton = new QToolButton(this);
    m_opButton->setObjectName(QStringLiteral("op"));
    m_opButton->setText(m_op);
    m_opButton->setAutoRaise(true);
    m_opButton->setPopupMode(QToolButton::InstantPopup);
    m_opButton->setFocusPolicy(Qt::NoFocus);
    auto *menu = new QMenu(m_opButton);
    for (const QString &op : m_ops)
        menu->addAction(op, this, [this, op] { setOp(op); emit changed(); });
    m_opButton->setMenu(menu);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("value"));
    m_edit->setFrame(false);
    layout->addWidget(m_opButton);
    layout->addWidget(m_edit, 1);
    // applied when the editing ends (Enter or leaving the cell) and the text differs
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        if (m_edit->isModified()) {
            m_edit->setModified(false);
            emit changed();
        }
    });
}

void StdFilterCell::setOp(const QString &op)
{
    // An operator outside m_ops is ignored and the current one stays.
    if (!m_ops.contains(op))
        return;
    m_op = op;
    if (m_opButton)
        m_opButton->setText(op);
}

QString StdFilterCell::text() const
{
    if (m_choice)
        return m_choice->currentText();
    return m_edit->text();
}

void StdFilterCell::setText(const QString &text)
{
    if (m_choice) {
        // An unknown text is found at -1, which falls to index 0, the empty choice.
        m_choice->setCurrentIndex(qMax(0, m_choice->findText(text)));
        return;
    }
    m_edit->setText(text);
    // Clearing the modified flag keeps this programmatic change from emitting changed when the
    // editing next finishes.
    m_edit->setModified(false);
}

void StdFilterCell::clear()
{
    // Neither step emits changed; clearFilter emits once after all cells are cleared.
    setText(QString());
    setOp(QStringLiteral("="));
}

void StdFilterCell::setHint(const QString &hint)
{
    if (m_edit)
        m_edit->setPlaceholderText(hint);
}

// Builds the cell's criterion; std::nullopt means the column does not filter. A lookup column
// compares its shown text, so its kind is String and the lookup's table and keys travel with it.
// Examples: the combo on Hayır gives "=" with false; the blank operator gives "=" with no value;
// "<=" with "5" gives "<=" with "5"; the range operator on a date field with "1.3.2024..5.3.2024"
// gives BETWEEN with two QDates.
std::optional<FilterCriterion> StdFilterCell::criterion() const
{
    FilterCriterion c;
    c.field = m_field;
    c.kind = m_lookup ? FieldKind::String : m_kind;
    c.timeOfDay = m_timeOfDay;
    if (m_lookup) {
        c.lookupKeys = m_lookup->keyFields;
        c.lookupTable = m_lookup->table;
        c.lookupTableKeys = m_lookup->tableKeys;
        c.lookupResult = m_lookup->resultField;
    }
    if (m_choice) {
        if (m_choice->currentIndex() <= 0)
            return std::nullopt;
        c.op = QStringLiteral("=");
        c.value = m_choice->currentIndex() == 1;
        return c;
    }
    // Blank and not-blank need no text, so they are checked before the empty-text return; they map
    // to "=" and "<>" with the value left unset.
    if (m_op == blankOp() || m_op == notBlankOp()) {
        c.op = m_op == blankOp() ? QStringLiteral("=") : QStringLiteral("<>");
        return c;
    }
    const QString t = m_edit->text();
    if (t.trimmed().isEmpty())
        return std::nullopt;
    // Only real dates are parsed; times of day and lookup columns keep the typed text.
    const bool dates = !m_lookup && FieldKinds::isDateTime(m_kind) && !m_timeOfDay;
    if (m_op == rangeOp()) {
        const auto range = splitRange(t);
        c.op = QStringLiteral("BETWEEN");
        c.value = dates ? dateValue(range.first) : QVariant(range.first);
        c.value2 = dates ? dateValue(range.second) : QVariant(range.second);
        return c;
    }
    c.op = m_op;
    c.value = dates ? dateValue(t) : QVariant(t);
    return c;
}

// ================================================================ StdFilterHeader

namespace {

// Sizes of the filter row's editors, measured once on real widgets.
struct FilterRowMetrics
{
    int height = 24;
    int opWidth = 24;
};

const FilterRowMetrics &filterRowMetrics()
{
    // Measured once per process from a default line edit and an operator button set up as in
    // StdFilterCell, with a menu attached so the width is that of a button with a menu. The button
    // is detached from the local menu before both go out of scope.
    static const FilterRowMetrics m = [] {
        FilterRowMetrics out;
        out.height = QLineEdit().sizeHint().height();
        QToolButton op;
        op.setText(QStringLiteral("="));
        op.setAutoRaise(true);
        op.setPopupMode(QToolButton::InstantPopup);
        QMenu menu;
        op.setMenu(&menu);
        out.opWidth = op.sizeHint().width();
        op.setMenu(nullptr);
        return out;
    }();
    return m;
}

bool isChoiceField(TStdGridView *view, const QString &field)
{
    const TDDSet *ds = view->dataSet();
    const TField *f = ds ? ds->findField(field) : nullptr;
    // Repeats the condition under which StdFilterCell makes a combo, so the row paints a combo
    // wherever the cell would have one.
    return f && f->kind == FieldKind::Boolean && !view->lookup(field);
}

} // namespace

// The row under the column titles: paints the columns without an editor as empty editors and
// makes a column's editor when it is clicked or the row takes the keyboard focus.
class StdFilterRow : public QWidget
{
public:
    StdFilterRow(StdFilterHeader *header, TStdGridView *view)
        : QWidget(header)
        , m_header(header)
        , m_view(view)
    {
        setObjectName(QStringLiteral("filterRow"));
        // Tab focus lets the keyboard reach the row, where focusInEvent hands it on to a column's
        // editor.
        setFocusPolicy(Qt::TabFocus);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Paints only the columns that have a field and no editor yet; editors that exist are
        // child widgets that paint themselves over their sections. Each placeholder is an operator
        // button showing "=", the filter hint when there is room, and a divider at the right edge,
        // or a combo frame for choice fields.
        QPainter p(this);
        const QRect dirty = event->rect();
        const FilterRowMetrics &metrics = filterRowMetrics();
        const QString hint = m_view->property("filterRowHint").toString();
        const QColor line = palette().color(QPalette::Midlight);
        for (int v = 0; v < m_header->count(); ++v) {
            const int logical = m_header->logicalIndex(v);
            if (m_header->isSectionHidden(logical))
                continue;
            // sectionViewportPosition follows scrolling and moved sections; sections outside the
            // dirty area are skipped.
            const QRect r(m_header->sectionViewportPosition(logical), 0, m_header->sectionSize(logical), height());
            if (!r.intersects(dirty))
                continue;
            const QString field = m_view->fieldOfColumn(logical);
            if (field.isEmpty() || m_header->existingCell(field))
                continue;
            if (isChoiceField(m_view, field)) {
                QStyleOptionComboBox option;
                option.initFrom(this);
                option.rect = r;
                option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
                style()->drawComplexControl(QStyle::CC_ComboBox, &option, &p, this);
                continue;
            }
            // the operator button as the editor shows it
            QStyleOptionToolButton op;
            op.initFrom(this);
            op.rect = QRect(r.left(), r.top(), qMin(metrics.opWidth, r.width()), r.height());
            op.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            op.state |= QStyle::State_AutoRaise;
            op.subControls = QStyle::SC_ToolButton;
            op.features = QStyleOptionToolButton::HasMenu;
            op.toolButtonStyle = Qt::ToolButtonIconOnly;
            op.text = QStringLiteral("=");
            style()->drawComplexControl(QStyle::CC_ToolButton, &op, &p, this);
            // The hint is drawn only when more than 4 pixels are left beside the button. It starts
            // 2 pixels after the button, stops 2 pixels before the edge and is elided to fit.
            if (!hint.isEmpty() && r.width() > op.rect.width() + 4) {
                p.setPen(palette().color(QPalette::PlaceholderText));
                const QRect text = r.adjusted(op.rect.width() + 2, 0, -2, 0);
                p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                           fontMetrics().elidedText(hint, Qt::ElideRight, text.width()));
            }
            p.setPen(line);
            p.drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 2);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_forwarding)
            return; // the editor left it: it comes back up to the row
        // The section under the click gets its editor made and focused. A click outside any
        // section, or where no editor can open (filter hidden, no field), goes to the base class.
        const int logical = m_header->logicalIndexAt(event->position().toPoint().x());
        StdFilterCell *cell = logical >= 0 ? m_header->openCell(logical, Qt::MouseFocusReason) : nullptr;
        if (!cell) {
            QWidget::mousePressEvent(event);
            return;
        }
        // the click goes on to the part of the new editor under the mouse (operator menu, text)
        forward(cell, event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a release that follows a forwarded press is sent on, and to the same widget, so the
        // editor's button or text sees a full press and release; m_pressed is dropped afterwards.
        if (m_pressed && !m_forwarding) {
            forward(nullptr, event);
            m_pressed = nullptr;
        }
    }

    void focusInEvent(QFocusEvent *event) override
    {
        // the keyboard reaches the row: the editor of the current column (or of the first or
        // last column, as the focus came) takes it
        int logical = -1;
        const bool back = event->reason() == Qt::BacktabFocusReason;
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid() && !m_header->isSectionHidden(current.column())
            && event->reason() != Qt::TabFocusReason && !back)
            logical = current.column();
        for (int i = 0; i < m_header->count() && logical < 0; ++i) {
            // Tab searches from the first visual column and Backtab from the last, skipping hidden
            // sections and columns without a field.
            const int candidate = m_header->logicalIndex(back ? m_header->count() - 1 - i : i);
            if (!m_header->isSectionHidden(candidate) && !m_view->fieldOfColumn(candidate).isEmpty())
                logical = candidate;
        }
        // If no column qualifies or the editor cannot open, the row keeps the focus itself.
        if (logical < 0 || !m_header->openCell(logical, event->reason()))
            QWidget::focusInEvent(event);
    }

private:
    void forward(StdFilterCell *cell, QMouseEvent *event)
    {
        // A new press picks the cell's child under the mouse (the operator button or the edit), or
        // the cell itself; a release passes no cell and reuses that target. m_pressed is a
        // QPointer, so a target deleted in between stops the forwarding.
        if (cell) {
            const QPoint at = cell->mapFrom(this, event->position().toPoint());
            QWidget *target = cell->childAt(at);
            m_pressed = target ? target : cell;
        }
        if (!m_pressed)
            return;
        const QPointF local = m_pressed->mapFrom(this, event->position().toPoint());
        // The event is rebuilt in the target's coordinates and sent directly. m_forwarding is held
        // while it is sent, so an ignored event that climbs back to the row is not handled a
        // second time.
        QMouseEvent copy(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                         event->buttons(), event->modifiers());
        const QScopedValueRollback<bool> forwarding(m_forwarding, true);
        QApplication::sendEvent(m_pressed, &copy);
    }

    StdFilterHeader *m_header;
    TStdGridView *m_view;
    QPointer<QWidget> m_pressed;
    bool m_forwarding = false;
};

StdFilterHeader::StdFilterHeader(TStdGridView *view)
    : QHeaderView(Qt::Horizontal, view)
    , m_view(view)
    , m_row(new StdFilterRow(this, view))
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    // Index -1 shows no sort indicator until applySortIndicator sets one.
    setSortIndicator(-1, Qt::AscendingOrder);
    m_cellHeight = filterRowMetrics().height;
    // The editors follow their sections when a section is resized or moved, or the view scrolls
    // sideways.
    connect(this, &QHeaderView::sectionResized, this, &StdFilterHeader::placeCells);
    connect(this, &QHeaderView::sectionMoved, this, &StdFilterHeader::placeCells);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &StdFilterHeader::placeCells);
}

QSize StdFilterHeader::sizeHint() const
{
    // the titles are one line each: one of them gives the height (the base measures up to 200
    // titles after every reset of the model), and it stays until the font or style changes
    QSize s;
    if (m_titleHeight >= 0) {
        s = QSize(defaultSectionSize(), m_titleHeight);
    } else {
        int title = -1;
        for (int v = 0; v < count() && title < 0; ++v) {
            if (!isSectionHidden(logicalIndex(v)))
                title = logicalIndex(v);
        }
        if (title < 0) {
            s = QHeaderView::sizeHint();
        } else {
            m_titleHeight = sectionSizeFromContents(title).height();
            s = QSize(defaultSectionSize(), m_titleHeight);
        }
    }
    // The filter row adds m_cellHeight under the titles; updateGeometries reserves the same height
    // as a bottom viewport margin.
    if (m_filterVisible)
        s.setHeight(s.height() + m_cellHeight);
    return s;
}

void StdFilterHeader::changeEvent(QEvent *event)
{
    // A new font or style changes the title height, so the cached height is dropped and measured
    // again on the next sizeHint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_titleHeight = -1;
    QHeaderView::changeEvent(event);
}

void StdFilterHeader::updateGeometries()
{
    // The bottom margin shrinks the titles' viewport and leaves the strip under it, where
    // placeCells puts the filter row.
    setViewportMargins(0, 0, 0, m_filterVisible ? m_cellHeight : 0);
    QHeaderView::updateGeometries();
    placeCells();
}

void StdFilterHeader::setFilterVisible(bool on)
{
    if (on == m_filterVisible)
        return;
    m_filterVisible = on;
    updateGeometries();
    // the view makes room for the header's new height
    QMetaObject::invokeMethod(m_view, "updateGeometries");
    placeCells();
}

StdFilterCell *StdFilterHeader::cell(const QString &field)
{
    // Cells are keyed by the upper-cased field, so differently cased names share one editor. Null
    // is returned with no data set, no model, an empty name or a field the model does not show. A
    // new cell is a child of the filter row and gets the view's hint. Its editor gets this header
    // as event filter, so Tab moves between cells.
    const QString name = field.toUpper();
    if (StdFilterCell *existing = m_cells.value(name))
        return existing;
    TDDSet *ds = m_view->dataSet();
    if (!ds || !model() || name.isEmpty() || m_view->columnOfField(name) < 0)
        return nullptr;
    const TField *f = ds->findField(name);
    auto *c = new StdFilterCell(name, f ? f->kind : FieldKind::String, m_view->isTimeOfDay(name),
                                m_view->lookup(name), m_row);
    c->setHint(m_view->property("filterRowHint").toString());
    connect(c, &StdFilterCell::changed, this, &StdFilterHeader::filterEdited);
    if (QWidget *editor = c->lineEdit() ? static_cast<QWidget *>(c->lineEdit()) : c->choice())
        editor->installEventFilter(this);
    m_cells.insert(name, c);
    placeCells();
    return c;
}

StdFilterCell *StdFilterHeader::openCell(int logical, Qt::FocusReason reason)
{
    // A hidden filter row, a hidden section or an invalid column opens nothing.
    if (!m_filterVisible || logical < 0 || isSectionHidden(logical))
        return nullptr;
    StdFilterCell *c = cell(m_view->fieldOfColumn(logical));
    if (!c)
        return nullptr;
    // the column comes into sight first, so that its editor is where the user looks
    const int x = sectionViewportPosition(logical);
    // The top visible row is kept, and qMax turns rowAt's -1 on an empty view into row 0.
    if (x < 0 || x + sectionSize(logical) > viewport()->width())
        m_view->scrollTo(m_view->model()->index(qMax(0, m_view->rowAt(0)), logical), QAbstractItemView::EnsureVisible);
    placeCells();
    // The line edit takes the focus, or the combo for a Boolean cell, with the caller's reason, so
    // a click and Tab can be told apart.
    if (QWidget *editor = c->lineEdit() ? static_cast<QWidget *>(c->lineEdit()) : c->choice())
        editor->setFocus(reason);
    return c;
}

void StdFilterHeader::moveFocus(StdFilterCell *from, bool forward)
{
    // Walks the visual positions from the cell's column in the direction of travel, skipping
    // hidden sections and columns whose editor cannot open. Example: going forward from visual 2
    // with visual 3 hidden, visual 4 opens. A cell whose field is no longer a column starts at -1,
    // so the loop does not run and the focus returns to the view.
    const int column = m_view->columnOfField(from->field());
    const int step = forward ? 1 : -1;
    for (int v = column < 0 ? -1 : visualIndex(column) + step; v >= 0 && v < count(); v += step) {
        const int logical = logicalIndex(v);
        if (!isSectionHidden(logical) && openCell(logical, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason))
            return;
    }
    // past the last (or first) column the keyboard goes back to the rows
    m_view->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool StdFilterHeader::eventFilter(QObject *watched, QEvent *event)
{
    // Tab and Backtab pressed in an editor are taken here, before the line edit or combo sees
    // them; Ctrl or Alt with Tab keep their default. The watched object's parents are climbed to
    // its StdFilterCell. Backtab, or Tab with Shift, moves backward, and returning true keeps the
    // key from the editor.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            for (QObject *o = watched; o; o = o->parent()) {
                if (auto *c = qobject_cast<StdFilterCell *>(o)) {
                    moveFocus(c, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                    return true;
                }
            }
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

void StdFilterHeader::placeCells()
{
    // With the filter hidden or no model, the row is hidden, and the cells, as its children, go
    // with it.
    if (!m_filterVisible || !model()) {
        m_row->hide();
        return;
    }
    const QRect vp = viewport()->geometry();
    // The row sits just under the titles' viewport, in the margin updateGeometries reserves, and
    // is as wide as that viewport.
    m_row->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), m_cellHeight);
    m_row->show();
    // while the data set reopens it has no columns: the editors stay as they are (the one
    // being typed in keeps the keyboard)
    if (count() == 0)
        return;
    for (StdFilterCell *c : std::as_const(m_cells)) {
        // Each cell that exists is placed over its column's section at the same viewport x, so the
        // editors scroll and move with the columns. A cell whose column is hidden or gone is
        // hidden, not deleted, so its text and operator return with the column.
        const int logical = m_view->columnOfField(c->field());
        if (logical < 0 || isSectionHidden(logical)) {
            c->hide();
            continue;
        }
        c->setGeometry(sectionViewportPosition(logical), 0, sectionSize(logical), m_cellHeight);
        c->show();
    }
    // The repaint moves the placeholders of columns without editors to their new places.
    m_row->update();
}

// ================================================================ TStdGridView

TStdGridView::TStdGridView(QWidget *parent, const QString &name)
    : QTableView(parent)
{
    setObjectName(name);
    m_header = new StdFilterHeader(this);
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    // Rows are the font height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    // No edit triggers: cells open editors only when code asks for it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setItemDelegate(new StdGridDelegate(this));
    // A title click sorts by that column; with Shift held, the column is added to the sort instead
    // of replacing it.
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        sortByColumn(column, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(m_header, &StdFilterHeader::filterEdited, this, &TStdGridView::filterChanged);
    connect(m_header, &QHeaderView::sectionMoved, this, [this] {
        // Moving a section can change which column is first, and the group label column and the
        // spans depend on that.
        updateSpans();
        emit layoutStateChanged();
    });
    connect(m_header, &QHeaderView::sectionResized, this, &TStdGridView::layoutStateChanged);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Double-click reports the data set's row; a grid row that maps to no source row is not
        // reported.
        const int row = m_group ? m_group->mapToSource(index.row()) : -1;
        if (row >= 0)
            emit rowActivated(row);
    });
}

void TStdGridView::setDataSet(TDDSet *ds, const QString &sourceName)
{
    // Builds the chain TDDSet → DDSetModel (named sourceName) → GridGroupModel, which the view
    // shows. The group column is looked up by field name whenever the group model needs it, so
    // grouping follows the field when the columns change.
    m_ds = ds;
    m_source = new DDSetModel(ds, this);
    m_source->setObjectName(sourceName);
    m_group = new GridGroupModel(this);
    m_group->groupColumnResolver = [this] { return columnOfField(m_groupField); };
    m_group->setSourceModel(m_source);
    // while rows come and go the view moves its current row by itself: that is no move of the
    // user, and the data set (perhaps still inserting) must not follow it. The beginnings are
    // connected before the view's own handlers so that they run first.
    connect(m_group, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { ++m_structural; });
    connect(m_group, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { ++m_structural; });
    connect(m_group, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_resetting = true; });
    setModel(m_group);
    connect(m_group, &QAbstractItemModel::modelAboutToBeReset, this, &TStdGridView::modelAboutToReset);
    connect(m_group, &QAbstractItemModel::modelReset, this, &TStdGridView::modelWasReset);
    // Each insert or remove lowers m_structural again when it ends, clamped at zero. While it is
    // above zero, current-row changes are the view's own and are not passed to the data set.
    auto structureEnds = [this] { m_structural = qMax(0, m_structural - 1); };
    connect(m_group, &QAbstractItemModel::rowsInserted, this, structureEnds);
    connect(m_group, &QAbstractItemModel::rowsRemoved, this, structureEnds);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_group, signal, this, &TStdGridView::rowsChanged);
    connect(m_group, &QAbstractItemModel::modelReset, this, &TStdGridView::rowsChanged);
    connect(m_group, &QAbstractItemModel::dataChanged, this, &TStdGridView::rowsChanged);
    // Only current-row changes made by the user reach the data set: none while selectSourceRow
    // syncs, while rows move or while the model resets. A grid row with no source row is ignored.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || m_structural > 0 || m_resetting || !current.isValid())
            return;
        const int row = m_group->mapToSource(current.row());
        if (row >= 0)
            emit currentSourceRowChanged(row);
    });
    // A move of the data set selects the matching grid row. The comparison keeps a move that
    // started in the grid from being selected again.
    connect(ds, &TDDSet::currentChanged, this, [this](int row) {
        if (m_ds && row >= 0 && row != currentSourceRow())
            selectSourceRow(row);
    });
    // a reopening that kept the columns replaced the rows without a reset: the data set's row is
    // current as soon as its rows are in, as after a reset (the model answered the signal first)
    connect(ds, &TDDSet::dataReset, this, [this] {
        if (m_ds && !m_resetting && m_ds->recNo() >= 0 && m_ds->recNo() != currentSourceRow())
            selectSourceRow(m_ds->recNo());
    });
    // Runs the reset work once for the new model, so the layout, summaries, sort indicator and
    // current row are set without waiting for a reset signal.
    modelWasReset();
}

void TStdGridView::setDesignColumns(const QVector<StdGridColumn> &columns)
{
    m_design.clear();
    for (StdGridColumn c : columns) {
        // Fields are upper-cased; a caption becomes the data set's display label, and a summary is
        // stored by field so modelWasReset can place it.
        c.field = c.field.toUpper();
        if (!c.caption.isEmpty() && m_ds)
            m_ds->setDisplayLabel(c.field, c.caption);
        if (c.summary != GridGroupModel::Summary::None)
            m_summaries.insert(c.field, c.summary);
        m_design << c;
    }
    // An inactive data set gets the layout at its next reset instead.
    if (m_ds && m_ds->isActive())
        resetLayout();
}

void TStdGridView::setLookup(const QString &field, const StdLookup &lookup)
{
    m_lookups.insert(field.toUpper(), lookup);
}

const StdLookup *TStdGridView::lookup(const QString &field) const
{
    // The pointer points into m_lookups and stays valid only until m_lookups changes.
    auto it = m_lookups.constFind(field.toUpper());
    return it == m_lookups.constEnd() ? nullptr : &it.value();
}

bool TStdGridView::isTimeOfDay(const QString &field) const
{
    // Only designed columns carry the time-of-day flag; any other field answers false.
    for (const StdGridColumn &c : m_design) {
        if (c.field == field.toUpper())
            return c.timeOfDay;
    }
    return false;
}

bool TStdGridView::isCalculated(const QString &field) const
{
    // Lookup columns count as calculated, as do fields the data set does not hold as data;
    // sortByColumn refuses to sort on either.
    if (m_lookups.contains(field.toUpper()))
        return true;
    const TField *f = m_ds ? m_ds->findField(field) : nullptr;
    return f && !f->isData();
}

QString TStdGridView::fieldOfColumn(int column) const
{
    // the model's names: asked while a reset begins, the data set may hold other fields already
    return m_source ? m_source->fieldName(column) : QString();
}

int TStdGridView::columnOfField(const QString &field) const
{
    return m_source && !field.isEmpty() ? m_source->columnOfField(field) : -1;
}

GridViewLayout TStdGridView::currentLayout() const
{
    GridViewLayout l;
    // Lists the columns in visual order with their width and visibility, skipping columns without
    // a field.
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        const QString field = fieldOfColumn(logical);
        if (field.isEmpty())
            continue;
        l.columns.append({field, m_header->sectionSize(logical), !m_header->isSectionHidden(logical)});
    }
    l.sort = m_sort;
    l.groupField = m_groupField;
    l.groupFooter = m_group && m_group->groupFooters();
    l.filterRow = filterRowVisible();
    return l;
}

void TStdGridView::applyLayout(const GridViewLayout &layout)
{
    // Marks the layout as the user's, so each model reset applies it again.
    m_layout = layout;
    m_layoutSet = true;
    // Listed fields take visual positions 0, 1, 2 … in list order; fields that are not found take
    // no position, and unlisted columns keep the places after them. Example: for model columns A,
    // B, C, the layout C, A moves C to 0 and A to 1, leaving B at 2.
    int target = 0;
    for (int k = 0; k < layout.columns.size(); ++k) {
        const GridColumnLayout &c = layout.columns.at(k);
        // a layout mostly lists the fields in the data set's order: looked at there first
        const int logical = m_source && !c.field.isEmpty() ? m_source->columnOfField(c.field, k) : -1;
        if (logical < 0)
            continue;
        const int from = m_header->visualIndex(logical);
        if (from != target)
            m_header->moveSection(from, target);
        // A width of 0 keeps the section's current size.
        if (c.width > 0)
            m_header->resizeSection(logical, c.width);
        m_header->setSectionHidden(logical, !c.visible);
        ++target;
    }
    // The cells and spans follow the new order.
    m_header->placeCells();
    updateSpans();
}

GridViewLayout TStdGridView::designLayout() const
{
    // The designed columns come in design order, then every other field of the data set, hidden
    // with width 0, so the design decides what shows. With no design the list is empty and the
    // model's order stays.
    GridViewLayout l;
    QStringList designed;
    for (const StdGridColumn &c : m_design) {
        l.columns.append({c.field, c.width, c.visible});
        designed << c.field;
    }
    if (!m_design.isEmpty() && m_ds) {
        // fields without a designed column stay out of sight
        for (int i = 0; i < m_ds->fieldCount(); ++i) {
            const QString f = m_ds->field(i)->fieldName;
            if (!designed.contains(f))
                l.columns.append({f, 0, false});
        }
    }
    return l;
}

void TStdGridView::resetLayout()
{
    // Puts every section back at its logical position, visible and at the default width, then
    // applies the design; applyLayout marks the result as the layout in force.
    const int n = m_header->count();
    for (int logical = 0; logical < n; ++logical) {
        const int from = m_header->visualIndex(logical);
        if (from != logical)
            m_header->moveSection(from, logical);
        m_header->setSectionHidden(logical, false);
        m_header->resizeSection(logical, m_header->defaultSectionSize());
    }
    applyLayout(designLayout());
}

void TStdGridView::autoWidth()
{
    // Fits the columns to their contents, caps each at 400 pixels and keeps the result as the
    // layout, so a reset keeps it.
    resizeColumnsToContents();
    for (int i = 0; i < m_header->count(); ++i)
        m_header->resizeSection(i, qMin(m_header->sectionSize(i), 400));
    m_layout = currentLayout();
}

void TStdGridView::fitToScreen()
{
    // Scales the visible sections in proportion so their total matches the viewport width, none
    // below 20 pixels. Example: with a viewport of 1000 and a total of 500, a 100-pixel column
    // becomes 100*1000/500 = 200. Nothing changes when there is no visible width or no viewport.
    const int available = viewport()->width();
    int total = 0;
    for (int i = 0; i < m_header->count(); ++i)
        total += m_header->isSectionHidden(i) ? 0 : m_header->sectionSize(i);
    if (total <= 0 || available <= 0)
        return;
    for (int i = 0; i < m_header->count(); ++i) {
        if (!m_header->isSectionHidden(i))
            m_header->resizeSection(i, qMax(20, m_header->sectionSize(i) * available / total));
    }
    m_layout = currentLayout();
}

void TStdGridView::setFilterRowVisible(bool on)
{
    // When the row is already in the wanted state nothing is emitted. Otherwise filterChanged lets
    // the window apply the filter again, since hiding the row drops its criteria.
    if (on == filterRowVisible())
        return;
    m_header->setFilterVisible(on);
    emit filterChanged();
}

FilterGroup TStdGridView::filter() const
{
    // Gathers the criteria of the cells that exist, in visual column order, skipping cells whose
    // column is gone or whose criterion is empty. The group is empty while the row is hidden or
    // nothing is set up.
    FilterGroup g;
    const QHash<QString, StdFilterCell *> &cells = m_header->cellsByField();
    if (!filterRowVisible() || !m_group || cells.isEmpty() || !m_source || !m_ds)
        return g;
    // in the columns' order: only the few cells made are placed (a hash's iteration from the
    // start costs its bucket count, too much to repeat for each of 89 columns)
    QVector<QPair<int, StdFilterCell *>> placed;
    placed.reserve(cells.size());
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const int column = m_source->columnOfField(it.key());
        if (column >= 0)
            placed.append({m_header->visualIndex(column), it.value()});
    }
    std::sort(placed.begin(), placed.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &p : placed) {
        if (const auto c = p.second->criterion())
            g.criteria << *c;
    }
    return g;
}

void TStdGridView::clearFilter()
{
    // The cells' clear emits nothing, so a single filterChanged follows for all of them.
    for (StdFilterCell *cell : m_header->cells())
        cell->clear();
    emit filterChanged();
}

void TStdGridView::setSortFields(const QList<QPair<QString, bool>> &fields)
{
    // Replaces the sort list without emitting sortChanged; the header shows only the first field.
    m_sort = fields;
    applySortIndicator();
}

void TStdGridView::sortByColumn(int column, bool add)
{
    const QString field = fieldOfColumn(column);
    // Unsortable columns only get the indicator put back, which the header may have changed on the
    // click.
    if (field.isEmpty() || isCalculated(field)) {
        applySortIndicator();
        return;
    }
    auto it = std::find_if(m_sort.begin(), m_sort.end(), [&](const auto &s) { return s.first == field; });
    // Adding flips the direction of a field already in the list, or appends it ascending.
    if (add) {
        if (it != m_sort.end())
            it->second = !it->second;
        else
            m_sort.append({field, false});
    } else {
        // Without add, clicking the only sort field while it is ascending makes it descending; any
        // other click sorts ascending by this field alone. Example: [(A, asc)] then A gives [(A,
        // desc)], and A again gives [(A, asc)]; [(A, asc), (B, asc)] then A gives [(A, asc)].
        const bool desc = it != m_sort.end() && m_sort.size() == 1 && !it->second;
        m_sort = {{field, desc}};
    }
    applySortIndicator();
    emit sortChanged();
}

void TStdGridView::applySortIndicator()
{
    // Only the first sort field is shown; a field missing from the model gives column -1, which
    // removes the indicator.
    const int column = m_sort.isEmpty() ? -1 : columnOfField(m_sort.first().first);
    m_header->setSortIndicator(column, column >= 0 && m_sort.first().second ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TStdGridView::setGroupField(const QString &field)
{
    // The field is kept so the group model's resolver finds its column again after a reset. An
    // empty or unknown field gives -1, which updateSpans treats as no grouping.
    m_groupField = field.toUpper();
    if (m_group)
        m_group->setGroupColumn(columnOfField(m_groupField));
    updateSpans();
    emit layoutStateChanged();
}

void TStdGridView::setGroupFooters(bool on)
{
    if (m_group)
        m_group->setGroupFooters(on);
    updateSpans();
}

void TStdGridView::setSummary(const QString &field, GridGroupModel::Summary kind)
{
    // The summary is stored by field so modelWasReset can move it to the new column. With the
    // field absent, the model gets column -1.
    m_summaries.insert(field.toUpper(), kind);
    if (m_group)
        m_group->setSummary(columnOfField(field), kind);
    emit layoutStateChanged();
}

void TStdGridView::updateSpans()
{
    // With grouping on, the first visual column becomes the label column of group rows, and each
    // group header row spans all columns. Spans are set by logical column, so once any section has
    // been moved no span is set and the label stays in that first visual column.
    clearSpans();
    if (!m_group || m_group->groupColumn() < 0)
        return;
    m_group->setLabelColumn(m_header->logicalIndex(0));
    if (m_header->sectionsMoved())
        return;
    for (int r = 0; r < m_group->rowCount(); ++r) {
        if (m_group->rowKind(r) == GridGroupModel::RowKind::GroupHeader && m_group->columnCount() > 1)
            setSpan(r, 0, 1, m_group->columnCount());
    }
}

void TStdGridView::modelAboutToReset()
{
    // Takes the user's layout while the old columns still exist, so modelWasReset can apply it
    // again.
    if (m_layoutSet && m_header->count() > 0)
        m_layout = currentLayout();
}

void TStdGridView::modelWasReset()
{
    // The reset is over for the current-row handler before the layout and selection are put back.
    m_resetting = false;
    if (!m_group)
        return;
    // The cells are placed first, so editors whose fields have gone are hidden before the layout
    // runs.
    m_header->placeCells();
    if (m_header->count() > 0) {
        if (m_layoutSet)
            applyLayout(m_layout);
        else
            resetLayout();
    }
    // columns are found again by field: the data set may have reopened with other fields (the
    // group column was found so by the model's rebuild)
    QHash<int, GridGroupModel::Summary> summaries;
    for (auto it = m_summaries.cbegin(); it != m_summaries.cend(); ++it) {
        const int c = columnOfField(it.key());
        if (c >= 0)
            summaries.insert(c, it.value());
    }
    m_group->setSummariesQuietly(summaries);
    applySortIndicator();
    updateSpans();
    // Last, the data set's row becomes current, since after a reset the view has no current row.
    if (m_ds && m_ds->recNo() >= 0)
        selectSourceRow(m_ds->recNo());
}

int TStdGridView::currentSourceRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() && m_group ? m_group->mapToSource(i.row()) : -1;
}

void TStdGridView::selectSourceRow(int row)
{
    // Keeps the current column when it is visible, else takes the first visible one, or 0 when all
    // are hidden. A source row that maps to no grid row leaves the selection as it is.
    if (!m_group)
        return;
    const int r = m_group->mapFromSource(row);
    if (r < 0)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || m_header->isSectionHidden(column)) {
        for (int v = 0; v < m_header->count() && column < 0; ++v) {
            if (!m_header->isSectionHidden(m_header->logicalIndex(v)))
                column = m_header->logicalIndex(v);
        }
    }
    if (column < 0)
        column = 0;
    // m_syncing is saved and restored, so nested calls keep it set. While it is set, the
    // currentRowChanged handler does not pass the move back to the data set. ClearAndSelect with
    // Rows drops any multi-selection.
    const bool saved = m_syncing;
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_group->index(r, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = saved;
}

QVector<int> TStdGridView::selectedSourceRows() const
{
    // Returns the source rows of the selected grid rows, once each and in ascending order; group
    // rows are dropped.
    QVector<int> out;
    if (!m_group || !selectionModel())
        return out;
    const auto rows = selectionModel()->selectedRows();
    for (const QModelIndex &i : rows) {
        const int r = m_group->mapToSource(i.row());
        if (r >= 0 && !out.contains(r))
            out << r;
    }
    std::sort(out.begin(), out.end());
    return out;
}

QString TStdGridView::clipboardText(bool selectedOnly) const
{
    // Builds tab-separated text: a title line for the visible columns in visual order, then either
    // the selected source rows or every source row in the source model's order, so group rows do
    // not appear. The view's logical column indexes are used on the source model directly.
    if (!m_group || !m_source)
        return {};
    QVector<int> columns;
    QStringList header;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (m_header->isSectionHidden(logical))
            continue;
        columns << logical;
        header << m_source->headerData(logical, Qt::Horizontal).toString();
    }
    QVector<int> rows = selectedOnly ? selectedSourceRows() : QVector<int>();
    if (!selectedOnly) {
        for (int r = 0; r < m_source->rowCount(); ++r)
            rows << r;
    }
    QStringList lines{header.join(QLatin1Char('\t'))};
    for (int r : rows) {
        QStringList cells;
        for (int c : columns) {
            QString t = m_source->data(m_source->index(r, c), Qt::DisplayRole).toString();
            // Tabs and newlines in values become spaces, so each record stays on one line with its
            // cells aligned; the whole text ends with a newline.
            t.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            cells << t;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TStdGridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const QString placeholder = property("placeholderText").toString();
    // The placeholder property, when set, is drawn centred over an empty grid after the normal
    // paint.
    if (placeholder.isEmpty() || !m_group || m_group->rowCount() > 0)
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect(), Qt::AlignCenter, placeholder);
}

void TStdGridView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        event->ignore(); // the window's copy command takes it
        return;
    }
    QTableView::keyPressEvent(event);
}

// ================================================================ StdGridFooter

StdGridFooter::StdGridFooter(TStdGridView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    // The footer repaints when columns move, resize or scroll, when the layout state changes and
    // when rows change, since the summaries depend on all of these.
    setObjectName(view->objectName() + QStringLiteral("Footer"));
    auto refresh = [this] { update(); };
    QHeaderView *h = view->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, refresh);
    connect(h, &QHeaderView::sectionMoved, this, refresh);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(view, &TStdGridView::layoutStateChanged, this, refresh);
    connect(view, &TStdGridView::rowsChanged, this, refresh);
}

QSize StdGridFooter::sizeHint() const
{
    // One text line plus 8 pixels high.
    return {100, fontMetrics().height() + 8};
}

QString StdGridFooter::textOf(const QString &field) const
{
    GridGroupModel *m = m_view->groupModel();
    const int column = m_view->columnOfField(field);
    // Empty for an unknown field or without a group model.
    return m && column >= 0 ? m->summaryText(column) : QString();
}

void StdGridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window).darker(104));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    GridGroupModel *m = m_view->groupModel();
    if (!m)
        return;
    p.setPen(palette().color(QPalette::WindowText));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const QHeaderView *h = m_view->horizontalHeader();
    // The footer and the view are siblings, so the view's x relative to the footer plus its
    // viewport's offset lines the footer cells up with the columns.
    const int left = m_view->geometry().left() - geometry().left() + m_view->viewport()->geometry().left();
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i))
            continue;
        const QString text = m->summaryText(i);
        if (text.isEmpty())
            continue;
        // Text sits 2 pixels in from the section's left and 4 from its right; only visible
        // sections with summary text are drawn.
        const QRect cell(left + h->sectionViewportPosition(i) + 2, 0, h->sectionSize(i) - 6, height());
        p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

// ================================================================ TStdGrid

TStdGrid::TStdGrid(QWidget *parent, const QString &panelName, const QString &viewName)
    : QWidget(parent)
{
    setObjectName(panelName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The strip holds the column menu button, a stretch, the filter state and the apply button;
    // groupChoice later inserts the group box at index 1, after the column button.
    m_strip = new QWidget(this);
    m_strip->setObjectName(viewName + QStringLiteral("Strip"));
    auto *strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(2, 2, 2, 2);
    m_columns = new QToolButton(m_strip);
    m_columns->setObjectName(viewName + QStringLiteral("Columns"));
    m_columns->setText(QStringLiteral("☰"));
    m_columns->setAutoRaise(true);
    m_columns->setPopupMode(QToolButton::InstantPopup);
    auto *columnsMenu = new QMenu(m_columns);
    m_columns->setMenu(columnsMenu);
    m_filterState = new ElidedLabel(m_strip);
    m_filterState->setObjectName(viewName + QStringLiteral("FilterState"));
    m_filterState->setTextFormat(Qt::PlainText);
    m_filterState->setMaximumWidth(400);
    m_apply = new QToolButton(m_strip);
    m_apply->setObjectName(viewName + QStringLiteral("ApplyFilter"));
    m_apply->setAutoRaise(true);
    strip->addWidget(m_columns);
    strip->addStretch(1);
    strip->addWidget(m_filterState);
    strip->addWidget(m_apply);

    m_view = new TStdGridView(this, viewName);
    m_footer = new StdGridFooter(m_view, this);
    // The footer starts hidden until setFooterVisible shows it.
    m_footer->hide();
    layout->addWidget(m_strip);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    // The column menu is rebuilt each time it opens, listing the columns in visual order, checked
    // when shown. Toggling an entry hides or shows the section, moves the filter editors and emits
    // the view's layoutStateChanged.
    connect(columnsMenu, &QMenu::aboutToShow, this, [this, columnsMenu] {
        columnsMenu->clear();
        QHeaderView *h = m_view->horizontalHeader();
        QAbstractItemModel *m = m_view->model();
        if (!m)
            return;
        for (int v = 0; v < h->count(); ++v) {
            const int logical = h->logicalIndex(v);
            QAction *a = columnsMenu->addAction(m->headerData(logical, Qt::Horizontal).toString());
            a->setCheckable(true);
            a->setChecked(!h->isSectionHidden(logical));
            connect(a, &QAction::toggled, this, [this, logical](bool on) {
                m_view->horizontalHeader()->setSectionHidden(logical, !on);
                m_view->filterHeader()->placeCells();
                emit m_view->layoutStateChanged();
            });
        }
    });
    // The apply button emits the view's filterChanged directly, the same signal an edited cell
    // leads to.
    connect(m_apply, &QToolButton::clicked, m_view, &TStdGridView::filterChanged);
    // The texts start in Turkish.
    setTexts(true);
}

void TStdGrid::setTexts(bool turkish)
{
    m_turkish = turkish;
    if (m_groupLabel)
        m_groupLabel->setText(turkish ? QStringLiteral("Gruplama Alanı") : QStringLiteral("Group By"));
    m_apply->setText(turkish ? QStringLiteral("Filtreyi Uygula") : QStringLiteral("Apply Filter"));
    m_columns->setToolTip(turkish ? QStringLiteral("Kolonları Açıp Kapamak İçin Buraya Tıklayın")
                                  : QStringLiteral("Click here to show or hide columns"));
    // The filter state is rewritten only while it shows the empty message or nothing, so switching
    // language does not erase a filter on show.
    if (m_filterState->property("filterEmpty").toBool() || m_filterState->text().isEmpty())
        refreshFilterState(QString());
}

void TStdGrid::refreshFilterState(const QString &filterText)
{
    // filterEmpty records that the label shows the empty message, which setTexts checks.
    // simplified folds line breaks and runs of spaces, so a multi-line filter shows on one line.
    m_filterState->setProperty("filterEmpty", filterText.trimmed().isEmpty());
    const QString text = filterText.trimmed().isEmpty()
                             ? (m_turkish ? QStringLiteral("Filter Boş") : QStringLiteral("Filter is Empty"))
                             : filterText.simplified();
    m_filterState->setText(text); // cut to its 400 pixels when painted
    m_filterState->setToolTip(text);
}

QComboBox *TStdGrid::groupChoice()
{
    // The group box is made once, hidden, and the same combo is returned on later calls.
    if (m_groupBox)
        return m_groupChoice;
    // made when grouping is first offered
    const QString name = m_view->objectName();
    m_groupBox = new QWidget(m_strip);
    m_groupBox->setObjectName(name + QStringLiteral("GroupBox"));
    m_groupBox->hide();
    auto *group = new QHBoxLayout(m_groupBox);
    group->setContentsMargins(0, 0, 0, 0);
    m_groupLabel = new QLabel(m_groupBox);
    m_groupLabel->setObjectName(name + QStringLiteral("GroupLabel"));
    m_groupChoice = new QComboBox(m_groupBox);
    m_groupChoice->setObjectName(name + QStringLiteral("GroupField"));
    m_groupChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    group->addWidget(m_groupLabel);
    group->addWidget(m_groupChoice);
    static_cast<QBoxLayout *>(m_strip->layout())->insertWidget(1, m_groupBox);
    // Each item's data is a field name; the first, empty item turns grouping off through
    // setGroupField.
    connect(m_groupChoice, &QComboBox::activated, this, [this](int index) {
        m_view->setGroupField(m_groupChoice->itemData(index).toString());
    });
    m_groupLabel->setText(m_turkish ? QStringLiteral("Gruplama Alanı") : QStringLiteral("Group By"));
    return m_groupChoice;
}

void TStdGrid::refreshGroupChoice()
{
    if (!m_groupBox)
        return; // filled when it is made
    // Refills the combo with an empty first item, then every visible column that has a field, in
    // logical order, under its title. The current group field is selected again, or the empty item
    // when it is gone.
    const QString current = m_view->groupField();
    m_groupChoice->clear();
    m_groupChoice->addItem(QString(), QString());
    QAbstractItemModel *m = m_view->model();
    if (!m)
        return;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString field = m_view->fieldOfColumn(c);
        if (!field.isEmpty() && !m_view->horizontalHeader()->isSectionHidden(c))
            m_groupChoice->addItem(m->headerData(c, Qt::Horizontal).toString(), field);
    }
    m_groupChoice->setCurrentIndex(qMax(0, m_groupChoice->findData(current)));
}

void TStdGrid::setGroupBoxVisible(bool on)
{
    // Hiding a box that was never made does nothing; showing makes it if needed and refills it.
    if (!on && !m_groupBox)
        return;
    groupChoice();
    if (on)
        refreshGroupChoice();
    m_groupBox->setVisible(on);
}

bool TStdGrid::groupBoxVisible() const
{
    return m_groupBox && !m_groupBox->isHidden();
}

void TStdGrid::setFooterVisible(bool on)
{
    m_footer->setVisible(on);
}

bool TStdGrid::footerVisible() const
{
    return !m_footer->isHidden();
}

QHash<QString, QVariant> readLookupValues(TMorvaniDB &db, const StdLookup &lookup)
{
    // Reads the whole lookup table once into a hash from the joined key values to the result
    // value. Example: table keys "KOD;SUBE" with result field "AD" run SELECT KOD,SUBE,AD FROM the
    // table. A later row with the same key replaces an earlier one. Missing settings or a failed
    // query give an empty hash; an exception keeps the rows read so far.
    QHash<QString, QVariant> values;
    const QStringList keys = lookup.tableKeys.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (keys.isEmpty() || lookup.table.isEmpty() || lookup.resultField.isEmpty())
        return values;
    try {
        QSqlQuery q = db.query();
        const QString sql = QStringLiteral("SELECT ") + keys.join(QLatin1Char(',')) + QLatin1Char(',')
                            + lookup.resultField + QStringLiteral(" FROM ") + SqlDialect::tableRef(lookup.table);
        if (!db.exec(q, sql))
            return values;
        while (q.next()) {
            QStringList key;
            for (int i = 0; i < keys.size(); ++i)
                key << q.value(i).toString();
            // The key values are joined with the same separator lookupKey uses, so both sides
            // build the same key when keyFields and tableKeys list matching fields in the same
            // order.
            values.insert(key.join(QChar(0x1f)), q.value(keys.size()));
        }
    } catch (const std::exception &) {
        // an unreadable lookup table leaves its column empty
    }
    return values;
}

QString lookupKey(const TDDSet &ds, const StdLookup &lookup)
{
    // Takes the current row's key field values in keyFields order; a field the data set lacks adds
    // an empty string.
    QStringList key;
    for (const QString &k : lookup.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const TField *f = ds.findField(k.trimmed());
        key << (f ? f->value().toString() : QString());
    }
    return key.join(QChar(0x1f));
}

std::optional<QStringList> chooseFields(QWidget *parent, const QString &objectName, const QString &title,
                                        const TDDSet &ds, const QStringList &fields, const QStringList &current,
                                        Qt::CaseSensitivity cs)
{
    // Shows a modal dialog of checkable fields, labelled "Label (FIELD)" when the field has a
    // display label; fields found in current, compared with cs, start checked. Cancel gives
    // std::nullopt; OK gives the checked field names in the order of fields, which may be an empty
    // list.
    QDialog dialog(parent);
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    for (const QString &f : fields) {
        const TField *field = ds.findField(f);
        auto *item = new QListWidgetItem(field && !field->displayLabel.isEmpty()
                                             ? field->displayLabel + QStringLiteral(" (") + f + QLatin1Char(')')
                                             : f,
                                         list);
        item->setData(Qt::UserRole, f);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(current.contains(f, cs) ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList chosen;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            chosen << list->item(i)->data(Qt::UserRole).toString();
    }
    return chosen;
}
