/*
 * Builds CSV text from an OutputTable and hands it on in encoded chunks. produce does the work for
 * two callers: bytes gathers the chunks in memory, and write streams them into a QSaveFile.
 * exportTable takes the name from fileName, finds a free path in the export folder and the code
 * page in the terminal settings, and may open the result. exportDataSet passes it a data set with
 * every field.
 */
#include "output/CsvWriter.h"

#include "output/CodePage.h"
#include "output/OutputTable.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/TurkishText.h"
#include "session/TFSDM.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace CsvWriter {

namespace {

// Text is gathered up to this size, then converted and written in one go.
constexpr int ChunkChars = 1 << 17;

// Indices into the table's columns, in their order; all of them when allColumns is set.
QVector<int> columnsToWrite(const OutputTable &table, bool allColumns)
{
    QVector<int> out;
    const auto cols = table.columns();
    for (int c = 0; c < cols.size(); ++c)
        if (allColumns || cols.at(c).visible)
            out << c;
    return out;
}

// Runs the table through `sink` chunk by chunk.
template<typename Sink>
void produce(const OutputTable &table, const QString &codePage, bool allColumns,
             const ExportFiles::Progress &progress, Sink &&sink)
{
    // The code page is checked before any text is built, so an unknown page throws before the sink
    // gets a single chunk.
    if (!CodePage::isKnown(codePage))
        throw EException(QStringLiteral("Kod sayfası tanınmıyor : %1").arg(codePage));
    const QVector<int> which = columnsToWrite(table, allColumns);
    const auto cols = table.columns();
    QString text;
    text.reserve(ChunkChars + 4096);
    auto flush = [&] {
        sink(CodePage::encode(text, codePage));
        text.clear();
    };
    for (int c : which)
        text += QLatin1Char('"') + cols.at(c).name + QStringLiteral("\";");
    text += QStringLiteral("\r\n");
    // Dates repeat down a list (a day's visits, a period's members) and their texts take the most
    // work: a date column keeps its last value's text.
    QVector<bool> dates;
    for (int c : which)
        dates << FieldKinds::isDateTime(cols.at(c).kind);
    QVector<QVariant> lastValue(which.size());
    QVector<QString> lastText(which.size());
    const int rows = table.rowCount();
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < which.size(); ++j) {
            const int c = which.at(j);
            text += QLatin1Char('"');
            if (dates.at(j)) {
                const QVariant v = table.value(r, c);
                // The first row always formats; later rows reuse the text while the value and its
                // type stay the same, so a column of 1000 equal dates is formatted once.
                if (r == 0 || v != lastValue.at(j) || v.typeId() != lastValue.at(j).typeId()) {
                    lastText[j] = table.displayText(r, c);
                    lastValue[j] = v;
                }
                text += lastText.at(j);
            } else {
                text += table.displayText(r, c);
            }
            text += QStringLiteral("\";");
        }
        text += QStringLiteral("\r\n");
        // A chunk ends only after a whole row, so no line is split between chunks and progress
        // reports whole rows done.
        if (text.size() >= ChunkChars) {
            flush();
            if (progress)
                progress(r + 1, rows);
        }
    }
    // This last flush runs even when no text is left, so the sink may receive an empty chunk;
    // progress always ends at rows of rows.
    flush();
    if (progress)
        progress(rows, rows);
}

} // namespace

QString fileName(const QString &name)
{
    // Without a slash, lastIndexOf gives -1, so the folder is empty and the whole name is the
    // base: "rapor.xls" becomes "RAPOR.csv". remove drops every occurrence, so "A.XLS.RPR" becomes
    // "A.csv".
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = name.left(slash + 1);
    QString base = TurkishText::upper(name.mid(slash + 1));
    base.remove(QStringLiteral(".XLS")).remove(QStringLiteral(".RPR"));
    return folder + base + QStringLiteral(".csv");
}

QString codePage(TFSDM &sdm)
{
    const QString page = sdm.TerminalConfigRead(QStringLiteral("Excel"), QStringLiteral("CSV Kod Sayfasi"),
                                                 QStringLiteral("windows-1254"));
    return page.trimmed().isEmpty() ? QStringLiteral("windows-1254") : page.trimmed();
}

QByteArray bytes(const OutputTable &table, const QString &codePage, bool allColumns)
{
    QByteArray out;
    produce(table, codePage, allColumns, {}, [&out](const QByteArray &chunk) { out += chunk; });
    return out;
}

void write(const QString &path, const OutputTable &table, const QString &codePage, bool allColumns,
           const ExportFiles::Progress &progress)
{
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a throw from
    // produce leaves any earlier file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EException(QStringLiteral("Dosya yazılamadı : %1 (%2)").arg(path, file.errorString()));
    produce(table, codePage, allColumns, progress, [&file](const QByteArray &chunk) { file.write(chunk); });
    if (!file.commit())
        throw EException(QStringLiteral("Dosya yazılamadı : %1 (%2)").arg(path, file.errorString()));
}

QString exportTable(TFSDM &sdm, const QString &name, const OutputTable &table, bool allColumns,
                    const ExportFiles::Progress &progress)
{
    // completeBaseName drops the folder and the ".csv" again, leaving only the base that freeName
    // numbers when it is taken.
    const QString wanted = QFileInfo(fileName(name)).completeBaseName();
    const QString path = ExportFiles::freeName(ExportFiles::exportFolder(sdm.context()), wanted,
                                               QStringLiteral("csv"));
    write(path, table, codePage(sdm), allColumns, progress);
    if (sdm.TerminalConfigRead(QStringLiteral("Excel"), QStringLiteral("CSV formatini Open Office ile ac"),
                               QStringLiteral("0"))
        == QLatin1String("1"))
        ExportFiles::open(path);
    return path;
}

QString exportDataSet(TFSDM &sdm, const QString &name, const TDDSet &set)
{
    // A data set before its first row (negative recNo) is written from row 0.
    return exportTable(sdm, name, DataSetTable(set, qMax(0, set.recNo())), true);
}

} // namespace CsvWriter
