#pragma once

#include "output/OutputTable.h"

#include <QPointer>
#include <QSet>

class QAbstractItemModel;

// The rows of an item model as a grid shows them: its columns in the grid's order (those the
// grid hides are kept, marked not visible), the display texts of its cells, and the edit
// values as the values. Columns are described from the model's headers; the grid's owner may
// describe them better (field name, kind, decimals) with setColumn.
class ModelTable : public OutputTable
{
public:
    // order: the model columns in the order to write them (empty: the model's order);
    // hidden: the model columns the grid hides.
    explicit ModelTable(const QAbstractItemModel &model, const QVector<int> &order = {},
                        const QSet<int> &hidden = {});

    // Describes a model column (its visibility stays as the grid has it).
    void setColumn(int modelColumn, const Column &column);
    // The model rows to write, in this order (default: every row).
    void setRows(const QVector<int> &rows);

    QVector<Column> columns() const override { return m_columns; }
    int rowCount() const override;
    QVariant value(int row, int column) const override;
    QString displayText(int row, int column) const override;

private:
    int modelRow(int row) const { return m_allRows ? row : m_rows.at(row); }
    static FieldKind kindOf(const QVariant &value);

    const QAbstractItemModel &m_model;
    QVector<int> m_order;    // model column per table column
    QVector<Column> m_columns;
    QVector<int> m_rows;
    bool m_allRows = true;
};
