#pragma once

#include "forms/GridFilterSql.h"
#include "forms/GridGroupModel.h"
#include "forms/GridLayoutStore.h"

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include "core/DDSet.h"
#include <QTableView>
#include <QWidget>
#include <optional>

class DDSetModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TDDSet;
class TStdGridView;

// A grid column as a window designs it.
struct StdGridColumn
{
    QString field;
    QString caption;   // empty: the field's display label
    int width = 0;     // 0: as the grid sizes it
    bool visible = true;
    GridGroupModel::Summary summary = GridGroupModel::Summary::None;
    bool timeOfDay = false; // shown and filtered as "HH:MM"
};

// A lookup column: the list's key fields, the lookup table, its key fields and the result.
struct StdLookup
{
    QString keyFields;
    QString table;
    QString tableKeys;
    QString resultField;
};

// The result values of a lookup table by key (the key fields' texts joined by 0x1f, as
// lookupKey gives them); empty when the lookup is incomplete or its table cannot be read.
QHash<QString, QVariant> readLookupValues(TMorvaniDB &db, const StdLookup &lookup);
// A check list of a data set's fields (label and name) to choose from; the chosen names in the
// given order, or nothing when cancelled.
std::optional<QStringList> chooseFields(QWidget *parent, const QString &objectName, const QString &title,
                                        const TDDSet &ds, const QStringList &fields, const QStringList &current,
                                        Qt::CaseSensitivity cs = Qt::CaseSensitive);
// The key of the current row of a data set for a lookup (its key fields' texts joined by 0x1f).
QString lookupKey(const TDDSet &ds, const StdLookup &lookup);

// One editor of the filter row: an operator button and a value editor (a yes/no choice for
// boolean fields). Values are kept as typed; the filter SQL reads them.
class StdFilterCell : public QWidget
{
    Q_OBJECT
public:
    // Operators offered; "Boş"/"Boş Değil" test for an empty value, "Aralık" is a range
    // ("01.12.2026 - 31.12.2026").
    static QString blankOp() { return QStringLiteral("Boş"); }
    static QString notBlankOp() { return QStringLiteral("Boş Değil"); }
    static QString rangeOp() { return QStringLiteral("Aralık"); }

    StdFilterCell(const QString &field, FieldKind kind, bool timeOfDay, const StdLookup *lookup,
                  QWidget *parent);

    QString field() const { return m_field; }
    QStringList operators() const { return m_ops; }
    QString op() const { return m_op; }
    void setOp(const QString &op);
    QString text() const;
    void setText(const QString &text);
    void clear();
    void setHint(const QString &hint);
    // The condition of this cell; no value when it holds none.
    std::optional<FilterCriterion> criterion() const;
    QLineEdit *lineEdit() const { return m_edit; }
    QComboBox *choice() const { return m_choice; }

signals:
    void changed();

private:
    QString m_field;
    FieldKind m_kind;
    bool m_timeOfDay;
    std::optional<StdLookup> m_lookup;
    QStringList m_ops;
    QString m_op;
    QToolButton *m_opButton = nullptr;
    QLineEdit *m_edit = nullptr;
    QComboBox *m_choice = nullptr;
};

// The header of a list grid with the filter row under the column titles. The row is painted;
// a column's editor is made when the column is first filtered (a click or the keyboard focus in
// the row, or asked for by cell()) and kept by field across reopenings of the data set.
class StdFilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit StdFilterHeader(TStdGridView *view);

    void setFilterVisible(bool on);
    bool filterVisible() const { return m_filterVisible; }
    // The editor of a field, made now when the field is a column; null otherwise.
    StdFilterCell *cell(const QString &field);
    // The editor of a field when it has been made.
    StdFilterCell *existingCell(const QString &field) const { return m_cells.value(field.toUpper()); }
    QList<StdFilterCell *> cells() const { return m_cells.values(); }
    // the cells made so far by field name (upper case)
    const QHash<QString, StdFilterCell *> &cellsByField() const { return m_cells; }
    // The painted row under the titles that holds the editors.
    QWidget *filterRow() const { return m_row; }
    // Makes (when needed), shows and focuses the editor of a column.
    StdFilterCell *openCell(int logical, Qt::FocusReason reason = Qt::OtherFocusReason);
    void placeCells();
    int cellHeight() const { return m_cellHeight; }

    QSize sizeHint() const override;

signals:
    void filterEdited();

protected:
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Tab and Shift+Tab move between the columns' editors in their visual order.
    void moveFocus(StdFilterCell *from, bool forward);

    TStdGridView *m_view;
    QWidget *m_row;
    QHash<QString, StdFilterCell *> m_cells;
    bool m_filterVisible = true;
    int m_cellHeight = 24;
    mutable int m_titleHeight = -1; // of a one-line title, measured once per font and style
};

