#pragma once

#include "ReportDesign.h"

#include <QStringList>

class TDDSet;

// A text layout turned into a designed report: its title, the fields of its detail line with
// their captions from the line two above, a landscape page for wide layouts, column headers,
// data memos, sums in the summary and, with a grouping field, a group per value.
namespace LayoutConversion {

struct Field
{
    QString name; // a field name, "#" (line number) or ".nn" (field number nn)
    QString caption;
    int width = 0; // characters, brackets included
    bool right = false;
    QString numberFormat; // "###,###", "###,###.##", …; empty for none
    bool summed = false;
    bool grouping = false;
};

struct Reading
{
    QString title;
    QVector<Field> fields;
};

constexpr int MaxFields = 51;

Reading read(const QStringList &lines);

// The design a conversion starts from when the report folder has none ("Sablon.FR3"): the
// starter design with a "Yetkili" memo, a page header, a group header and footer, a summary
// and a page footer with the page number.
ReportDesign templateDesign();

struct Context
{
    const TDDSet *data = nullptr; // field kinds and field numbers; may be absent
    QString userCode;
    QString conditions;
};

// The total width of the fields and the scale from characters to 1/96 inch.
int totalWidth(const Reading &reading);
double scale(const Reading &reading);

ReportDesign convert(const Reading &reading, const ReportDesign &base, const Context &context);

} // namespace LayoutConversion
