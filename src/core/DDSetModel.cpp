/*
 * Shows a TDDSet's rows to Qt views as a table whose columns are the data set's visible fields, in
 * field order. The constructor maps the columns once, then follows the data set's signals: row
 * signals become the matching begin/end insert and remove calls, and aboutToReset and dataReset
 * drive reopeningBegins and reopened. Between those two the model is stale: it reports no rows and
 * serves horizontal headers from cached titles and decimals, so nothing reads fields the data set
 * may have dropped. A reload with the same visible field names only reinserts rows; anything else
 * resets the whole model.
 */
#include "DDSetModel.h"


#include "DDSet.h"
#include "EException.h"
#include "SqlDialect.h"

DDSetModel::DDSetModel(TDDSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_ds(dataSet)
{
    rebuildColumns();
    connect(m_ds, &TDDSet::aboutToReset, this, &DDSetModel::reopeningBegins);
    connect(m_ds, &TDDSet::dataReset, this, &DDSetModel::reopened);
    connect(m_ds, &TDDSet::rowChanged, this, [this](int row) {
        // With no visible columns, index(row, -1) would be invalid, so no dataChanged is sent.
        if (row >= 0 && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, m_columns.size() - 1));
    });
    connect(m_ds, &TDDSet::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(m_ds, &TDDSet::rowInserted, this, [this](int) { endInsertRows(); });
    connect(m_ds, &TDDSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(m_ds, &TDDSet::rowRemoved, this, [this](int) { endRemoveRows(); });
}

void DDSetModel::rebuildColumns()
{
    // m_columns maps column to field index and m_columnOf maps field index to column; names,
    // titles and decimals are cached per column so that sameColumns and stale headers need no live
    // fields.
    m_columns.clear();
    m_columnOf.clear();
    m_names.clear();
    m_titles.clear();
    m_decimals.clear();
    if (!m_ds)
        return;
    // Sized to the field count, with -1 left for every hidden field.
    m_columnOf.fill(-1, m_ds->fieldCount());
    for (int i = 0; i < m_ds->fieldCount(); ++i) {
        const TField *f = m_ds->field(i);
        if (f->visible) {
            m_columnOf[i] = int(m_columns.size());
            m_columns << i;
            m_names << f->fieldName;
            m_titles << titleOf(f);
            m_decimals << f->displayDecimals;
        }
    }
}

QString DDSetModel::titleOf(const TField *f) const
{
    return f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel;
}

// The data set is about to close or reopen: its rows leave the views now (while they are still
// there), and nothing of it is read until it has its rows again.
void DDSetModel::reopeningBegins()
{
    // Already stale: the rows were removed at the first call and rowCount already reports 0, so
    // removing them again would break the views' counts.
    if (m_stale)
        return;
    const int n = m_ds ? m_ds->recordCount() : 0;
    // The count is read before m_stale is set, because rowCount returns 0 once stale; with 5 rows,
    // rows 0..4 are removed and the views then see 0.
    if (n > 0)
        beginRemoveRows({}, 0, n - 1);
    m_stale = true;
    if (n > 0)
        endRemoveRows();
}

void DDSetModel::reopened()
{
    // (a dataReset without its beginning, or other columns: a reset as always)
    if (m_ds && m_stale && sameColumns()) {
        // a reload of the same columns: only the rows are new
        const int n = m_ds->recordCount();
        if (n > 0)
            beginInsertRows({}, 0, n - 1);
        m_stale = false;
        if (n > 0)
            endInsertRows();
        // the same fields may carry other titles or decimals (another statement's labels)
        int first = -1, last = -1;
        // Only the changed span is announced: if only column 2's label differs, first and last are
        // both 2 and one headerDataChanged covers 2..2; unchanged columns between two changed ones
        // fall inside the span.
        for (int c = 0; c < m_columns.size(); ++c) {
            const TField *f = m_ds->field(m_columns.at(c));
            if (f->displayDecimals == m_decimals.at(c) && titleOf(f) == m_titles.at(c))
                continue;
            m_titles[c] = titleOf(f);
            m_decimals[c] = f->displayDecimals;
            first = first < 0 ? c : first;
            last = c;
        }
        if (first >= 0)
            emit headerDataChanged(Qt::Horizontal, first, last);
        return;
    }
    // Here rebuildColumns runs between begin and end so that views pick up the new column count.
    beginResetModel();
    m_stale = false;
    rebuildColumns();
    endResetModel();
}

bool DDSetModel::sameColumns() const
{
    // No visible columns, or another field count, counts as different, so such reopenings always
    // take the full reset.
    if (m_columns.isEmpty() || m_columnOf.size() != m_ds->fieldCount())
        return false;
    for (int i = 0; i < m_columnOf.size(); ++i) {
        const TField *f = m_ds->field(i);
        const int c = m_columnOf.at(i);
        // Each field must keep its visibility and, when visible, its name; titles and decimals may
        // differ, and reopened refreshes those.
        if (f->visible != (c >= 0) || (c >= 0 && f->fieldName != m_names.at(c)))
            return false;
    }
    return true;
}

int DDSetModel::fieldIndex(int column) const
{
    // Out-of-range columns give -1.
    return m_columns.value(column, -1);
}

int DDSetModel::columnOfField(const QString &fieldName) const
{
    if (!m_ds)
        return -1;
    // the data set's field of that name (the first, when a name comes twice)
    const TField *f = m_ds->findField(fieldName);
    // A hidden field has -1 in m_columnOf, so it also gives -1.
    return f ? m_columnOf.value(f->index(), -1) : -1;
}

int DDSetModel::columnOfField(const QString &fieldName, int hint) const
{
    if (!m_ds)
        return -1;
    const TField *f = m_ds->findField(fieldName, hint);
    return f ? m_columnOf.value(f->index(), -1) : -1;
}

int DDSetModel::rowCount(const QModelIndex &parent) const
{
    return (parent.isValid() || !m_ds || m_stale) ? 0 : m_ds->recordCount();
}

int DDSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DDSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_ds || m_stale || index.row() >= m_ds->recordCount()
        || index.column() >= m_columns.size())
        return {};
    const int f = m_columns[index.column()];
    const TField *field = m_ds->field(f);
    const QVariant v = m_ds->rowValue(index.row(), f);
    switch (role) {
    case Qt::DisplayRole:
        return field->displayText(v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        if (FieldKinds::isNumeric(field->kind) || FieldKinds::isInteger(field->kind))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool DDSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_ds || m_stale
        || index.row() >= m_ds->recordCount()
        || index.column() >= m_columns.size())
        return false;
    TField *field = m_ds->field(m_columns[index.column()]);
    if (field->readOnly || !field->isData())
        return false;
    try {
        // The row is made current first because TField values are read and written on the current
        // record; only Browse enters Edit, so an edit or insert already under way goes on.
        // Exceptions other than EAbort, and any from setValue, reach the caller.
        m_ds->moveTo(index.row());
        if (m_ds->state() == TDDSet::State::Browse)
            m_ds->edit();
    } catch (const EAbort &) {
        return false; // the data set refuses changes: nothing to say
    }
    field->setValue(value);
    return true;
}

QVariant DDSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // While stale, horizontal headers come only from the cache filled when the columns were last
    // mapped.
    if (m_stale && orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        // the data set's fields may be gone: the titles as they were
        if (role == Qt::DisplayRole)
            return m_titles.at(section);
        if (role == DisplayDecimalsRole)
            return m_decimals.at(section);
    }
    if (m_stale)
        return QAbstractTableModel::headerData(section, orientation, role);
    // DisplayDecimalsRole is read live from the field once the model is no longer stale.
    if (orientation == Qt::Horizontal && role == DisplayDecimalsRole && m_ds && section < m_columns.size())
        return m_ds->field(m_columns[section])->displayDecimals;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_ds || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TField *f = m_ds->field(m_columns[section]);
    return f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel;
}

Qt::ItemFlags DDSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_ds || m_stale || index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField *f = m_ds->field(m_columns[index.column()]);
    // The same test as setData, so views offer editing only where setData can accept it.
    if (!f->readOnly && f->isData())
        fl |= Qt::ItemIsEditable;
    return fl;
}
