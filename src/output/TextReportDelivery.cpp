/*
 * Chooses where a text template's output goes and hands it to the installed output sinks. run
 * takes the template kind from the file name and the output kind from the session's list setting.
 * A form or list set to show the template opens it in the editor instead. A report sent to a
 * spreadsheet or the designed screen skips rendering: its band data set, or the rows of the
 * template's own SQL line, go straight to deliverTable. Everything else is rendered and passed to
 * deliver, which may override the kind for fixed forms, refuses two kind pairings and sends table
 * kinds back through deliverTable. A sink that is not installed shows an error and the run returns
 * false.
 */
#include "output/TextReport.h"

#include "core/Messages.h"
#include "output/OutputSinks.h"
#include "output/OutputTable.h"
#include "security/PasswordPrompts.h"
#include "session/TFSDM.h"

#include <QFileInfo>

using TextReportTemplate::Kind;

// A form keeps only the character printer and shows on the screen under any other setting, while
// lists and reports take the setting as it stands.
OutputKind TextReport::effectiveKind(Kind kind, int listOutputKind)
{
    if (kind == Kind::Form && listOutputKind != int(OutputKind::CharacterPrinter))
        return OutputKind::Screen;
    return OutputKinds::fromNumber(listOutputKind);
}

// Only the upper-cased file name is compared, so a full path or a lower-case extension still
// matches one of the three fixed form names.
bool TextReport::isFixedForm(const QString &name)
{
    const QString file = QFileInfo(name).fileName().toUpper();
    return file == QLatin1String("TCIN.RPF") || file == QLatin1String("FFATURA.RPF")
           || file == QLatin1String("OZFAT.RPF");
}

// Reads the terminal's Printer setting, default "0". Here 1 gives the character printer, 3 the
// spreadsheet and 4 a text file; 0, 2, any other number or unparsable text (toInt gives 0) show on
// the screen.
OutputKind TextReport::fixedFormKind()
{
    const QString value = m_sdm.TerminalConfigRead(
        QStringLiteral("Printer"),
        QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
        QStringLiteral("0"));
    switch (value.trimmed().toInt()) {
    case 1: return OutputKind::CharacterPrinter;
    case 3: return OutputKind::Spreadsheet;
    case 4: return OutputKind::TextFile;
    default: return OutputKind::Screen;
    }
}

// Shows the error for a missing sink and returns false, so callers can return its result directly.
bool TextReport::unavailable(const QString &target)
{
    Messages::Error(target + QStringLiteral(" Çıktısı Bu Programda Kullanılamıyor"));
    return false;
}

// The operation password guards the editor; a refused password or a missing editor sink returns
// false.
bool TextReport::openInEditor(const QString &name)
{
    if (!PasswordPrompts(m_sdm).askOperationPassword(QStringLiteral("Liste Çıktı Tasarımı")))
        return false;
    const auto &editor = OutputSinks::installed().textEditor;
    if (!editor)
        return unavailable(QStringLiteral("Metin Düzenleyici"));
    editor(editorPath(name));
    return true;
}

bool TextReport::run(const TextReportInput &input)
{
    const QString &name = input.templateName;
    const Kind kind = TextReportTemplate::kindOf(name);
    const OutputKind output = effectiveKind(kind, m_sdm.context().listOutputKind);

    if ((kind == Kind::Form || kind == Kind::List) && output == OutputKind::ShowTemplate) {
        openInEditor(name);
        return false; // the template was opened, nothing was run
    }
    if (kind == Kind::Report && (output == OutputKind::Spreadsheet || output == OutputKind::ScreenDesigned)) {
        // straight to the rows: the band, or the template's own statement
        TDDSet *band = input.band;
        if (!band) {
            const std::optional<QStringList> lines = load(name);
            if (!lines)
                return false;
            // Only a marker with a line after it counts, and the line after it is run with the
            // caller's extra conditions; the loop stops once runSql gives a non-null data set.
            for (int i = 0; i + 1 < lines->size() && !band; ++i) {
                if (TextReportTemplate::isSqlMarker(lines->at(i)))
                    band = runSql(lines->at(i + 1), input.extraWhere);
            }
        }
        // When no band was found, deliverTable receives null and warns that there are no rows.
        return deliverTable(band, QFileInfo(name).fileName(), output, kind, name);
    }

    // All other cases render first, and a failed render ends the run without delivering anything.
    const Rendered rendered = render(input);
    if (!rendered.ok)
        return false;
    return deliver(input, kind, output, rendered);
}

