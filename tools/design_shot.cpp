// The first page of shipped designs laid out over a demo club, for the documentation:
// rovidud_design_shots OUTPUT_FOLDER [DESIGN ...] (UYEKART.FR3 and UYEFAT.FR3 by default,
// "all" for every shipped design; "windows" for the designer and the preview window). Pictures are named "design-" and the design's name in lower
// case ("design-uyekart.png").
#include "ShippedDesigns.h"

#include "app/AreaServices.h"
#include "app/DemoClub.h"
#include "app/ui/WidgetUiSeam.h"
#include "core/DDSet.h"
#include "core/ProgramContext.h"
#include "reports/DesignedReports.h"
#include "reports/ReportFile.h"
#include "reports/design/LayoutConversion.h"
#include "reports/design/ReportLayout.h"
#include "reports/design/ReportRender.h"
#include "session/ShippedFiles.h"
#include "session/TFDM.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double Zoom = 2; // pictures at 192 dpi

// Loads one shipped design, fills its objects, opens its data, lays it out and paints only the
// first page into a PNG. Returns false when the design fails to load, when the layout yields no
// pages or when saving fails. Layout problems are printed but do not fail the shot.
bool shoot(TFSDM &sdm, const ShippedDesigns::Design &shipped, const QString &path)
{
    ReportDesign design;
    QString error;
    if (!design.load(DesignedReports::designPath(sdm, shipped.file), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    DesignedReports::Objects objects;
    objects.unvan2 = QStringLiteral("ÖRNEK SPA VE SPOR MERKEZİ");
    objects.userName = QStringLiteral("Deniz Kaya");
    DesignedReports::fillObjects(design, objects);

    // The vector owns every dataset, so the raw pointers handed to the layout stay valid until
    // shoot returns.
    std::vector<std::unique_ptr<TDDSet>> sets;
    auto open = [&](const QString &sql) {
        auto ds = std::make_unique<TDDSet>(nullptr, QStringLiteral("q"));
        ds->setConnection(&sdm.DB);
        ds->setCommandText(sql);
        ds->open();
        sets.push_back(std::move(ds));
        return sets.back().get();
    };
    ReportDesign run = design;
    QMap<QString, TDDSet *> data;
    // A design that converts an old report reads that report from resources, opens its SQL as the
    // only dataset and binds it as frDB. The first two lines of the report are skipped before its
    // layout is read. Any other design opens one dataset per named slot.
    if (!shipped.convertsReport.isEmpty()) {
        QFile f(QStringLiteral(":/reports/") + shipped.convertsReport);
        f.open(QIODevice::ReadOnly);
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const ReportFile file = ReportFile::fromLines(sdm.context(), shipped.convertsReport, {}, lines);
        LayoutConversion::Context c;
        c.data = open(file.sql);
        c.userCode = QStringLiteral("DK");
        run = LayoutConversion::convert(LayoutConversion::read(file.lines.mid(2)), design, c);
        data.insert(QStringLiteral("frDB"), sets.back().get());
    } else {
        for (const ShippedDesigns::Slot &s : shipped.dataSlots)
            data.insert(s.name, open(s.sql));
    }
    ReportLayout layout(run);
    for (auto it = data.cbegin(); it != data.cend(); ++it)
        layout.setSlot(it.key(), it.value());
    const PageModel pages = layout.run();
    for (const QString &p : layout.problems())
        std::fprintf(stderr, "%s: %s\n", qPrintable(shipped.file), qPrintable(p));
    if (pages.pages.isEmpty())
        return false;

    // The image is the page size times Zoom, and painter.scale lets the renderer draw in page
    // units; e.g. a 595 by 842 page gives a 1190 by 1684 image.
    QImage image(qRound(pages.pageWidth * Zoom), qRound(pages.pageHeight * Zoom),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(Zoom, Zoom);
    ReportRender::paintPage(painter, pages.pages.first());
    painter.end();
    const bool ok = image.save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

// The designer and the preview window on one shipped design (designer_shot.cpp).
bool shootDesignWindows(const QString &out, TFSDM &sdm, const QString &file);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovidud"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [DESIGN ...|all]\n", argv[0]);
        return 2;
    }
    // the program folder becomes the working folder: the output folder is made absolute first
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);
    // Without design names on the command line, only UYEKART.FR3 and UYEFAT.FR3 are shot.
    if (wanted.isEmpty())
        wanted = {QStringLiteral("UYEKART.FR3"), QStringLiteral("UYEFAT.FR3")};
    QDir().mkpath(out);

    // A fresh program folder with the central module created, the agenda's views made, the demo
    // club filled and the shipped files deployed, all before any shot.
    QTemporaryDir home;
    ProgramContext context;
    context.setProgramFolder(home.path());
    context.turkishSystem = true;
    WidgetUiSeam ui(context);
    TFSDM sdm(context, ui);
    AreaServices::install(sdm);
    sdm.create();
    TFDM(sdm).create(); // the agenda's views
    DemoClub::fill(sdm);
    ShippedFiles::deploy(context);

    bool ok = true;
    // removeAll takes "windows" out of the list. When it was the only name, the program ends after
    // the window shots; otherwise the remaining names are shot as well.
    if (wanted.removeAll(QStringLiteral("windows")) > 0) {
        ok = shootDesignWindows(out, sdm, QStringLiteral("UYEFAT.FR3"));
        if (wanted.isEmpty())
            return ok ? 0 : 1;
    }
    for (const ShippedDesigns::Design &d : ShippedDesigns::all(sdm)) {
        // A design is shot when "all" is given or its file name is listed exactly; the match is
        // case-sensitive.
        if (!wanted.contains(QStringLiteral("all")) && !wanted.contains(d.file))
            continue;
        // E.g. UYEKART.FR3 gives design-uyekart.png. ok ends false if any shot fails, and the exit
        // code is then 1.
        ok = shoot(sdm, d, out + QStringLiteral("/design-")
                               + QFileInfo(d.file).completeBaseName().toLower()
                               + QStringLiteral(".png"))
            && ok;
    }
    return ok ? 0 : 1;
}
