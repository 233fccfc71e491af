#pragma once

#include "core/DDSet.h"

#include <QAbstractTableModel>
#include <QPointer>

// The rows of a data set for the grids: one column per visible field, the field's display
// label as the header; edits go through the data set (edit, set value; posting is the
// grid's or the window's decision), and the data set's moves keep the view in step.
// A reopening that gives the same columns (a list reloaded through its filter row) replaces
// the rows (all rows removed when it begins, the new ones inserted when it ends) instead of
// resetting the model: a view keeps its header's sections, their order and widths. Other
// columns reset the model.
class DDSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DDSetModel(TDDSet *dataSet, QObject *parent = nullptr);

    TDDSet *dataSet() const { return m_ds; }
    // The field shown in a column.
    int fieldIndex(int column) const;
    // The name of the field shown in a column (as it was when the columns were last made: a
    // view asks while a reset begins, when the data set may already hold other fields).
    QString fieldName(int column) const { return m_names.value(column); }
    int columnOfField(const QString &fieldName) const;
    // The same, looking first at the field at position `hint` of the data set.
    int columnOfField(const QString &fieldName, int hint) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Horizontal header data of DisplayDecimalsRole: the column's display decimals (-1 as stored),
    // so that totals over the column are written like its cells.
    static constexpr int DisplayDecimalsRole = Qt::UserRole + 40;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void rebuildColumns();
    void reopeningBegins();
    void reopened();
    // The data set's visible fields are those of the columns (names and positions).
    bool sameColumns() const;
    QString titleOf(const TField *f) const;

    QPointer<TDDSet> m_ds;
    QVector<int> m_columns; // field index per column
    QVector<int> m_columnOf; // column per field index, -1 when not shown
    QStringList m_names;     // field name per column
    QStringList m_titles;    // header text per column
    QVector<int> m_decimals; // display decimals per column
    // between the data set's aboutToReset and dataReset: no rows, and the fields may be gone
    bool m_stale = false;
};
