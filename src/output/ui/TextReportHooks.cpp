#include "output/ui/TextReportHooks.h"

#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/Messages.h"
#include "forms/ui/TFStdAdo.h"
#include "output/TextReport.h"
#include "session/TFSDM.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

namespace TextReportHooks {

QVector<TextTemplates::ListColumn> shownColumns(TFStdAdo &form)
{
    QVector<TextTemplates::ListColumn> columns;
    form.ensureCreated();
    QTableView *view = form.DBG;
    DDSetModel *model = form.dsDBG;
    TDDSet *set = form.tDBG;
    if (!view || !model || !set)
        return columns;
    const QHeaderView *header = view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const int index = model->fieldIndex(column);
        if (index < 0 || index >= set->fieldCount())
            continue;
        const TField *field = set->field(index);
        TextTemplates::ListColumn c;
        c.field = field->fieldName;
        c.title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        c.kind = field->kind;
        c.size = field->size;
        columns << c;
    }
    return columns;
}

void install(TFSDM &sdm)
{
    TFStdAdo::textTemplate() = [&sdm](TFStdAdo &form, TDDSet &set, const QString &path) {
        const auto kind = TextReportTemplate::kindOf(path);
        // a record form nobody has designed yet prints every field
        if (kind == TextReportTemplate::Kind::Form && !QFileInfo::exists(path))
            TextTemplates::writeTemplate(path, TextTemplates::formTemplate(set));
        TextReportInput input;
        input.templateName = path;
        input.header = &set;
        input.band = kind == TextReportTemplate::Kind::List ? &set : nullptr;
        input.title = form.windowTitle();
        TextReport(sdm).run(input);
    };
    TFStdAdo::listTemplateDesigner() = [](TFStdAdo &form, const QString &path) {
        const QVector<TextTemplates::ListColumn> columns = shownColumns(form);
        if (!TextTemplates::writeTemplate(path, TextTemplates::listTemplate(form.windowTitle(), columns)))
            Messages::Error(path + QStringLiteral(" Kaydedilemedi"));
    };
}

} // namespace TextReportHooks
