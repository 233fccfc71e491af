/*
 * Presents a source table model either row for row or grouped by one column's value, with a header
 * row and an optional footer row around each group. setSourceModel and the setters run their
 * change through resetWith, which wraps the change and rebuild() in one model reset. rebuild()
 * fills m_groups, the flat m_rows list and the source-to-view map m_rowOfSource. connectSource
 * forwards the source's signals: structural changes become resets, and when not grouped, row
 * inserts, removals and data changes pass straight through. data() answers data rows from the
 * source, header rows with the group label and count, and footer rows with summaryText over the
 * group's source rows.
 */
#include "GridGroupModel.h"
#include "core/TurkishText.h"
#include "core/DDSetModel.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Only these integer and floating types count as numbers. A string holding digits does not, so
// summaryValue skips it and keyLess orders it as text.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isEmpty(const QVariant &v)
{
    // An invalid QVariant and a null one of any type are both empty, so a missing value and a null
    // value land in the same group.
    return !v.isValid() || v.isNull();
}

// Group keys in value order: empty first, then numbers, date-times and texts (Turkish order).
bool keyLess(const QVariant &a, const QString &at, const QVariant &b, const QString &bt)
{
    // Empty keys sort before everything else. Two empty keys are not less than each other, so
    // stable_sort treats them as equal.
    if (isEmpty(a) || isEmpty(b))
        return isEmpty(a) && !isEmpty(b);
    // Numbers of different types compare by value, e.g. Int 2 sorts before Double 10.5.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() < b.toDouble();
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    // Mixed types, such as a number against a text, fall through to the collator over the display
    // texts. The collator is built once, on first use.
    static const QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    return collator.compare(at, bt) < 0;
}

// Decides which group a row joins. Int 3 and Double 3.0 share a group; other values must be equal
// as QVariants.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (isEmpty(a) || isEmpty(b))
        return isEmpty(a) == isEmpty(b);
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a == b;
}

} // namespace

GridGroupModel::GridGroupModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Non-finite values give an empty string. Examples: 12.0 gives "12" and 3.14159 gives "3,14". 1e16
// is whole but not below 1e15, so it gets two decimals.
QString GridGroupModel::numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    QString s = (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15)
                    ? QString::number(qint64(std::llround(value)))
                    : QString::number(value, 'f', 2);
    // QString::number writes no thousands separators, so only the decimal point changes: -2.5
    // becomes "-2,50".
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

void GridGroupModel::setSourceModel(QAbstractItemModel *source)
{
    // The old source's connections are dropped before switching, so its signals no longer reach
    // this model. A null source leaves the model with no rows or columns.
    resetWith([&] {
        for (const auto &c : m_connections)
            disconnect(c);
        m_connections.clear();
        m_source = source;
        if (m_source)
            connectSource();
    });
}

// The change runs between beginResetModel and endResetModel, so views never read half-changed
// state. rebuild() comes after the change so the grouping reflects the new settings.
void GridGroupModel::resetWith(const std::function<void()> &change)
{
    beginResetModel();
    change();
    rebuild();
    endResetModel();
}

