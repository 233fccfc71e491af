// The designer on a shipped design and the preview window of its pages, for the documentation
// (docs/report-designer.png, docs/report-preview.png).
#include "ShotSave.h"
#include "ShippedDesigns.h"

#include "core/DDSet.h"
#include "reports/DesignedReports.h"
#include "reports/design/ReportDesign.h"
#include "reports/design/ReportLayout.h"
#include "reports/ui/ReportPreview.h"
#include "reports/ui/designer/ReportDesigner.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Finds the shipped design whose file equals `file` and returns false when there is none. For each
// of that design's data slots it opens a TDDSet on the session database with the slot's SQL.
// `sets` owns these sets, while `dataSlots` maps slot names to raw pointers into them, so `sets`
// must outlive both the designer and the layout that read through those pointers. The designer is
// shot in its own scope. The design is then loaded again from the same path, filled with the
// session objects plus a sample `unvan2`, bound to the same slots and run into the preview window.
// Because each shot is written as `saveShot(...) && ok`, a failed designer shot still lets the
// preview be tried.
bool shootDesignWindows(const QString &out, TFSDM &sdm, const QString &file)
{
    const QVector<ShippedDesigns::Design> designs = ShippedDesigns::all(sdm);
    const auto shipped = std::find_if(designs.cbegin(), designs.cend(),
                                   [&](const ShippedDesigns::Design &d) { return d.file == file; });
    if (shipped == designs.cend())
        return false;
    std::vector<std::unique_ptr<TDDSet>> sets;
    QMap<QString, const TDDSet *> dataSlots;
    for (const ShippedDesigns::Slot &s : shipped->dataSlots) {
        auto ds = std::make_unique<TDDSet>(nullptr, QStringLiteral("q"));
        ds->setConnection(&sdm.DB);
        ds->setCommandText(s.sql);
        ds->open();
        dataSlots.insert(s.name, ds.get());
        sets.push_back(std::move(ds));
    }
    const QString path = DesignedReports::designPath(sdm, file);
    bool ok = true;
    {
        ReportDesigner designer(sdm, path, dataSlots);
        designer.showNormal();
        designer.resize(1366, 768);
        ok = saveShot(designer, out + QStringLiteral("/report-designer.png")) && ok;
        designer.hide();
    }
    ReportDesign design;
    QString error;
    if (!design.load(path, &error))
        return false;
    DesignedReports::Objects objects = DesignedReports::sessionObjects(sdm);
    objects.unvan2 = QStringLiteral("ÖRNEK SPA VE SPOR MERKEZİ");
    DesignedReports::fillObjects(design, objects);
    ReportLayout layout(design);
    for (auto it = dataSlots.cbegin(); it != dataSlots.cend(); ++it)
        layout.setSlot(it.key(), it.value());
    ReportPreview preview(sdm, layout.run(), file);
    preview.resize(1100, 760);
    ok = saveShot(preview, out + QStringLiteral("/report-preview.png")) && ok;
    return ok;
}
