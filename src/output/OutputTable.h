#pragma once

#include "core/FieldKind.h"

#include <QString>
#include <QVariant>
#include <QVector>

class TDDSet;

// A table to send out of the program: the rows of a data set or of a grid, read by the
// spreadsheet, CSV, XML and text writers alike. Rows are read by index, so a writer never
// moves the data set's current row.
class OutputTable
{
public:
    struct Column {
        QString name;  // field name
        QString title; // display label (the name when none)
        FieldKind kind = FieldKind::String;
        bool visible = true;
        int decimals = -1; // numbers shown with this many decimals; -1 as stored
        int size = 0;      // characters of a text field, 0 when unbounded or unknown
    };

    virtual ~OutputTable() = default;
    virtual QVector<Column> columns() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;
    // The text a user sees in the cell (display formats applied).
    virtual QString displayText(int row, int column) const = 0;
    // The data set behind the rows, when there is one (designed reports read it directly).
    virtual const TDDSet *dataSet() const { return nullptr; }
};

// The rows of a data set, from `firstRow` to its end (the CSV writer starts at the current row).
class DataSetTable : public OutputTable
{
public:
    explicit DataSetTable(const TDDSet &set, int firstRow = 0);
    QVector<Column> columns() const override;
    int rowCount() const override;
    QVariant value(int row, int column) const override;
    QString displayText(int row, int column) const override;
    const TDDSet *dataSet() const override { return &m_set; }

private:
    const TDDSet &m_set;
    int m_firstRow;
};