void GridGroupModel::connectSource()
{
    QAbstractItemModel *s = m_source;
    // Opens at most one reset at a time. m_resetting records that a reset is open, so the matching
    // end signal can close it.
    auto beginReset = [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    };
    // Always rebuilds. When the end signal arrives with no reset open, an empty begin/end pair
    // still makes views re-read the rebuilt rows.
    auto endReset = [this] {
        rebuild();
        if (m_resetting) {
            m_resetting = false;
            endResetModel();
        } else {
            beginResetModel();
            endResetModel();
        }
    };
    m_connections << connect(s, &QAbstractItemModel::modelAboutToBeReset, this, beginReset);
    m_connections << connect(s, &QAbstractItemModel::modelReset, this, endReset);
    m_connections << connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, beginReset);
    m_connections << connect(s, &QAbstractItemModel::layoutChanged, this, endReset);
    m_connections << connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, beginReset);
    m_connections << connect(s, &QAbstractItemModel::columnsInserted, this, endReset);
    m_connections << connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, beginReset);
    m_connections << connect(s, &QAbstractItemModel::columnsRemoved, this, endReset);
    m_connections << connect(s, &QAbstractItemModel::columnsAboutToBeMoved, this, beginReset);
    m_connections << connect(s, &QAbstractItemModel::columnsMoved, this, endReset);
    m_connections << connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, beginReset);
    m_connections << connect(s, &QAbstractItemModel::rowsMoved, this, endReset);
    // When grouped, a new row may fall into any group, so the whole model resets. When not
    // grouped, rows map one to one and the insert is forwarded at the same positions.
    m_connections << connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this,
                             [this, beginReset](const QModelIndex &, int first, int last) {
                                 if (grouped())
                                     beginReset();
                                 else
                                     beginInsertRows({}, first, last);
                             });
    // Decides by m_resetting rather than grouped(), so the end step always matches whatever the
    // begin handler chose.
    m_connections << connect(s, &QAbstractItemModel::rowsInserted, this, [this, endReset] {
        if (m_resetting)
            endReset();
        else
            endInsertRows();
    });
    m_connections << connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this, beginReset](const QModelIndex &, int first, int last) {
                                 if (grouped())
                                     beginReset();
                                 else
                                     beginRemoveRows({}, first, last);
                             });
    // Like the insert pair: closes the reset if one was opened, otherwise ends the forwarded
    // removal.
    m_connections << connect(s, &QAbstractItemModel::rowsRemoved, this, [this, endReset] {
        if (m_resetting)
            endReset();
        else
            endRemoveRows();
    });
    // Ungrouped, the changed range maps to the same cells.
    m_connections << connect(s, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                                 if (!grouped()) {
                                     emit dataChanged(index(tl.row(), tl.column()), index(br.row(), br.column()), roles);
                                     return;
                                 }
                                 // A change in the group column can move a row into another group,
                                 // so every row is rebuilt.
                                 if (m_groupColumn >= tl.column() && m_groupColumn <= br.column()) {
                                     // a row may have changed its group
                                     resetWith([] {});
                                     return;
                                 }
                                 // header and footer rows carry counts and summaries
                                 if (rowCount() > 0)
                                     emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
                             });
    // Only horizontal headers are forwarded, because grouped rows do not line up with the source's
    // rows.
    m_connections << connect(s, &QAbstractItemModel::headerDataChanged, this,
                             [this](Qt::Orientation o, int first, int last) {
                                 if (o == Qt::Horizontal)
                                     emit headerDataChanged(o, first, last);
                             });
}

// rebuild() replaces m_groupColumn with groupColumnResolver's result when a resolver is set, so
// the column set here holds only while no resolver is set.
void GridGroupModel::setGroupColumn(int column)
{
    if (column == m_groupColumn)
        return;
    resetWith([&] { m_groupColumn = column; });
}

void GridGroupModel::setGroupFooters(bool on)
{
    if (on == m_groupFooters)
        return;
    resetWith([&] { m_groupFooters = on; });
}

