#pragma once

#include "core/DDSet.h"
#include "output/OutputTable.h"

// A table written in the test: columns and rows of values; the shown texts are the values'
// texts as a data set field of the column's kind gives them, unless set by hand.
class MemoryTable : public OutputTable
{
public:
    QVector<Column> cols;
    QVector<QVector<QVariant>> rows;
    QHash<QPair<int, int>, QString> shown; // (row, column) -> text

    void addColumn(const QString &name, const QString &title, FieldKind kind, bool visible = true, int decimals = -1)
    {
        Column c;
        c.name = name;
        c.title = title;
        c.kind = kind;
        c.visible = visible;
        c.decimals = decimals;
        cols << c;
    }

    QVector<Column> columns() const override { return cols; }
    int rowCount() const override { return int(rows.size()); }
    QVariant value(int row, int column) const override { return rows.at(row).value(column); }
    QString displayText(int row, int column) const override
    {
        const auto it = shown.constFind({row, column});
        if (it != shown.constEnd())
            return *it;
        return TField::textOf(value(row, column), cols.at(column).kind);
    }
};