// The list grid: a table view over a data set (through DDSetModel and GridGroupModel) with the
// filter row, sorting by header clicks (Shift adds a column), grouping by one column, footer
// summaries, alternating row colours and multi-row selection. Its column layout is kept by
// field name across reopenings of the data set.
class TStdGridView : public QTableView
{
    Q_OBJECT
public:
    explicit TStdGridView(QWidget *parent = nullptr, const QString &name = {});

    void setDataSet(TDDSet *ds, const QString &sourceName = {});
    TDDSet *dataSet() const { return m_ds; }
    DDSetModel *sourceModel() const { return m_source; }
    GridGroupModel *groupModel() const { return m_group; }

    // --- columns
    void setDesignColumns(const QVector<StdGridColumn> &columns);
    QVector<StdGridColumn> designColumns() const { return m_design; }
    bool hasDesignColumns() const { return !m_design.isEmpty(); }
    void setLookup(const QString &field, const StdLookup &lookup);
    const StdLookup *lookup(const QString &field) const;
    bool isTimeOfDay(const QString &field) const;
    // The field shown in a (logical) column, and back.
    QString fieldOfColumn(int column) const;
    int columnOfField(const QString &field) const;

    // --- layout
    GridViewLayout currentLayout() const;
    void applyLayout(const GridViewLayout &layout);
    // The designed layout (or one column per field).
    void resetLayout();
    void autoWidth();
    void fitToScreen();

    // --- filter row
    StdFilterHeader *filterHeader() const { return m_header; }
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const { return m_header->filterVisible(); }
    // The filter editor of a column (made now when the column has none yet).
    StdFilterCell *filterCell(const QString &field) const { return m_header->cell(field); }
    // The filter row's criteria (an empty group when the row is off or empty).
    FilterGroup filter() const;
    void clearFilter();

    // --- sorting
    QList<QPair<QString, bool>> sortFields() const { return m_sort; }
    void setSortFields(const QList<QPair<QString, bool>> &fields);
    // A header click on a column; `add` keeps the other sorted columns (Shift).
    void sortByColumn(int column, bool add);

    // --- grouping and summaries
    void setGroupField(const QString &field);
    QString groupField() const { return m_groupField; }
    void setGroupFooters(bool on);
    void setSummary(const QString &field, GridGroupModel::Summary kind);

    // --- rows
    int currentSourceRow() const;
    void selectSourceRow(int row);
    QVector<int> selectedSourceRows() const;
    // Visible columns in their order, with the header; the selected rows or all rows.
    QString clipboardText(bool selectedOnly) const;

    // Calculated (and lookup) fields are drawn in their own colours.
    bool isCalculated(const QString &field) const;

signals:
    void filterChanged();
    void sortChanged();
    void currentSourceRowChanged(int row);
    void rowActivated(int sourceRow);
    void layoutStateChanged();
    // rows came, went or changed (the footer's summaries follow)
    void rowsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void modelAboutToReset();
    void modelWasReset();
    void updateSpans();
    void applySortIndicator();
    GridViewLayout designLayout() const;

    QPointer<TDDSet> m_ds;
    DDSetModel *m_source = nullptr;
    GridGroupModel *m_group = nullptr;
    StdFilterHeader *m_header;
    QVector<StdGridColumn> m_design;
    QHash<QString, StdLookup> m_lookups;
    GridViewLayout m_layout;
    bool m_layoutSet = false;
    QList<QPair<QString, bool>> m_sort;
    QString m_groupField;
    QHash<QString, GridGroupModel::Summary> m_summaries;
    bool m_syncing = false;
    bool m_resetting = false;
    int m_structural = 0;
};

// The footer under a grid: the summaries of the columns, placed under them.
class StdGridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit StdGridFooter(TStdGridView *view, QWidget *parent);
    QSize sizeHint() const override;
    QString textOf(const QString &field) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TStdGridView *m_view;
};

// The grid panel: a strip with the column chooser, the group box and the filter state, the
// view and its footer.
class TStdGrid : public QWidget
{
    Q_OBJECT
public:
    TStdGrid(QWidget *parent, const QString &panelName, const QString &viewName);

    TStdGridView *view() const { return m_view; }
    StdGridFooter *footer() const { return m_footer; }
    // The group field choice (made when first asked for or shown).
    QComboBox *groupChoice();
    QLabel *filterState() const { return m_filterState; }

    void setGroupBoxVisible(bool on);
    bool groupBoxVisible() const;
    void setFooterVisible(bool on);
    bool footerVisible() const;
    // The grid's own texts in Turkish or English.
    void setTexts(bool turkish);
    void refreshGroupChoice();
    void refreshFilterState(const QString &filterText);

private:
    TStdGridView *m_view;
    StdGridFooter *m_footer;
    QWidget *m_strip;
    QWidget *m_groupBox = nullptr;
    QLabel *m_groupLabel = nullptr;
    QComboBox *m_groupChoice = nullptr;
    QToolButton *m_columns;
    QLabel *m_filterState;
    QToolButton *m_apply;
    bool m_turkish = true;
};
