#include "DDSetModel.h"


#include "DDSet.h"
#include "EException.h"
#include "SqlDialect.h"

DDSetModel::DDSetModel(TDDSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_ds(dataSet)
{
    rebuildColumns();
    connect(m_ds, &TDDSet::aboutToReset, this, [this] {
        beginResetModel();
        m_resetting = true;
    });
    connect(m_ds, &TDDSet::dataReset, this, [this] {
        if (!m_resetting)
            beginResetModel();
        m_resetting = false;
        rebuildColumns();
        endResetModel();
    });
    connect(m_ds, &TDDSet::rowChanged, this, [this](int row) {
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
    m_columns.clear();
    m_columnOf.clear();
    if (!m_ds)
        return;
    m_columnOf.fill(-1, m_ds->fieldCount());
    for (int i = 0; i < m_ds->fieldCount(); ++i) {
        if (m_ds->field(i)->visible) {
            m_columnOf[i] = int(m_columns.size());
            m_columns << i;
        }
    }
}

int DDSetModel::fieldIndex(int column) const
{
    return m_columns.value(column, -1);
}

int DDSetModel::columnOfField(const QString &fieldName) const
{
    if (!m_ds)
        return -1;
    // the data set's field of that name (the first, when a name comes twice)
    const TField *f = m_ds->findField(fieldName);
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
    return (parent.isValid() || !m_ds) ? 0 : m_ds->recordCount();
}

int DDSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DDSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_ds || index.row() >= m_ds->recordCount() || index.column() >= m_columns.size())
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
    if (!index.isValid() || role != Qt::EditRole || !m_ds || index.row() >= m_ds->recordCount()
        || index.column() >= m_columns.size())
        return false;
    TField *field = m_ds->field(m_columns[index.column()]);
    if (field->readOnly || !field->isData())
        return false;
    try {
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
    if (orientation == Qt::Horizontal && role == DisplayDecimalsRole && m_ds && section < m_columns.size())
        return m_ds->field(m_columns[section])->displayDecimals;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_ds || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TField *f = m_ds->field(m_columns[section]);
    return f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel;
}

Qt::ItemFlags DDSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_ds || index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TField *f = m_ds->field(m_columns[index.column()]);
    if (!f->readOnly && f->isData())
        fl |= Qt::ItemIsEditable;
    return fl;
}
