/*
 * Builds and writes templates the program generates. One is a record form listing every field of a
 * data set; the other is a list with a page header and a band line. The band's placeholder widths
 * come from each column's kind, size, title and field name. Both are written by writeTemplate, and
 * ensureFormTemplate writes a form only when its file is missing, so an edited file stays as it
 * is.
 */
#include "output/TextTemplates.h"

#include "core/DDSet.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TextTemplates {

QString formTemplatePath(TFSDM &sdm, const QString &formName)
{
    // Only the first 8 characters of the form name are used, so longer names that share them share
    // one template.
    return sdm.ProgramSubFolder(QStringLiteral("Tsr")) + formName.left(8) + QStringLiteral(".Rpf");
}

QStringList formTemplate(const TDDSet &set)
{
    QStringList lines;
    for (int i = 0; i < set.fieldCount(); ++i) {
        const QString name = set.field(i)->fieldName;
        lines << name + QString(7, QLatin1Char(' ')) + QLatin1Char(':') + QString(8, QLatin1Char(' '))
                     + QLatin1Char('[') + name + QLatin1Char(']');
    }
    return lines;
}

bool ensureFormTemplate(TFSDM &sdm, const TDDSet &set, const QString &formName)
{
    const QString path = formTemplatePath(sdm, formName);
    if (QFileInfo::exists(path))
        return true;
    // An existing file is kept as it stands, and a failed write returns false.
    return writeTemplate(path, formTemplate(set));
}

namespace {

bool isAmount(FieldKind kind)
{
    return kind == FieldKind::Float || kind == FieldKind::Currency || kind == FieldKind::BCD;
}

// Amounts get "~2" (2 decimals, right-aligned), whole numbers get ">" (right-aligned) and other
// kinds get no flag.
QString flagOf(FieldKind kind)
{
    if (isAmount(kind))
        return QStringLiteral("~2");
    if (FieldKinds::isInteger(kind))
        return QStringLiteral(">");
    return {};
}

// Template signs in a caption would read as placeholders, bands or printer codes.
QString plain(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('{')
            || c == QLatin1Char('}') || c == QLatin1Char('<') || c == QLatin1Char('>'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

int listColumnWidth(const ListColumn &column)
{
    int width = 0;
    // Amounts take 14, whole numbers 8, dates 10, date-times 19, and text its size capped at 30,
    // or 20 when unbounded. An amount titled "Tutar" on field TUTAR is max(14, 5, 2 + 5 + 2) = 14
    // wide.
    if (isAmount(column.kind))
        width = 14;
    else if (FieldKinds::isInteger(column.kind))
        width = 8;
    else if (column.kind == FieldKind::Date)
        width = 10;
    else if (FieldKinds::isDateTime(column.kind))
        width = 19;
    else
        width = column.size > 0 ? qMin(column.size, 30) : 20;
    width = qMax(width, int(column.title.size()));
    // the placeholder must hold its flag and name between the brackets
    return qMax(width, int(flagOf(column.kind).size() + column.field.size() + 2));
}

QStringList listTemplate(const QString &title, const QVector<ListColumn> &columns)
{
    QString titles = QStringLiteral(" ");
    QString dashes = QStringLiteral(" ");
    QString band = QStringLiteral("{");
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn &c = columns.at(i);
        const int width = listColumnWidth(c);
        const QString separator = i > 0 ? QStringLiteral(" ") : QString();
        const QString caption = plain(c.title).left(width);
        titles += separator + (isAmount(c.kind) || FieldKinds::isInteger(c.kind) ? caption.rightJustified(width)
                                                                                   : caption.leftJustified(width));
        dashes += separator + QString(width, QLatin1Char('-'));
        const QString inner = flagOf(c.kind) + c.field;
        // The padding makes the placeholder, brackets included, exactly width characters, and
        // listColumnWidth keeps the count from going negative.
        band += separator + QLatin1Char('[') + inner + QString(width - 2 - inner.size(), QLatin1Char(' '))
                + QLatin1Char(']');
    }
    band += QLatin1Char('}');
    // The page width leaves out the leading blank and is at least 24, which keeps the heading's
    // padding (width - 10) positive.
    const int width = qMax(int(dashes.size()) - 1, 24);
    const QString heading = QStringLiteral(" [:MORVANI") + QString(width - 10, QLatin1Char(' ')) + QLatin1Char(']');
    const QString caption = plain(title).trimmed().left(width);
    // The title is centred with leading blanks only, and a title longer than the page is cut.
    const int lead = (width - caption.size()) / 2;
    return {heading,
            QStringLiteral(" ") + QString(lead, QLatin1Char(' ')) + caption,
            QStringLiteral(" Tarih : [BUGUN     ]  Saat : [BUSAAT  ]"),
            QString(),
            titles.trimmed().isEmpty() ? QStringLiteral(" ") : titles,
            dashes,
            band};
}

bool writeTemplate(const QString &path, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    // Every line, the last included, ends in CR LF, and the result is false only when the write
    // itself fails.
    return file.write(text.toUtf8()) >= 0;
}

} // namespace TextTemplates