bool TextReport::deliverTable(TDDSet *band, const QString &title, OutputKind output, Kind kind,
                              const QString &name)
{
    // A null and an inactive data set both end here with the no-records warning.
    if (!band || !band->isActive()) {
        Messages::Warning(QStringLiteral("Yazdırılacak Kayıt Yok !"));
        return false;
    }
    const OutputSinks &sinks = OutputSinks::installed();
    const DataSetTable rows(*band);
    switch (output) {
    case OutputKind::Spreadsheet:
        if (!sinks.spreadsheet)
            return unavailable(QStringLiteral("Excel"));
        sinks.spreadsheet(m_sdm, rows, title);
        return true;
    case OutputKind::Xml:
        if (kind == Kind::List) {
            // the designed report of the same name
            if (!sinks.designedReport)
                return unavailable(QStringLiteral("Rapor Tasarımı"));
            // chop(4) drops the extension, so "TFUYEKA.Lst" opens the design "TFUYEKA.FR3".
            QString design = QFileInfo(name).fileName();
            design.chop(4);
            sinks.designedReport(m_sdm, design + QStringLiteral(".FR3"), rows);
            return true;
        }
        if (!sinks.xml)
            return unavailable(QStringLiteral("XML"));
        sinks.xml(m_sdm, rows);
        return true;
    case OutputKind::ScreenDesigned:
        if (!sinks.designedReport)
            return unavailable(QStringLiteral("Rapor Tasarımı"));
        sinks.designedReport(m_sdm, QFileInfo(name).fileName(), rows);
        return true;
    // Other output kinds have no table form and return false without a message.
    default:
        return false;
    }
}

bool TextReport::deliver(const TextReportInput &input, Kind kind, OutputKind output,
                         const Rendered &rendered)
{
    const QString title = QFileInfo(input.templateName).fileName();
    // The three fixed forms ignore the list setting and use the terminal's Printer setting, so the
    // check below sees that kind.
    if (kind == Kind::Form && isFixedForm(input.templateName))
        output = fixedFormKind();

    // what the table of kinds leaves out
    const bool none = (kind == Kind::Form && output == OutputKind::Xml)
                      || (kind == Kind::List && output == OutputKind::CharacterPrinter);
    if (none) {
        Messages::Warning(QStringLiteral("Bu Şablon Bu Çıktı Türünde Verilemez"));
        return false;
    }
    const OutputSinks &sinks = OutputSinks::installed();
    switch (output) {
    case OutputKind::Spreadsheet:
    case OutputKind::Xml:
        // Table kinds use the rendered band and fall back to the header data set when rendering
        // produced none.
        return deliverTable(rendered.band ? rendered.band : input.header, title, output, kind,
                            input.templateName);
    case OutputKind::ScreenDesigned:
        if (kind != Kind::Form)
            return deliverTable(rendered.band ? rendered.band : input.header, title, output, kind,
                                input.templateName);
        // Forms under the designed screen kind fall through to the screen sink below, as do all
        // kinds not listed in the switch.
        break; // a form shows on the screen
    case OutputKind::TextFile:
        if (!sinks.textFile)
            return unavailable(QStringLiteral("Text Dosyası"));
        sinks.textFile(m_sdm, rendered.lines);
        return true;
    case OutputKind::CharacterPrinter:
        if (!sinks.characterPrinter)
            return unavailable(QStringLiteral("DOS Yazıcı"));
        sinks.characterPrinter(m_sdm, rendered.lines, rendered.pageHeader);
        return true;
    default:
        break;
    }
    if (!sinks.screen)
        return unavailable(QStringLiteral("Ekran"));
    sinks.screen(m_sdm, rendered.lines, title, rendered.pageHeader);
    return true;
}
