/*
 * Serialises an OutputTable as XML: first one Alan element per column with its name, title, kind,
 * size and visibility, then one Satir per row holding one D per column. writeTo does all the
 * streaming; bytes points it at an in-memory buffer and write points it at a QSaveFile.
 * dumpToProgramFolder and exportList only choose the path and then call write. Each cell passes
 * through neutral, for a locale-free form, and then through xmlSafe. Progress is reported every
 * 1000 rows.
 */
#include "output/XmlDump.h"

#include "output/OutputTable.h"
#include "output/SheetName.h"

#include "core/EException.h"
#include "core/SqlDialect.h"
#include "session/TFSDM.h"

#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace XmlDump {

namespace {

// XML 1.0 carries tab, line breaks and everything from the blank on (not lone surrogates).
QString xmlSafe(const QString &text)
{
    // A first pass only checks whether any character must go, so the common case returns the input
    // as it is without building a copy.
    bool clean = true;
    for (const QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0xFFFE
            || c.unicode() == 0xFFFF) {
            clean = false;
            break;
        }
    if (clean)
        return text;
    // The second pass keeps exactly the characters the first pass accepts, so "a\x01b" becomes
    // "ab".
    QString out;
    for (const QChar c : text)
        if (!((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0xFFFE
              || c.unicode() == 0xFFFF))
            out += c;
    return out;
}

// Date-time kinds are tried first. When SqlDialect::parseDateTime gives an invalid result, the
// value falls through to the type switch below as if it were any other field.
QString neutral(const QVariant &v, FieldKind kind)
{
    if (FieldKinds::isDateTime(kind)) {
        const QDateTime dt = SqlDialect::parseDateTime(v);
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // QString::number ignores the locale, so the decimal point is always "." and up to 15
        // significant digits are kept; 0.1 gives "0.1" and 1e20 gives "1e+20".
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        // Byte arrays are base64 only for Blob and Graphic fields; other byte arrays are read as
        // UTF-8 text.
        if (kind == FieldKind::Blob || kind == FieldKind::Graphic)
            return QString::fromLatin1(v.toByteArray().toBase64());
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

void writeTo(QIODevice &device, const OutputTable &table, const ExportFiles::Progress &progress)
{
    // Every row writes cols.size() D elements, so each Satir matches the Alan list in count and
    // order.
    const auto cols = table.columns();
    const int rows = table.rowCount();
    QXmlStreamWriter w(&device);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Tablo"));
    w.writeAttribute(QStringLiteral("Satir"), QString::number(rows));
    w.writeStartElement(QStringLiteral("Alanlar"));
    for (const OutputTable::Column &c : cols) {
        w.writeEmptyElement(QStringLiteral("Alan"));
        w.writeAttribute(QStringLiteral("Ad"), xmlSafe(c.name));
        w.writeAttribute(QStringLiteral("Baslik"), xmlSafe(c.title));
        w.writeAttribute(QStringLiteral("Tur"), FieldKinds::name(c.kind));
        w.writeAttribute(QStringLiteral("Boyut"), QString::number(c.size));
        w.writeAttribute(QStringLiteral("Gorunur"), c.visible ? QStringLiteral("1") : QStringLiteral("0"));
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Satirlar"));
    for (int r = 0; r < rows; ++r) {
        w.writeStartElement(QStringLiteral("Satir"));
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = table.value(r, c);
            // An invalid or null value becomes an empty D with Bos="1", which keeps it apart from
            // an empty string written as a text element.
            if (!v.isValid() || v.isNull()) {
                w.writeEmptyElement(QStringLiteral("D"));
                w.writeAttribute(QStringLiteral("Bos"), QStringLiteral("1"));
            } else {
                w.writeTextElement(QStringLiteral("D"), xmlSafe(neutral(v, cols.at(c).kind)));
            }
        }
        w.writeEndElement();
        // Progress goes out only at whole thousands: 2500 rows give calls at 1000 and 2000, and
        // there is no final call for the last 500.
        if (progress && (r + 1) % 1000 == 0)
            progress(r + 1, rows);
    }
    // These close Satirlar and then Tablo, in the reverse order of opening.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
}

} // namespace

QByteArray bytes(const OutputTable &table, const ExportFiles::Progress &progress)
{
    QByteArray out;
    // The buffer writes straight into out, so out holds the whole document once writeTo returns.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    writeTo(buffer, table, progress);
    return out;
}

void write(const QString &path, const OutputTable &table, const ExportFiles::Progress &progress)
{
    // QSaveFile leaves an existing file at path untouched until commit succeeds, so a failed write
    // never leaves a half-written file behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EException(QStringLiteral("Dosya yazılamadı : %1 (%2)").arg(path, file.errorString()));
    writeTo(file, table, progress);
    if (!file.commit())
        throw EException(QStringLiteral("Dosya yazılamadı : %1 (%2)").arg(path, file.errorString()));
}

QString dumpToProgramFolder(TFSDM &sdm, const OutputTable &table)
{
    // The file name is fixed, so each dump replaces the previous one.
    const QString path = sdm.ProgramSubFolder(QString()) + QStringLiteral("XMLDosya.XML");
    write(path, table);
    return path;
}

QString exportList(TFSDM &sdm, const OutputTable &table, const QString &title)
{
    // freeName picks a name in the export folder, built from the title, that does not overwrite an
    // earlier file.
    const QString path = ExportFiles::freeName(ExportFiles::exportFolder(sdm.context()), SheetName::of(title),
                                               QStringLiteral("xml"));
    write(path, table);
    // The file is only opened after a successful write, because write throws before this point on
    // failure.
    ExportFiles::open(path);
    return path;
}

} // namespace XmlDump
