/*
 * Installs two TFStdAdo hooks. The first prints a record or a list through a text template and
 * writes a template of every field when a record template file is missing. The second writes a
 * list template from the grid's shown columns. The first closure keeps a reference to sdm, which
 * must outlive it.
 */
#include "output/ui/TextReportHooks.h"

#include "core/DDSet.h"
#include "core/Messages.h"
#include "forms/ui/TFStdAdo.h"
#include "output/OutputTable.h"
#include "output/TextReport.h"
#include "output/ui/ListOutputWindows.h"
#include "session/TFSDM.h"

#include <QFileInfo>
#include <QTableView>

namespace TextReportHooks {

QVector<TextTemplates::ListColumn> shownColumns(TFStdAdo &form)
{
    QVector<TextTemplates::ListColumn> columns;
    // Runs before DBG is read; a form with no grid or no model gives an empty column list.
    form.ensureCreated();
    if (!form.DBG || !form.DBG->model())
        return columns;
    // the grid as the exports see it: on-screen order, hidden columns marked
    const auto table = ListOutputWindows::gridTable(*form.DBG);
    for (const OutputTable::Column &c : table->columns()) {
        // Only visible columns whose name is also a field of tDBG become template columns.
        if (c.visible && form.tDBG && form.tDBG->findField(c.name))
            columns << TextTemplates::ListColumn{c.name, c.title, c.kind, c.size};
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
        // Only a list template gets the set as its repeating band; a record template uses it only
        // as the header.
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
