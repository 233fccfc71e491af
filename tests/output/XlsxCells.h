/*
 * Reads a written .xlsx workbook back so tests can check it. Each part is extracted with the
 * external unzip tool. Shared strings are collected first, so cells of type "s" can be resolved by
 * their index. Sheet names then come from the workbook part, and cells, merged ranges and column
 * widths come from the first worksheet only. The result is a plain value, and ok tells whether
 * that worksheet could be read at all.
 */
#pragma once

#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

// What a written workbook holds, read back from its parts with the unzip tool.
struct XlsxCells
{
    struct Cell
    {
        QString value;  // the text, or the number as written
        bool text = false;
        bool formula = false;
    };
    QHash<QString, Cell> cells; // "A5" -> cell
    QStringList merged;         // "A3:C3"
    QStringList sheetNames;
    QStringList columnWidths;   // <col min max width> as "min-max:width"
    bool ok = false;

    // "unzip -p" prints one archive member to standard output. A run that takes longer than 30
    // seconds or exits non-zero gives an empty array, which the XML readers below just read as a
    // document without elements.
    static QByteArray part(const QString &path, const QString &name)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
        if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
            return {};
        return unzip.readAllStandardOutput();
    }

    static XlsxCells read(const QString &path)
    {
        XlsxCells out;
        QStringList shared;
        {
            QXmlStreamReader x(part(path, QStringLiteral("xl/sharedStrings.xml")));
            QString current;
            bool inSi = false;
            while (!x.atEnd()) {
                x.readNext();
                // A shared string item may hold several t elements; their texts are joined, and
                // items are appended in si order so that a cell's index points at the right one.
                if (x.isStartElement() && x.name() == QLatin1String("si")) {
                    inSi = true;
                    current.clear();
                } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                    current += x.readElementText();
                } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                    shared << current;
                    inSi = false;
                }
            }
        }
        {
            QXmlStreamReader x(part(path, QStringLiteral("xl/workbook.xml")));
            while (!x.atEnd())
                if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
                    out.sheetNames << x.attributes().value(QLatin1String("name")).toString();
        }
        // Only sheet1 is read, and ok is false when it is missing or unzip failed.
        const QByteArray sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        out.ok = !sheet.isEmpty();
        QXmlStreamReader x(sheet);
        QString ref, type;
        Cell cell;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("c")) {
                    ref = x.attributes().value(QLatin1String("r")).toString();
                    type = x.attributes().value(QLatin1String("t")).toString();
                    // Each c element starts a fresh Cell so the formula flag and value of the
                    // previous cell don't carry over; whether it is text depends on the t
                    // attribute alone.
                    cell = Cell();
                    cell.text = type == QLatin1String("s") || type == QLatin1String("inlineStr")
                                || type == QLatin1String("str");
                } else if (x.name() == QLatin1String("f")) {
                    cell.formula = true;
                } else if (x.name() == QLatin1String("v")) {
                    const QString v = x.readElementText();
                    // For shared strings v holds an index into the shared list, and an index out
                    // of range gives an empty text through QStringList::value.
                    cell.value = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
                } else if (x.name() == QLatin1String("t")) {
                    // Inline strings carry their text in t elements inside the cell, appended in
                    // order.
                    cell.value += x.readElementText();
                } else if (x.name() == QLatin1String("mergeCell")) {
                    out.merged << x.attributes().value(QLatin1String("ref")).toString();
                } else if (x.name() == QLatin1String("col")) {
                    out.columnWidths << x.attributes().value(QLatin1String("min")).toString() + QLatin1Char('-')
                                            + x.attributes().value(QLatin1String("max")).toString() + QLatin1Char(':')
                                            + x.attributes().value(QLatin1String("width")).toString();
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                // Stored at the end tag so the value and formula flag read inside are included; a
                // repeated reference replaces the earlier cell.
                out.cells.insert(ref, cell);
            }
        }
        return out;
    }

    // An unknown reference gives an empty string, the same as a cell with empty text.
    QString text(const QString &ref) const { return cells.value(ref).value; }
};
