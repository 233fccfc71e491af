#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class ProgramContext;

// A grid's column layout as it is stored: columns by field name in their visual order.
struct GridColumnLayout
{
    QString field;
    int width = 0;
    bool visible = true;
    bool operator==(const GridColumnLayout &o) const
    {
        return field == o.field && width == o.width && visible == o.visible;
    }
};

struct GridViewLayout
{
    QVector<GridColumnLayout> columns;        // visual order
    QList<QPair<QString, bool>> sort;         // field, descending
    QString groupField;
    bool footer = false;
    bool groupFooter = false;
    bool filterRow = true;
    bool operator==(const GridViewLayout &o) const
    {
        return columns == o.columns && sort == o.sort && groupField == o.groupField && footer == o.footer
               && groupFooter == o.groupFooter && filterRow == o.filterRow;
    }
};

// The grid layouts of a list window in its ".tnm" files below the program folder: per user
// ("Tnm/" user "/" form ".tnm" and form "2.tnm") or shared ("Tnm/" form ".tnm" / "2.tnm"), by
// the setting "Formlar" / "Kolon Dizaynlari Kullaniciya Gore Degissin". The "2.tnm" file holds
// one section per grid view, named after the view ("DBG", "DBD", "RDBD").
class GridLayoutStore
{
public:
    GridLayoutStore(const ProgramContext &context, const QString &formName, bool perUser,
                    const QString &userCode);

    // Paths relative to the program folder (as the window keeps them) and absolute.
    QString tnmFile() const { return m_tnm; }
    QString tnmFile2() const { return m_tnm2; }
    QString layoutPath() const;

    bool exists() const;
    // Writes the views' layouts into the "2.tnm" file (its folder created).
    bool save(const QList<QPair<QString, GridViewLayout>> &views);
    std::optional<GridViewLayout> load(const QString &view) const;
    // Deletes the "2.tnm" file; true when none is left.
    bool remove();

private:
    const ProgramContext &m_context;
    QString m_tnm;
    QString m_tnm2;
};
