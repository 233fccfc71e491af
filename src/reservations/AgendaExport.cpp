/*
 * Exports agenda rows to a file whose format follows its extension: xlsx or xls through
 * libxlsxwriter, html or htm as an escaped table, xml through QXmlStreamWriter, and anything else
 * as tab-separated text. headings and cells give the one column order shared by text, html and
 * xlsx, while xml names its own elements. Every writer returns an empty string on success,
 * otherwise a message.
 */
#include "AgendaExport.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

namespace AgendaExport {

namespace {
// Day, month, year, hours and minutes for the text, html and xlsx cells; xml uses ISO dates
// instead.
const QString Format = QStringLiteral("dd.MM.yyyy HH:mm");
}

QStringList headings()
{
    return {QStringLiteral("ID"), QStringLiteral("Başlama"), QStringLiteral("Bitiş"),
            QStringLiteral("Kaynak"), QStringLiteral("Açıklama"), QStringLiteral("Durum")};
}

QStringList cells(const Row &row)
{
    return {QString::number(row.id), row.start.toString(Format), row.finish.toString(Format),
            row.resource, row.caption, QString::number(row.state)};
}

// Only the cells are cleaned; the heading line is joined as it stands. Every line, the last
// included, ends in '\n'.
QString text(const QVector<Row> &rows)
{
    // tabs and line breaks inside a value would break the columns
    auto clean = [](QString s) {
        return s.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    QString out = headings().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const Row &r : rows) {
        QStringList c = cells(r);
        for (QString &s : c)
            s = clean(s);
        out += c.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

// Headings and cells are HTML-escaped, so a caption holding '<' or '&' shows as text.
QString html(const QVector<Row> &rows)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                 "<title>Ajanda</title></head><body>\n<table border=\"1\">\n<tr>");
    for (const QString &h : headings())
        out += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (const Row &r : rows) {
        out += QStringLiteral("<tr>");
        for (const QString &c : cells(r))
            out += QStringLiteral("<td>") + c.toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    return out + QStringLiteral("</table>\n</body></html>\n");
}

// The id is written as an attribute, the other fields as child elements, with dates in ISO form.
QString xml(const QVector<Row> &rows)
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Ajanda"));
    for (const Row &r : rows) {
        w.writeStartElement(QStringLiteral("Rezervasyon"));
        w.writeAttribute(QStringLiteral("ID"), QString::number(r.id));
        w.writeTextElement(QStringLiteral("START"), r.start.toString(Qt::ISODate));
        w.writeTextElement(QStringLiteral("FINISH"), r.finish.toString(Qt::ISODate));
        w.writeTextElement(QStringLiteral("RESOURCE"), r.resource);
        w.writeTextElement(QStringLiteral("CAPTION"), r.caption);
        w.writeTextElement(QStringLiteral("STATE"), QString::number(r.state));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Sheet row 0 holds the headings, so data row i goes to sheet row i+1. The id and state are
// written as numbers in the first and last columns; the cells between them (start, finish,
// resource, caption) are written as UTF-8 strings.
QString writeXlsx(const QString &fileName, const QVector<Row> &rows)
{
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook *book = workbook_new(path.constData());
    // workbook_new returns null when the workbook cannot be created; nothing is written then.
    if (!book)
        return QStringLiteral("Dosya oluşturulamadı: ") + fileName;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Ajanda");
    const QStringList heads = headings();
    for (int c = 0; c < heads.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), heads.at(c).toUtf8().constData(), nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList c = cells(rows.at(i));
        const lxw_row_t row = lxw_row_t(i + 1);
        worksheet_write_number(sheet, row, 0, double(rows.at(i).id), nullptr);
        for (int k = 1; k < c.size() - 1; ++k)
            worksheet_write_string(sheet, row, lxw_col_t(k), c.at(k).toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, lxw_col_t(c.size() - 1), rows.at(i).state, nullptr);
    }
    // workbook_close writes the file, and its error is returned as libxlsxwriter's message.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(error));
    return {};
}

QString write(const QString &fileName, const QVector<Row> &rows)
{
    // The suffix is lowercased, so "Ajanda.HTM" is written as html, and a name without a suffix
    // gets tab-separated text.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls"))
        return writeXlsx(fileName, rows);
    QString content;
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        content = html(rows);
    else if (ext == QLatin1String("xml"))
        content = xml(rows);
    else
        content = text(rows);
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return f.errorString();
    f.write(content.toUtf8());
    // The file is closed before its error state is read, so a failure while flushing is reported
    // as well.
    f.close();
    return f.error() == QFile::NoError ? QString() : f.errorString();
}

} // namespace AgendaExport
