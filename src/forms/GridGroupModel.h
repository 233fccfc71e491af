#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QVector>
#include <functional>

// The rows a list grid shows over its data set's model: the same rows one to one, or, with a
// group column, the rows grouped by that column's value (groups in value order, rows in their
// order within a group), each group opened by a header row ("label : value (n)") and closed,
// when group footers are on, by a footer row with the group's summaries. Summaries are kept
// per column (sum, count, average, minimum, maximum) for the whole list (the grid's footer)
// and per group.
class GridGroupModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class RowKind { Data, GroupHeader, GroupFooter };
    enum class Summary { None, Sum, Count, Average, Min, Max };
    static constexpr int RowKindRole = Qt::UserRole + 1;

    explicit GridGroupModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source);
    QAbstractItemModel *sourceModel() const { return m_source; }

    // The column rows are grouped by; -1 for none.
    void setGroupColumn(int column);
    int groupColumn() const { return m_groupColumn; }
    void setGroupFooters(bool on);
    bool groupFooters() const { return m_groupFooters; }
    // The column that carries a group header row's text (the one the view shows first).
    void setLabelColumn(int column);
    int labelColumn() const { return m_labelColumn; }

    // Asked for the group column at every rebuild (a view keeps the group by field while the
    // source's columns are made again).
    std::function<int()> groupColumnResolver;

    void setSummary(int column, Summary kind);
    // Replaces the summaries without notice (inside a reset of the source).
    void setSummariesQuietly(const QHash<int, Summary> &summaries) { m_summaries = summaries; }
    Summary summary(int column) const { return m_summaries.value(column, Summary::None); }
    void clearSummaries();
    // The summary of a column over the source rows given (all rows when empty).
    QVariant summaryValue(int column, const QVector<int> &sourceRows = {}) const;
    QString summaryText(int column, const QVector<int> &sourceRows = {}) const;

    RowKind rowKind(int row) const;
    // The source row of a data row; -1 for header and footer rows.
    int mapToSource(int row) const;
    int mapFromSource(int sourceRow) const;
    QModelIndex mapToSource(const QModelIndex &index) const;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const;
    int groupCount() const { return m_groups.size(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Text of a number as the grids show it (decimal comma, no needless decimals).
    static QString numberText(double value);

private:
    struct Row { RowKind kind; int source; int group; };
    struct Group { QVariant key; QString text; QVector<int> rows; };

    bool grouped() const { return m_groupColumn >= 0 && m_source && m_groupColumn < m_source->columnCount(); }
    void rebuild();
    void resetWith(const std::function<void()> &change);
    void connectSource();

    QPointer<QAbstractItemModel> m_source;
    QVector<QMetaObject::Connection> m_connections;
    int m_groupColumn = -1;
    bool m_groupFooters = false;
    int m_labelColumn = 0;
    QHash<int, Summary> m_summaries;
    QVector<Row> m_rows;              // grouped mode only
    QVector<int> m_rowOfSource;       // grouped mode only
    QVector<Group> m_groups;
    bool m_resetting = false;
};
