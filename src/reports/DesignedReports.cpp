/*
 * Runs designed reports from a request to an output. run prepares the catalogue entry, maps the
 * sources to the slot names frDB to frDB6, and creates and opens a starter design when the file is
 * missing. It then adds the design's detail queries, settles the output, optionally through the
 * run-mode dialog, and passes everything to deliver. deliver fills the fixed objects, builds the
 * pages with ReportLayout and hands them to the installed preview, print or mail sink. A missing
 * sink ends in an "unavailable" error. showTextLayout converts an old text layout into a design
 * and goes through the same deliver.
 */
#include "DesignedReports.h"

#include "DesignedReportSinks.h"
#include "ReportCatalogue.h"
#include "core/CoreServices.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "core/SqlHelpers.h"
#include "design/DetailQueries.h"
#include "design/LayoutConversion.h"
#include "design/ReportDesign.h"
#include "design/ReportLayout.h"
#include "design/ReportRender.h"
#include "security/PasswordPrompts.h"
#include "session/TFSDM.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>

namespace DesignedReports {

namespace {

QString &currentName()
{
    // Holds the name of the report last started by run, read back through currentReportName.
    static QString name;
    return name;
}

// The position in the request's sources picks the slot name: source 0 goes to frDB and source 5 to
// frDB6.
const char *const SlotNames[] = {"frDB", "frDB2", "frDB3", "frDB4", "frDB5", "frDB6"};

void unavailable()
{
    Messages::Error(QStringLiteral("Rapor Çıktısı Bu Programda Kullanılamıyor"));
}

// Layouts written on the old systems are in the Turkish Windows code page; newer ones UTF-8.
QStringList readLayout(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty list, and LayoutConversion::read gets no lines.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // The UTF-8 decode is kept unless it reports an error; then windows-1254 is used, or Latin-1
    // when that codec is not available.
    if (utf8.hasError()) {
        QStringDecoder turkish("windows-1254");
        text = turkish.isValid() ? turkish(bytes) : QString::fromLatin1(bytes);
    }
    // CRLF is folded to LF before splitting, so lines carry no '\r'; a final newline leaves one
    // empty last entry.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

void savingFailed(TFSDM &sdm, const QString &fileName)
{
    sdm.ui().message(UiSeam::Kind::Error,
                     fileName + sdm.services().tr(QStringLiteral(" Tasarımı Kaydedilemedi")));
}

} // namespace

Objects sessionObjects(TFSDM &sdm, const QString &conditions, const QString &title)
{
    Objects o;
    const QString logo = ReportCatalogue(sdm).logoPath();
    // The logo path is kept only when it names an existing file.
    if (QFileInfo(logo).isFile())
        o.logoPath = logo;
    o.unvan2 = sdm.context().reportTitle2;
    o.conditions = conditions;
    o.title = title;
    o.userName = sdm.UserName;
    return o;
}

void fillObjects(ReportDesign &design, const Objects &objects)
{
    if (!objects.logoPath.isEmpty()) {
        const QImage logo(objects.logoPath);
        // A logo that fails to load is skipped, and the four picture objects keep what the design
        // holds.
        if (!logo.isNull()) {
            for (const char *name : {"Picture1", "PictureLogo", "PictureLogo2", "Logo"})
                design.setObjectPicture(QString::fromLatin1(name), logo);
        }
    }
    // The company's name reaches reports through "Unvan2"; whatever "Unvan1" holds goes.
    design.setObjectText(QStringLiteral("Unvan1"), QString());
    // Unvan1 is always emptied, and Unvan2 is set even when the session's text is empty.
    design.setObjectText(QStringLiteral("Unvan2"), objects.unvan2);
    if (!objects.conditions.isEmpty())
        design.setObjectText(QStringLiteral("Kosullar"), objects.conditions);
    if (!objects.title.isEmpty())
        design.setObjectText(QStringLiteral("Baslik"), objects.title);
    if (!objects.userName.isEmpty()) {
        for (const char *name : {"YetkiliAdi", "Yetkili", "Yetkili2"})
            design.setObjectText(QString::fromLatin1(name), objects.userName);
    }
}

bool produce(TFSDM &sdm, const Run &run)
{
    ReportDesign design;
    QString error;
    if (!design.load(run.path, &error)) {
        Messages::Warning(error);
        return false;
    }
    return deliver(sdm, design, run);
}

bool deliver(TFSDM &sdm, ReportDesign &design, const Run &run)
{
    // a design without some of the objects still runs
    fillObjects(design, run.objects);

    ReportLayout layout(design);
    for (auto it = run.dataSlots.cbegin(); it != run.dataSlots.cend(); ++it)
        layout.setSlot(it.key(), it.value());
    // The branch table fills frDB6 only when the caller left that slot free and the table is open.
    if (!run.dataSlots.contains(QStringLiteral("frDB6")) && sdm.tSube.isActive())
        layout.setSlot(QStringLiteral("frDB6"), &sdm.tSube);
    const PageModel pages = layout.run();

    const DesignedReportSinks &sinks = DesignedReportSinks::installed();
    // An empty title falls back to the design file's base name.
    const QString title = run.title.isEmpty() ? QFileInfo(run.path).completeBaseName() : run.title;
    switch (run.output) {
    case Run::Output::Preview:
        if (!sinks.preview)
            break;
        sinks.preview(sdm, pages, title);
        return true;
    case Run::Output::Print:
        if (!sinks.print)
            break;
        // An empty printer name makes the sink show the print dialog.
        return sinks.print(sdm, pages, run.printer, run.printer.isEmpty());
    case Run::Output::Mail:
        return mail(sdm, pages, layout.mailExportInfo(),
                    run.dataSlots.value(QStringLiteral("frDB")), title);
    }
    // Reached only when the chosen sink is not installed; mail never gets here, since it reports
    // its own errors.
    unavailable();
    return false;
}

ReportMail mailOf(const MailExportInfo &info, const TDDSet *frDB, const QString &reportName)
{
    ReportMail m;
    // A recipient given in the design wins. Otherwise it comes from the EMAIL field of frDB's
    // current row, or row 0 when no row is current, and the address stays empty when frDB is
    // missing, closed or empty.
    if (MailExportInfo::isGiven(info.recipient)) {
        m.to = info.recipient;
    } else if (frDB && frDB->isActive() && !frDB->isEmpty()) {
        if (const TField *f = frDB->findField(QStringLiteral("EMAIL"))) {
            const int row = frDB->recNo() >= 0 ? frDB->recNo() : 0;
            m.to = frDB->rowValue(row, f->index()).toString().trimmed();
        }
    }
    // Without a subject in the design, a default is built from the report name; the body is set
    // only when the design gives one.
    m.subject = MailExportInfo::isGiven(info.subject)
        ? info.subject
        : QStringLiteral("Morvani ") + reportName + QStringLiteral(" Çıktısı");
    if (MailExportInfo::isGiven(info.body))
        m.body = info.body;
    return m;
}

bool mail(TFSDM &sdm, const PageModel &pages, const MailExportInfo &info, const TDDSet *frDB,
          const QString &reportName)
{
    ReportMail m = mailOf(info, frDB, reportName);
    const QString base = QFileInfo(reportName).completeBaseName();
    // The PDF is named after the report's base name, or "Rapor" when that is empty, and is written
    // into the export folder.
    const QString pdf = ReportCatalogue(sdm).exportFolder()
        + (base.isEmpty() ? QStringLiteral("Rapor") : base) + QStringLiteral(".pdf");
    QString error;
    const DesignedReportSinks &sinks = DesignedReportSinks::installed();
    // never reported as sent unless the mail went
    if (!ReportRender::writePdf(pages, pdf, &error) || !sinks.mail) {
        Messages::Error(QStringLiteral("Mail atmayı denerken hata oluştu."));
        return false;
    }
    m.attachments << pdf;
    if (!sinks.mail(sdm, m)) {
        Messages::Error(QStringLiteral("Mail atmayı denerken hata oluştu."));
        return false;
    }
    return true;
}

QString currentReportName()
{
    return currentName();
}

RunModeDialog &runModeDialog()
{
    static RunModeDialog dialog;
    return dialog;
}

std::function<bool()> &queryDialogOpen()
{
    static std::function<bool()> open;
    return open;
}

bool asksRunMode(TFSDM &sdm)
{
    // Sessions below level 6 never see the run-mode question.
    if (sdm.context().sessionLevel < 6)
        return false;
    // An installed query-dialog check that returns true also suppresses the question.
    return !(queryDialogOpen() && queryDialogOpen()());
}

QString designPath(TFSDM &sdm, const QString &name)
{
    return ReportCatalogue(sdm).designPath(name);
}

bool createStarter(TFSDM &sdm, const QString &path)
{
    QString error;
    // A failed save reports only the file name; the error text from save is not shown.
    if (!ReportDesign::starter().save(path, &error)) {
        savingFailed(sdm, QFileInfo(path).fileName());
        return false;
    }
    return true;
}

bool designerAvailable(TFSDM &sdm)
{
    if (DesignedReportSinks::installed().design)
        return true;
    sdm.ui().message(UiSeam::Kind::Warning,
                     sdm.services().tr(QStringLiteral("Rapor Tasarımcısı Bu Programda Kullanılamıyor")));
    return false;
}

bool showDesigner(TFSDM &sdm, const QString &path, const QMap<QString, const TDDSet *> &dataSlots)
{
    if (!designerAvailable(sdm))
        return false;
    DesignedReportSinks::installed().design(sdm, path, dataSlots);
    return true;
}

bool openDesigner(TFSDM &sdm, const QString &path, const QMap<QString, const TDDSet *> &dataSlots)
{
    // The designer opens only after the operation password for design changes is accepted.
    if (!PasswordPrompts(sdm).askOperationPassword(QStringLiteral("FR Rapor Tasarım"))) {
        Messages::Error(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
        return false;
    }
    return showDesigner(sdm, path, dataSlots);
}

namespace {

// A missing design: the starter design saved under the name and opened in the designer
// (after the question, for runs from one data set).
bool createAndDesign(TFSDM &sdm, const QString &path,
                     const QMap<QString, const TDDSet *> &dataSlots, bool ask)
{
    // When asking, a "no" leaves no file behind; without the question the starter is written at
    // once.
    if (ask
        && !Messages::Confirm(
            QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")))
        return false;
    if (!createStarter(sdm, path))
        return false;
    if (ask)
        Messages::ShowMessage(
            QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
    // The starter is already saved here, so it stays on disk even when no designer sink is
    // installed.
    return showDesigner(sdm, path, dataSlots);
}

int reportTimeout(TFSDM &sdm)
{
    try {
        // Any EException while reading the time-out gives 0 instead of stopping the report.
        return sdm.sql().reportTimeout();
    } catch (const EException &) {
        return 0;
    }
}

} // namespace

bool run(TFSDM &sdm, const Request &request)
{
    ReportCatalogue catalogue(sdm);
    // A failed catalogue preparation stops the run before any file is looked at.
    if (!catalogue.prepare(ReportCatalogue::Kind::Designed, request.name, request.version))
        return false;

    Run r;
    // Null sources are skipped but keep their positions, so a null first source leaves frDB empty
    // and the second still lands in frDB2. Sources past the sixth are ignored.
    for (int i = 0; i < request.sources.size() && i < 6; ++i) {
        if (request.sources.at(i))
            r.dataSlots.insert(QString::fromLatin1(SlotNames[i]), request.sources.at(i));
    }
    r.path = catalogue.designPath(request.name);
    // A missing design file never runs a report: the call ends in creating and designing, and
    // returns that result.
    if (!QFileInfo(r.path).isFile())
        return createAndDesign(sdm, r.path, r.dataSlots, request.askBeforeCreating);

    ReportDesign design;
    QString error;
    if (!design.load(r.path, &error)) {
        Messages::Warning(error);
        return false;
    }

    // the design's own detail queries fill the detail slots the caller left free
    TDDSet first(nullptr, QStringLiteral("qDetay1"));
    // The detail sets are locals whose addresses go into r.dataSlots, so they must outlive deliver
    // below, which they do.
    TDDSet second(nullptr, QStringLiteral("qDetay2"));
    if (design.hasVariable(QStringLiteral("SQLD")) || design.hasVariable(QStringLiteral("SQLD2"))) {
        const DetailQueries::Result details
            = DetailQueries::open(design, sdm.DB, reportTimeout(sdm), first, second);
        for (const QString &message : details.messages)
            Messages::Warning(message);
        // Caller-given frDB2 and frDB3 win over the design's detail queries.
        if (details.first && !r.dataSlots.contains(QStringLiteral("frDB2")))
            r.dataSlots.insert(QStringLiteral("frDB2"), &first);
        if (details.second && !r.dataSlots.contains(QStringLiteral("frDB3")))
            r.dataSlots.insert(QStringLiteral("frDB3"), &second);
    }

    // The name is recorded before the run-mode question, so it is set even when the run is
    // cancelled or goes to the designer.
    currentName() = request.name;
    // Mail takes precedence over printing without asking, and preview is the default.
    r.output = request.mail          ? Run::Output::Mail
        : request.printWithoutAsking ? Run::Output::Print
                                     : Run::Output::Preview;
    if (!request.printWithoutAsking && asksRunMode(sdm)) {
        // Without an installed dialog the mode is ShowOnScreen, which falls to the default preview
        // branch.
        const int mode = runModeDialog() ? runModeDialog()(sdm, request.name) : ShowOnScreen;
        switch (mode) {
        case Cancel:
            return false;
        case Design:
            // Choosing Design opens the designer with the slots, including the detail sets, and
            // produces no output.
            return openDesigner(sdm, r.path, r.dataSlots);
        case Print:
            r.output = Run::Output::Print;
            break;
        case Mail:
            r.output = Run::Output::Mail;
            break;
        default:
            r.output = Run::Output::Preview;
            break;
        }
    }
    r.objects = sessionObjects(sdm, request.conditions, request.title);
    r.printer = request.printer;
    // The request name becomes the title, so the preview window is titled with the report's name.
    r.title = request.name;
    return deliver(sdm, design, r);
}

bool runOneSource(TFSDM &sdm, const QString &name, const TDDSet *data)
{
    Request request;
    request.name = name;
    request.sources = {data};
    // Runs from one data set ask before creating a missing design and show the hint after creating
    // it.
    request.askBeforeCreating = true;
    return run(sdm, request);
}

bool showTextLayout(TFSDM &sdm, const QString &templateName, const TDDSet *data,
                    const QString &conditions)
{
    ReportCatalogue catalogue(sdm);
    const QString name = QFileInfo(templateName).fileName();
    // The layout is looked up by its bare file name in the Tsr folder, whatever folder
    // templateName carried.
    const QString layoutPath = sdm.context().resolvePath(QStringLiteral("Tsr/") + name);
    if (!QFileInfo(layoutPath).isFile()) {
        sdm.ui().message(UiSeam::Kind::Error,
                         sdm.context().subFolder(QStringLiteral("Tsr")) + name + QLatin1Char(' ')
                             + sdm.services().tr(QStringLiteral("Form Dosyasi Bulunamadi")));
        return false;
    }
    const LayoutConversion::Reading reading = LayoutConversion::read(readLayout(layoutPath));

    // the conversion starts from the folder's "Sablon.FR3", written from the template first
    ReportDesign base;
    const QString templatePath = catalogue.designPath(QStringLiteral("Sablon.FR3"));
    QString error;
    // A missing or unloadable Sablon.FR3 is replaced by the built-in template, which is saved only
    // where no file exists, so an existing file that fails to load is not overwritten.
    if (!QFileInfo(templatePath).isFile() || !base.load(templatePath, &error)) {
        base = LayoutConversion::templateDesign();
        if (!QFileInfo(templatePath).exists())
            base.save(templatePath, &error);
    }
    LayoutConversion::Context context;
    context.data = data;
    context.userCode = sdm.User;
    context.conditions = conditions;
    ReportDesign design = LayoutConversion::convert(reading, base, context);

    const QString designName = ReportCatalogue::designTwin(name);
    const QString designFile = catalogue.designPath(designName);
    // The converted design is saved only when its twin file does not exist yet; a failed save is
    // reported but the report still runs from the converted design in memory.
    if (!QFileInfo(designFile).exists() && !design.save(designFile, &error))
        savingFailed(sdm, designName);

    Run r;
    if (data)
        r.dataSlots.insert(QStringLiteral("frDB"), data);
    r.objects = sessionObjects(sdm, conditions);
    r.objects.userName.clear(); // "Yetkili" holds the user code the conversion wrote
    // The layout's own title wins, with the design name as the fallback.
    r.title = reading.title.isEmpty() ? designName : reading.title;
    return deliver(sdm, design, r);
}

} // namespace DesignedReports
