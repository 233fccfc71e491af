#include "DesignedReports.h"

#include "DesignedReportSinks.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "design/ReportDesign.h"
#include "design/ReportLayout.h"
#include "session/TFSDM.h"

#include <QFileInfo>
#include <QImage>

namespace DesignedReports {

Objects sessionObjects(TFSDM &sdm, const QString &conditions, const QString &title)
{
    Objects o;
    const QString logo = sdm.context().resolvePath(QStringLiteral("LOGO/LOGO.JPG"));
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
        if (!logo.isNull()) {
            for (const char *name : {"Picture1", "PictureLogo", "PictureLogo2", "Logo"})
                design.setObjectPicture(QString::fromLatin1(name), logo);
        }
    }
    // The company's name reaches reports through "Unvan2"; whatever "Unvan1" holds goes.
    design.setObjectText(QStringLiteral("Unvan1"), QString());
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
    fillObjects(design, run.objects);

    ReportLayout layout(design);
    for (auto it = run.dataSlots.cbegin(); it != run.dataSlots.cend(); ++it)
        layout.setSlot(it.key(), it.value());
    if (!run.dataSlots.contains(QStringLiteral("frDB6")) && sdm.tSube.isActive())
        layout.setSlot(QStringLiteral("frDB6"), &sdm.tSube);
    const PageModel pages = layout.run();

    const DesignedReportSinks &sinks = DesignedReportSinks::installed();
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
        return sinks.print(sdm, pages, run.printer, run.printer.isEmpty());
    case Run::Output::Mail:
        break;
    }
    Messages::Error(QStringLiteral("Rapor Çıktısı Bu Programda Kullanılamıyor"));
    return false;
}

QString designPath(TFSDM &sdm, const QString &name)
{
    return sdm.context().resolvePath(sdm.context().reportFolderFr3 + QLatin1Char('/') + name);
}

bool run(TFSDM &sdm, const Request &request)
{
    Run r;
    r.path = designPath(sdm, request.name);
    static const char *const names[] = {"frDB", "frDB2", "frDB3", "frDB4", "frDB5", "frDB6"};
    for (int i = 0; i < request.sources.size() && i < 6; ++i) {
        if (request.sources.at(i))
            r.dataSlots.insert(QString::fromLatin1(names[i]), request.sources.at(i));
    }
    r.objects = sessionObjects(sdm, request.conditions, request.title);
    r.output = request.mail ? Run::Output::Mail
               : request.printWithoutAsking ? Run::Output::Print : Run::Output::Preview;
    r.title = request.name;
    return produce(sdm, r);
}

bool runOneSource(TFSDM &sdm, const QString &name, const TDDSet *data)
{
    Request request;
    request.name = name;
    request.sources = {data};
    return run(sdm, request);
}

} // namespace DesignedReports
