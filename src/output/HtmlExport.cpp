/*
 * Renders an OutputTable as a standalone HTML page and saves it in the export folder. html lays
 * out the heading and a bordered table of the visible columns, with every text escaped. exportList
 * writes that page as UTF-8 under a free name made from the title, then passes it to the file
 * opener.
 */
#include "output/HtmlExport.h"

#include "output/ExportFiles.h"
#include "output/OutputTable.h"
#include "output/SheetName.h"

#include "core/EException.h"
#include "session/TFSDM.h"

#include <QSaveFile>

namespace HtmlExport {

QString html(const OutputTable &table, const QString &title, const QString &titleFont, int titlePoints)
{
    const auto cols = table.columns();
    QVector<int> which;
    for (int c = 0; c < cols.size(); ++c)
        if (cols.at(c).visible)
            which << c;
    QString out;
    // The reserve only estimates about 24 characters per cell; the string grows past it when
    // needed.
    out.reserve(256 + table.rowCount() * which.size() * 24);
    out += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
           + title.toHtmlEscaped() + QStringLiteral("</title></head><body>\n");
    out += QStringLiteral("<h1 style=\"font-family:'%1'; font-size:%2pt\">").arg(titleFont.toHtmlEscaped()).arg(titlePoints)
           + title.toHtmlEscaped() + QStringLiteral("</h1>\n");
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<thead><tr>");
    for (int c : which)
        out += QStringLiteral("<th>") + cols.at(c).title.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr></thead>\n<tbody>\n");
    // Indexed by column number, not by position in which, so hidden columns keep an unused false
    // entry.
    QVector<bool> right(cols.size());
    for (int c : which)
        right[c] = FieldKinds::isNumeric(cols.at(c).kind) && cols.at(c).kind != FieldKind::Boolean;
    const int rows = table.rowCount();
    for (int r = 0; r < rows; ++r) {
        out += QStringLiteral("<tr>");
        for (int c : which) {
            out += right.at(c) ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            out += table.displayText(r, c).toHtmlEscaped();
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n</body></html>\n");
    return out;
}

QString exportList(TFSDM &sdm, const OutputTable &table, const QString &title)
{
    const QString path = ExportFiles::freeName(ExportFiles::exportFolder(sdm.context()), SheetName::of(title),
                                               QStringLiteral("html"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EException(QStringLiteral("Dosya yazılamadı : %1 (%2)").arg(path, file.errorString()));
    // UTF-8 matches the charset that the page declares in its meta tag.
    file.write(html(table, title).toUtf8());
    if (!file.commit())
        throw EException(QStringLiteral("Dosya yazılamadı : %1 (%2)").arg(path, file.errorString()));
    // Unlike exportTable in CsvWriter, no setting decides this; the page goes to the opener
    // whenever one is installed.
    ExportFiles::open(path);
    return path;
}

} // namespace HtmlExport