// Only the text of header rows changes, so the rows stay and every cell is reported as changed.
void GridGroupModel::setLabelColumn(int column)
{
    if (column == m_labelColumn)
        return;
    m_labelColumn = column;
    if (grouped() && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Summaries appear in this model only in footer rows, so views are notified only when footers are
// shown.
void GridGroupModel::setSummary(int column, Summary kind)
{
    if (kind == Summary::None)
        m_summaries.remove(column);
    else
        m_summaries.insert(column, kind);
    if (grouped() && m_groupFooters && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridGroupModel::clearSummaries()
{
    m_summaries.clear();
    if (grouped() && m_groupFooters && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridGroupModel::rebuild()
{
    // The three lists are cleared first, so an ungrouped model keeps none of them.
    m_rows.clear();
    m_groups.clear();
    m_rowOfSource.clear();
    if (groupColumnResolver)
        m_groupColumn = groupColumnResolver();
    if (!grouped())
        return;
    const int n = m_source->rowCount();
    // Every source row starts at -1 and gets its view row in the loop below.
    m_rowOfSource.fill(-1, n);
    for (int r = 0; r < n; ++r) {
        const QModelIndex i = m_source->index(r, m_groupColumn);
        const QVariant key = m_source->data(i, Qt::EditRole);
        // Linear search over the groups found so far, so grouping costs rows × groups. Until the
        // sort, groups stay in first-seen order.
        auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group &g) { return sameKey(g.key, key); });
        if (it == m_groups.end()) {
            // A group's text is the display text of its first row.
            m_groups.append({key, m_source->data(i, Qt::DisplayRole).toString(), {}});
            it = m_groups.end() - 1;
        }
        it->rows << r;
    }
    // A stable sort keeps groups with equal-comparing keys in first-seen order. Rows inside a
    // group keep source order.
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const Group &a, const Group &b) { return keyLess(a.key, a.text, b.key, b.text); });
    // Example with source keys A,B,A,B and footers on: header A, data 0, data 2, footer A, header
    // B, data 1, data 3, footer B. m_rowOfSource becomes [1,5,2,6].
    for (int g = 0; g < m_groups.size(); ++g) {
        m_rows.append({RowKind::GroupHeader, -1, g});
        for (int r : m_groups[g].rows) {
            m_rowOfSource[r] = m_rows.size();
            m_rows.append({RowKind::Data, r, g});
        }
        if (m_groupFooters)
            m_rows.append({RowKind::GroupFooter, -1, g});
    }
}

GridGroupModel::RowKind GridGroupModel::rowKind(int row) const
{
    if (!grouped())
        return RowKind::Data;
    // An out-of-range row reports Data.
    return row >= 0 && row < m_rows.size() ? m_rows[row].kind : RowKind::Data;
}

int GridGroupModel::mapToSource(int row) const
{
    if (!m_source || row < 0)
        return -1;
    // Ungrouped, view rows and source rows are the same numbers.
    if (!grouped())
        return row < m_source->rowCount() ? row : -1;
    return row < m_rows.size() ? m_rows[row].source : -1;
}

int GridGroupModel::mapFromSource(int sourceRow) const
{
    if (!m_source || sourceRow < 0)
        return -1;
    if (!grouped())
        return sourceRow < m_source->rowCount() ? sourceRow : -1;
    // value() gives -1 for rows beyond the map, e.g. source rows added after the last rebuild.
    return m_rowOfSource.value(sourceRow, -1);
}

QModelIndex GridGroupModel::mapToSource(const QModelIndex &index) const
{
    // Rejects indexes of other models, because their row numbers mean nothing here.
    if (!index.isValid() || index.model() != this)
        return {};
    const int r = mapToSource(index.row());
    return r < 0 ? QModelIndex() : m_source->index(r, index.column());
}

QModelIndex GridGroupModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    const int r = mapFromSource(sourceIndex.row());
    return r < 0 ? QModelIndex() : index(r, sourceIndex.column());
}

int GridGroupModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return grouped() ? m_rows.size() : m_source->rowCount();
}

int GridGroupModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return m_source->columnCount();
}

