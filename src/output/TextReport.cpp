/*
 * Turns a text report template into output lines. load reads the template from the Tsr folder or a
 * full path. It decodes the file as UTF-8, or with a single-byte fallback, and splits it into
 * lines. render then walks the lines: plain lines get their placeholders filled from the header,
 * the statement after an SQL marker line becomes the band data set, and each line holding both
 * braces is handed to TextReportBand, which writes the repeated rows and totals. After a band line
 * the walk goes on, so a later band line uses whatever data set is current at that point.
 */
#include "output/TextReport.h"

#include "core/DateTexts.h"
#include "core/Messages.h"
#include "output/TextReportBand.h"
#include "output/TextReportLine.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using TextReportTemplate::Kind;

namespace {

// Templates written on the old systems are in the Turkish Windows code page; newer ones UTF-8.
QString decodeTemplate(const QByteArray &bytes)
{
    // A strict UTF-8 pass comes first. hasError tells whether any byte sequence was invalid, and
    // only then is the text read again byte by byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Latin-1 maps each byte to the same code point, so the switch below moves only the byte
    // values it lists; every other byte keeps its Latin-1 meaning.
    text = QString::fromLatin1(bytes);
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0x80: c = QChar(0x20AC); break;
        case 0xD0: c = QChar(0x011E); break;
        case 0xDD: c = QChar(0x0130); break;
        case 0xDE: c = QChar(0x015E); break;
        case 0xF0: c = QChar(0x011F); break;
        case 0xFD: c = QChar(0x0131); break;
        case 0xFE: c = QChar(0x015F); break;
        default: break;
        }
    }
    return text;
}

} // namespace

TextReport::TextReport(TFSDM &sdm) : m_sdm(sdm)
{
}

QString TextReport::templatePath(const QString &name) const
{
    // A full path skips the Tsr folder, here and in editorPath.
    if (QFileInfo(name).isAbsolute())
        return name;
    return m_sdm.context().resolvePath(QStringLiteral("Tsr/") + name);
}

QString TextReport::editorPath(const QString &name) const
{
    if (QFileInfo(name).isAbsolute())
        return name;
    // Report-kind templates are opened in the editor at the program context's reportPath, while
    // render still reads every template through templatePath.
    if (TextReportTemplate::kindOf(name) == Kind::Report)
        return m_sdm.context().reportPath(name);
    return templatePath(name);
}

std::optional<QStringList> TextReport::load(const QString &name, QString *pathOut)
{
    const QString path = templatePath(name);
    // The path is handed back even when the open fails, so callers can name the file that was
    // missing.
    if (pathOut)
        *pathOut = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Messages::Error(QDir::toNativeSeparators(path) + QStringLiteral(" Form Dosyasi Bulunamadi"));
        return std::nullopt;
    }
    QString text = decodeTemplate(file.readAll());
    // Removing every CR first lets both CR LF and LF files split on LF alone. A trailing line
    // break would leave an empty last line, which is removed below.
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TDDSet *TextReport::runSql(const QString &statement, const QString &extraWhere)
{
    const QString sql = TextReportTemplate::prepareSql(statement, m_sdm.SQLToday(), extraWhere);
    if (!m_sdm.ExecSQL(sql))
        return nullptr;
    // The result is the session's shared query object, not a copy of its rows. It is null when
    // ExecSQL reports failure or the query is not active afterwards.
    TDDSet &q = m_sdm.sql().q();
    return q.isActive() ? &q : nullptr;
}

std::optional<QString> TextReport::specialValue(const QString &name)
{
    const ProgramContext &context = m_sdm.context();
    // Names are checked in order and compared exactly, except UNVAN1 and MORVANI, which ignore
    // case; any other name gives nullopt.
    if (name == QLatin1String("PYETKILI"))
        return m_sdm.User;
    if (name == QLatin1String("GTARIH") || name == QLatin1String("BUGUN"))
        return DateTexts::dayMonthYear(context.today());
    // The text after BUGUN+ is a day count: BUGUN+7 gives today plus 7 days, and text that is not
    // a number reads as 0, which gives today.
    if (name.startsWith(QLatin1String("BUGUN+")))
        return DateTexts::dayMonthYear(context.today().addDays(name.mid(6).toInt()));
    if (name == QLatin1String("FILITRE"))
        return QString();
    if (name.compare(QLatin1String("UNVAN1"), Qt::CaseInsensitive) == 0)
        return QString(); // no company title in this program
    if (name == QLatin1String("UNVAN2"))
        return m_sdm.TerminalConfigRead(QStringLiteral("Rapor Tasarim"),
                                        QStringLiteral("Raporda Standart Unvan2"), QString());
    if (name == QLatin1String("BUSAAT"))
        return DateTexts::hourMinuteSecond(context.now().time());
    if (name.compare(QLatin1String("MORVANI"), Qt::CaseInsensitive) == 0) {
        // The report title is looked up under the current database's name and defaults to that
        // name itself.
        const QString database = m_sdm.DatabaseNameOf(m_sdm.DB);
        return m_sdm.ConfigRead(QStringLiteral("Rapor Baslik"), database, database);
    }
    return std::nullopt;
}

