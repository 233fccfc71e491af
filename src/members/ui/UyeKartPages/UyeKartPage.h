#pragma once

#include "forms/ui/StdGrid.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class TDDSet;
class TFSDM;
class TFUyeKart;

// The editor a field row puts on the page, and the name it gets ("E" + field and so on).
enum class FieldEditor {
    Line, // QLineEdit, "E"
    Upper, // QLineEdit typed in upper case, "E"
    Date, // QDateEdit "dd/MM/yyyy", empty at its minimum, "DT"
    Time, // QTimeEdit "HH:mm", "TM"
    Choice, // QComboBox of fixed texts stored cut to the length, "CB"
    Words, // editable QComboBox of a word list, "CB"
    Lookup, // QComboBox whose items the window fills (id as data), "CB"
    Check, // QCheckBox captioned with the label, in the label's place, "CB"
    Label, // QLabel showing the value, "L"
};

// One row of a form-like tab: the label, the field, its editor and how many characters may be
// typed (for a fixed choice: the width the text is stored with). A row without a label goes
// beside the previous row's editor; a row with an empty label spans the label's column too.
struct FieldRow
{
    const char *label;
    const char *field;
    FieldEditor editor = FieldEditor::Line;
    int length = 0; // 0: no limit
    QStringList choices = {}; // Choice: the fixed texts
    const char *name = nullptr; // the component name when it is not the editor's rule
};

// A tab of the member card ("PCUYE"). Form-like tabs build their fields from rows and scroll
// when the screen is low; list tabs show a table attached to the member (read for the current
// member only while the tab shows, refusing new rows while the member is not saved).
class UyeKartPage : public QWidget
{
    Q_OBJECT
public:
    UyeKartPage(TFUyeKart &card, const char *name, bool scrolls);

    // The table attached to the member on this tab (none for the member's own fields).
    TDDSet *table() const { return m_table; }
    // The tab came to the front, or another member is shown on it.
    virtual void shown() { }
    // Buttons enabled by the member's state (saved) and the window's mode (editable).
    virtual void refreshCommands(bool saved, bool editable)
    {
        Q_UNUSED(saved)
        Q_UNUSED(editable)
    }

protected:
    // Where the tab's content goes: inside the scroll area for form-like tabs.
    QWidget *body() const { return m_body; }
    TFUyeKart &card() const { return m_card; }
    TFSDM &sdm() const;

    // Rows into a grid, `pairs` label/editor pairs a line, from line `firstLine`, bound to `ds`
    // (null: the member). Returns the next free line.
    int addRows(QGridLayout *grid, const QVector<FieldRow> &rows, TDDSet *ds = nullptr,
                int pairs = 1, int firstLine = 0);
    // A group box of rows.
    QGroupBox *rowGroup(const QString &title, const char *name, const QVector<FieldRow> &rows,
                        TDDSet *ds = nullptr, int pairs = 1);
    // The editor made for a field by addRows (the first one when the field has two).
    QWidget *editor(const QString &field) const { return m_editors.value(field); }
    // The cell of a field's editor: buttons and labels that belong to the field go in there.
    QHBoxLayout *cell(const QString &field) const { return m_cells.value(field); }
    QPushButton *button(const char *name, const QString &text, QWidget *parent);

    // The table attached to the member, ordered by `order`; lookups fill calculated fields.
    TDDSet *attachTable(const QString &name, const QString &table, const QString &order,
                        const QVector<QPair<QString, StdLookup>> &lookups = {});
    // Defaults of a new row of the attached table (its UYEID is set already).
    virtual void newRow(TDDSet &row) { Q_UNUSED(row) }
    // A list of the attached table with its bar ("Ekle", "Kaydet", "Vazgeç", "Sil").
    QWidget *gridPanel(TStdGridView **view, const QString &name,
                       const QVector<StdGridColumn> &columns);

private:
    QWidget *makeEditor(const FieldRow &row, TDDSet *ds, QWidget *parent);

    TFUyeKart &m_card;
    QWidget *m_body;
    TDDSet *m_table = nullptr;
    QVector<QPair<QString, StdLookup>> m_lookups;
    QHash<QString, QHash<QString, QVariant>> m_lookupValues;
    QHash<QString, QWidget *> m_editors;
    QHash<QString, QHBoxLayout *> m_cells;
};