// Computes one column's summary over the given source rows from their EditRole values.
QVariant GridGroupModel::summaryValue(int column, const QVector<int> &sourceRows) const
{
    const Summary kind = summary(column);
    if (kind == Summary::None || !m_source)
        return {};
    QVector<int> rows = sourceRows;
    // An empty list means the whole source, which serves the grid's overall footer. A group always
    // has at least one row.
    if (rows.isEmpty()) {
        for (int r = 0; r < m_source->rowCount(); ++r)
            rows << r;
    }
    // Count counts rows, including those whose value is empty or not a number.
    if (kind == Summary::Count)
        return QVariant(qlonglong(rows.size()));
    double total = 0;
    int n = 0;
    double lo = 0, hi = 0;
    for (int r : rows) {
        const QVariant v = m_source->data(m_source->index(r, column), Qt::EditRole);
        bool ok = false;
        // Values that are not numbers are skipped, so Average divides by the count of numeric
        // values. Example: 4, "x", 8 gives Sum 12, Average 6, Min 4 and Max 8, while Count gives
        // 3.
        const double d = isNumber(v) ? v.toDouble(&ok) : 0;
        if (!ok)
            continue;
        lo = n == 0 ? d : qMin(lo, d);
        hi = n == 0 ? d : qMax(hi, d);
        total += d;
        ++n;
    }
    switch (kind) {
    // Sum over no numeric values returns 0, whereas Average, Min and Max return an empty value.
    case Summary::Sum: return total;
    case Summary::Average: return n ? QVariant(total / n) : QVariant();
    case Summary::Min: return n ? QVariant(lo) : QVariant();
    case Summary::Max: return n ? QVariant(hi) : QVariant();
    default: return {};
    }
}

QString GridGroupModel::summaryText(int column, const QVector<int> &sourceRows) const
{
    const QVariant v = summaryValue(column, sourceRows);
    if (isEmpty(v))
        return {};
    // a column shown with fixed decimals is totalled the same way
    const QVariant decimals = m_source ? m_source->headerData(column, Qt::Horizontal, DDSetModel::DisplayDecimalsRole)
                                       : QVariant();
    // Count never takes the column's decimals. A missing or negative decimals value falls back to
    // numberText.
    if (summary(column) != Summary::Count && decimals.isValid() && decimals.toInt() >= 0 && std::isfinite(v.toDouble()))
        return TurkishText::formatNumber(v.toDouble(), decimals.toInt());
    return numberText(v.toDouble());
}

QVariant GridGroupModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes beyond the current row and column counts, which can be stale during a reset.
    if (!index.isValid() || !m_source || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (!grouped())
        return m_source->data(m_source->index(index.row(), index.column()), role);
    const Row &row = m_rows[index.row()];
    // RowKindRole is answered only when grouped; ungrouped, every role goes to the source.
    if (role == RowKindRole)
        return int(row.kind);
    if (row.kind == RowKind::Data)
        return m_source->data(m_source->index(row.source, index.column()), role);
    const Group &g = m_groups[row.group];
    if (row.kind == RowKind::GroupHeader) {
        // Header text appears only in the label column's display role. Example: column header
        // "City", group text "Ankara" and 3 rows give "City : Ankara (3)".
        if (role != Qt::DisplayRole || index.column() != m_labelColumn)
            return {};
        const QString label = m_source->headerData(m_groupColumn, Qt::Horizontal).toString();
        return label + QStringLiteral(" : ") + g.text + QStringLiteral(" (") + QString::number(g.rows.size())
               + QLatin1Char(')');
    }
    // Footer cells show the group's summary for their column, right-aligned.
    if (role == Qt::DisplayRole)
        return summaryText(index.column(), g.rows);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool GridGroupModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Header and footer rows map to no source index, so editing them fails.
    const QModelIndex s = mapToSource(index);
    return s.isValid() && m_source->setData(s, value, role);
}

QVariant GridGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_source)
        return {};
    if (orientation == Qt::Horizontal)
        return m_source->headerData(section, orientation, role);
    // Vertical headers come from the base class numbering, since grouped rows have no source
    // counterpart.
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool GridGroupModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    return m_source && m_source->setHeaderData(section, orientation, value, role);
}

Qt::ItemFlags GridGroupModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_source)
        return Qt::NoItemFlags;
    // Header and footer rows are enabled but neither selectable nor editable.
    if (rowKind(index.row()) != RowKind::Data)
        return Qt::ItemIsEnabled;
    const QModelIndex s = mapToSource(index);
    return s.isValid() ? m_source->flags(s) : Qt::NoItemFlags;
}