TextReport::Rendered TextReport::render(const TextReportInput &input)
{
    Rendered r;
    // The kind is taken from the template name. It decides below whether the conditions are
    // inserted and whether the count footer is written.
    const Kind kind = TextReportTemplate::kindOf(input.templateName);
    const std::optional<QStringList> lines = load(input.templateName, &r.path);
    if (!lines)
        return r;
    // The caller's data set is the band source until an SQL marker line replaces it.
    r.band = input.band;
    const bool turkish = m_sdm.context().turkishSystem;
    // The header filler is built once for the whole template, with specialValue passed in as its
    // lookup for names.
    const TextReportLine header(input.header, [this](const QString &name) { return specialValue(name); },
                                turkish);
    QStringList &out = r.lines;
    out.reserve(lines->size());
    for (int i = 0; i < lines->size(); ++i) {
        if (TextReportTemplate::isSqlMarker(lines->at(i))) {
            // An SQL marker uses up the next line as its statement, and neither line is output. A
            // marker on the last line changes nothing. A failed statement leaves no band data set.
            ++i;
            if (i < lines->size())
                r.band = runSql(lines->at(i), input.extraWhere);
            continue;
        }
        bool wrongCode = false;
        const QString line = TextReportTemplate::expandPrinterCodes(lines->at(i), &wrongCode);
        // An unknown printer code shows an error for that line, but the run continues with the
        // expanded text.
        if (wrongCode)
            Messages::Error(QString::fromUtf8(TextReportTemplate::wrongPrinterCodeText()));
        // A line counts as a band line only when it holds both a { and a }. Every other line is
        // output after its placeholders are filled.
        if (!(line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}')))) {
            out << header.fill(line);
            continue;
        }

        TextReportBand band(line);
        // The page header is the last two lines output before the band line (fewer if there are
        // fewer), taken before the conditions are inserted.
        r.pageHeader = out.mid(qMax(0, int(out.size()) - 2));
        const QString conditions = input.conditions.trimmed();
        if ((kind == Kind::List || kind == Kind::Report) && !conditions.isEmpty())
        {
            // The conditions go two lines above the band line as a text line followed by a blank
            // line. The text is a space plus the conditions cut to one less than the band's
            // length, so a band of length 80 keeps 79 characters.
            const int at = qMax(0, int(out.size()) - 2);
            out.insert(at, QString());
            out.insert(at, QStringLiteral(" ") + conditions.left(qMax(0, band.length() - 1)));
        }
        // Without a band data set (none given, or the SQL line failed), the band line becomes a
        // single blank and the template continues.
        if (!r.band) {
            out << QStringLiteral(" ");
            continue;
        }
        TextReportBand::Options options;
        options.turkish = turkish;
        if (r.band->findField(QStringLiteral("FONT"))
            && m_sdm.TerminalConfigRead(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"),
                                        QStringLiteral("0")) == QLatin1String("1")) {
            // Each bold code is ESC followed by the character whose number the setting holds (71
            // and 72 by default). They wrap rows whose FONT field is 1.
            const QChar esc(27);
            options.boldOn = QString(esc) + QChar(m_sdm.TerminalConfigRead(
                QStringLiteral("Printer"), QStringLiteral("Dos Çıktısında Koyu Yazı Modu"), QStringLiteral("71")).toInt());
            options.boldOff = QString(esc) + QChar(m_sdm.TerminalConfigRead(
                QStringLiteral("Printer"), QStringLiteral("Dos Çıktısında Koyu Yazı Modu İptali"), QStringLiteral("72")).toInt());
        }
        // Forms never get the count footer. Lists and reports get it while the setting, which
        // defaults to 1, is 1.
        options.countFooter = kind != Kind::Form
                              && m_sdm.TerminalConfigRead(QStringLiteral("Rapor Ciktisi"),
                                                          QStringLiteral("Listelenen Kismi Yazsin"),
                                                          QStringLiteral("1")) == QLatin1String("1");
        // Within one band line, only the first unknown field name is asked about; declining ends
        // the run.
        options.askUnknownField = [](const QString &name) {
            return Messages::Confirm(name + QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?"));
        };
        // False from write means the user stopped at the field question. The lines made so far
        // stay in r.lines and ok stays false.
        if (!band.write(*r.band, options, out))
            return r;
    }
    r.ok = true;
    return r;
}
