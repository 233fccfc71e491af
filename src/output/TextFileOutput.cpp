/*
 * Writes lists of lines as UTF-8 text files with CR LF after each line, either to a file the user
 * picks in the session's save dialog or to a new name in the export folder. listLines turns an
 * OutputTable into tab-separated lines of its visible columns. exportList passes those lines to
 * writeLines and then opens the file.
 */
#include "output/TextFileOutput.h"

#include "output/ExportFiles.h"
#include "output/OutputTable.h"
#include "output/SheetName.h"

#include "core/EException.h"
#include "session/TFSDM.h"

#include <QSaveFile>

namespace TextFileOutput {

void writeLines(const QString &path, const QStringList &lines)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EException(QStringLiteral("Dosya yazılamadı : %1 (%2)").arg(path, file.errorString()));
    // The whole text is built in memory and written with one call.
    QByteArray out;
    for (const QString &line : lines) {
        out += line.toUtf8();
        out += "\r\n";
    }
    file.write(out);
    // Write errors show up here, because commit fails when the earlier write did not complete, so
    // that write's result needs no check of its own.
    if (!file.commit())
        throw EException(QStringLiteral("Dosya yazılamadı : %1 (%2)").arg(path, file.errorString()));
}

QString saveLines(TFSDM &sdm, const QStringList &lines)
{
    const auto chosen = sdm.ui().saveFileName(QStringLiteral("Kaydet"), sdm.ProgramSubFolder(QStringLiteral("Text")),
                                              QStringLiteral("Txt"), QStringLiteral("Text (*.txt)"));
    // A cancelled dialog (no value) and an empty name both end without writing anything and give
    // an empty result.
    if (!chosen || chosen->isEmpty())
        return {};
    writeLines(*chosen, lines);
    return *chosen;
}

QStringList listLines(const OutputTable &table)
{
    auto clean = [](QString s) {
        return s.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    const auto cols = table.columns();
    QVector<int> which;
    QStringList head;
    // which keeps the table indexes of the visible columns, so the row loop reads the same
    // columns, in the same order, as the title line.
    for (int c = 0; c < cols.size(); ++c)
        if (cols.at(c).visible) {
            which << c;
            head << clean(cols.at(c).title);
        }
    QStringList lines{head.join(QLatin1Char('\t'))};
    const int rows = table.rowCount();
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c : which)
            cells << clean(table.displayText(r, c));
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

QString exportList(TFSDM &sdm, const OutputTable &table, const QString &title)
{
    const QString path = ExportFiles::freeName(ExportFiles::exportFolder(sdm.context()), SheetName::of(title),
                                               QStringLiteral("txt"));
    writeLines(path, listLines(table));
    ExportFiles::open(path);
    return path;
}

} // namespace TextFileOutput
