/*
 * Implements DataSetTable, which reads a data set's records by index from a fixed first row onward
 * and describes every field, visible or not, as a column.
 */
#include "output/OutputTable.h"

#include "core/DDSet.h"

// A negative first row is clamped to 0.
DataSetTable::DataSetTable(const TDDSet &set, int firstRow) : m_set(set), m_firstRow(qMax(0, firstRow)) {}

QVector<OutputTable::Column> DataSetTable::columns() const
{
    QVector<Column> out;
    out.reserve(m_set.fieldCount());
    for (int i = 0; i < m_set.fieldCount(); ++i) {
        const TField *f = m_set.field(i);
        out.append({f->fieldName, f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel, f->kind,
                    f->visible, f->displayDecimals, f->size});
    }
    return out;
}

int DataSetTable::rowCount() const
{
    // Clamped at 0, so a first row past the end gives an empty table: 10 records read from row 12
    // give 0 rows.
    return qMax(0, m_set.recordCount() - m_firstRow);
}

QVariant DataSetTable::value(int row, int column) const
{
    return m_set.rowValue(m_firstRow + row, column);
}

QString DataSetTable::displayText(int row, int column) const
{
    // Formatting is left to the field, applied to the raw value of the shifted row.
    return m_set.field(column)->displayText(value(row, column));
}
