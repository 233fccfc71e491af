#pragma once

#include <QString>

class OutputTable;
class TFSDM;

// A list as an HTML page: the title as a heading, then a table of the visible columns with
// their titles and the texts the grid shows. Also what the print preview of a grid lays out.
namespace HtmlExport {

// The page; `titleFont` and `titlePoints` style the heading.
QString html(const OutputTable &table, const QString &title, const QString &titleFont = QStringLiteral("Arial"),
             int titlePoints = 14);
// The "EXPORT" folder, named after the title, never over an earlier file, then opened.
QString exportList(TFSDM &sdm, const OutputTable &table, const QString &title);

} // namespace HtmlExport
