/*
 * Adapts an item model to the OutputTable interface. The constructor fixes the column order and
 * builds each Column from three sources: the horizontal header text, the DisplayDecimalsRole
 * header data, and the type of the first non-null edit value in the first 50 rows. value and
 * displayText read the model on every call. They map a table row through modelRow, which returns
 * the row unchanged until setRows gives an explicit list, and a table column through m_order.
 * setColumn may replace a column's description afterwards.
 */
#include "output/ModelTable.h"

#include "core/DDSetModel.h"

#include <QAbstractItemModel>

ModelTable::ModelTable(const QAbstractItemModel &model, const QVector<int> &order, const QSet<int> &hidden)
    : m_model(model)
{
    // Indexes outside 0..count−1 are dropped silently, so with 4 model columns an order of {3, 7,
    // 0} gives two table columns, model columns 3 and 0; a repeated index is kept and yields a
    // repeated column.
    const int count = model.columnCount();
    if (order.isEmpty()) {
        for (int c = 0; c < count; ++c)
            m_order << c;
    } else {
        for (int c : order)
            if (c >= 0 && c < count)
                m_order << c;
    }
    const int rows = model.rowCount();
    for (int c : m_order) {
        Column col;
        col.title = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        col.name = col.title;
        col.visible = !hidden.contains(c);
        // An invalid variant means the model offers no decimals, so the default −1 (as stored)
        // stays.
        const QVariant decimals = model.headerData(c, Qt::Horizontal, DDSetModel::DisplayDecimalsRole);
        if (decimals.isValid())
            col.decimals = decimals.toInt();
        // the kind of the first value found (text when the column holds none)
        col.kind = FieldKind::String;
        // Only the first 50 rows are sampled, so a column whose values all start later is typed as
        // text.
        for (int r = 0; r < rows && r < 50; ++r) {
            const QVariant v = model.index(r, c).data(Qt::EditRole);
            if (v.isValid() && !v.isNull()) {
                col.kind = kindOf(v);
                break;
            }
        }
        m_columns << col;
    }
}

FieldKind ModelTable::kindOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldKind::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldKind::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Float;
    case QMetaType::Bool:
        return FieldKind::Boolean;
    case QMetaType::QDate:
        return FieldKind::Date;
    case QMetaType::QTime:
        return FieldKind::Time;
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    default:
        return FieldKind::String;
    }
}

void ModelTable::setColumn(int modelColumn, const Column &column)
{
    // Takes the first table position of the model column; a model column left out of the order is
    // ignored, and of repeated copies only the first is changed.
    const int at = m_order.indexOf(modelColumn);
    if (at < 0)
        return;
    const bool visible = m_columns.at(at).visible;
    m_columns[at] = column;
    m_columns[at].visible = visible;
}

void ModelTable::setRows(const QVector<int> &rows)
{
    m_rows = rows;
    m_allRows = false;
}

int ModelTable::rowCount() const
{
    // Until setRows is called every model row counts, and the count is read live from the model.
    return m_allRows ? m_model.rowCount() : int(m_rows.size());
}

QVariant ModelTable::value(int row, int column) const
{
    // The row goes through modelRow, so after setRows({5, 2}) table row 1 reads model row 2.
    return m_model.index(modelRow(row), m_order.at(column)).data(Qt::EditRole);
}

QString ModelTable::displayText(int row, int column) const
{
    return m_model.index(modelRow(row), m_order.at(column)).data(Qt::DisplayRole).toString();
}
