#pragma once

#include "output/OutputKind.h"
#include "output/TextReportInput.h"
#include "output/TextReportTemplate.h"

#include <QString>
#include <QStringList>

#include <optional>

class TFSDM;

// The text report engine: a template of the "Tsr" folder becomes text lines (placeholders filled
// from a header row, the band line repeated for every row of a data set with group and grand
// totals), which go to the output the run's output kind names.
class TextReport
{
public:
    explicit TextReport(TFSDM &sdm);

    struct Rendered {
        bool ok = false;          // false: no template, or the run was ended
        QStringList lines;
        QStringList pageHeader;   // the two lines above the band line
        TDDSet *band = nullptr;   // the band data set in the end (the SQL line's when it had one)
        QString path;             // the template file read
    };

    // Runs the template and delivers its output; whether a run took place.
    bool run(const TextReportInput &input);
    // Fills the template without delivering it.
    Rendered render(const TextReportInput &input);

    // Where a template is read from: a full path as given, else "Tsr/" + the name.
    QString templatePath(const QString &name) const;
    // Where the editor opens it: ".RPR" in the report folder, the others in "Tsr".
    QString editorPath(const QString &name) const;

    // Template lines, or none with the "Form Dosyasi Bulunamadi" error shown.
    std::optional<QStringList> load(const QString &name, QString *path = nullptr);
    // Runs an SQL line's statement into the central query; null when it failed.
    TDDSet *runSql(const QString &statement, const QString &extraWhere);

    // The kind a run delivers to: forms other than on the character printer go to the screen.
    static OutputKind effectiveKind(TextReportTemplate::Kind kind, int listOutputKind);
    // The three fixed forms printed by their own setting.
    static bool isFixedForm(const QString &name);

private:
    bool deliver(const TextReportInput &input, TextReportTemplate::Kind kind, OutputKind output,
                 const Rendered &rendered);
    bool deliverTable(TDDSet *band, const QString &title, OutputKind output,
                      TextReportTemplate::Kind kind, const QString &name);
    OutputKind fixedFormKind();
    bool openInEditor(const QString &name);
    std::optional<QString> specialValue(const QString &name);
    bool unavailable(const QString &target);

    TFSDM &m_sdm;
};
