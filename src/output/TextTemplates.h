#pragma once

#include "core/FieldKind.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TDDSet;
class TFSDM;

// Templates the program writes itself: the record form of a data set and the list of a
// window's columns, for the user to refine in the text editor.
namespace TextTemplates {

// "Tsr/" + the first 8 characters of the form name + ".Rpf".
QString formTemplatePath(TFSDM &sdm, const QString &formName);
// One line per field: the name, 7 blanks, ":", 8 blanks, "[" + the name + "]".
QStringList formTemplate(const TDDSet &set);
// Writes the form template when the file does not exist; true when it exists afterwards.
bool ensureFormTemplate(TFSDM &sdm, const TDDSet &set, const QString &formName);

struct ListColumn {
    QString field;
    QString title;
    FieldKind kind = FieldKind::String;
    int size = 0; // characters of a text column (0: unbounded)
};
// Characters a column takes in a list template (at least the title and the placeholder's name).
int listColumnWidth(const ListColumn &column);
// A list: the heading placeholder, the title, the date and time, the column titles and a dashed
// line (the page header), then the band line with one placeholder per column (amounts with 2
// decimals and totalled, whole numbers right-aligned).
QStringList listTemplate(const QString &title, const QVector<ListColumn> &columns);

// Writes template lines (UTF-8, CR LF), creating the folder; false when it cannot be written.
bool writeTemplate(const QString &path, const QStringList &lines);

} // namespace TextTemplates
