/*
 * Wires grids and text reports to the exporters. install fills the forms' listOutput hooks, the
 * OutputSinks and the file opener once at start-up. output then sends a grid to the preview or an
 * exporter by file type. It does this through gridTable, which snapshots the view's column order,
 * hidden columns, data rows and field metadata into a ModelTable. ProgressWindow lends a lazily
 * created progress dialog to the spreadsheet exports.
 */
#include "output/ui/ListOutputWindows.h"

#include "output/HtmlExport.h"
#include "output/ModelTable.h"
#include "output/OutputSinks.h"
#include "output/SpreadsheetExport.h"
#include "output/TextFileOutput.h"
#include "output/XmlDump.h"
#include "output/ui/GridPrintPreview.h"

#include "core/DDSetModel.h"
#include "forms/GridGroupModel.h"
#include "forms/ui/StdAdoDetail.h"
#include "forms/ui/TFStdAdo.h"
#include "forms/ui/TFStdDev.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFile>
#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QProgressDialog>
#include <QTableView>
#include <QUrl>

namespace ListOutputWindows {

namespace {

// The model of data set fields under a grid's model (directly, or under its grouping).
const DDSetModel *dataSetModel(const QAbstractItemModel *model)
{
    // Only a DDSetModel, either directly or as a GridGroupModel's source, supplies field data. Any
    // other model gives nullptr, and gridTable then leaves the columns without field names or
    // kinds.
    if (auto *direct = qobject_cast<const DDSetModel *>(model))
        return direct;
    if (auto *group = qobject_cast<const GridGroupModel *>(model))
        return qobject_cast<const DDSetModel *>(group->sourceModel());
    return nullptr;
}

// Exports of a grid by file type; "" is the print preview.
void output(TFSDM &sdm, QWidget *window, const QAbstractItemView &view, const QString &title,
            const QString &fileType, bool detail)
{
    // The table is built before the type check. An unrecognised fileType builds it and does
    // nothing.
    const auto table = gridTable(view);
    if (fileType.isEmpty()) {
        GridPrintPreview::show(*table, title, window);
    } else if (fileType == QLatin1String("xls")) {
        // The bar lives only to the end of this branch, and its dialog goes with it.
        ProgressWindow bar(window, QStringLiteral("Excel'e Gönderiliyor..."));
        // detail is decided by the hooks in install: true only for a form's detail grid.
        if (detail)
            SpreadsheetExport::exportDetail(sdm, *table, title, bar.progress());
        else
            SpreadsheetExport::exportList(sdm, *table, title, bar.progress());
    } else if (fileType == QLatin1String("html")) {
        HtmlExport::exportList(sdm, *table, title);
    } else if (fileType == QLatin1String("xml")) {
        XmlDump::exportList(sdm, *table, title);
    } else if (fileType == QLatin1String("txt")) {
        TextFileOutput::exportList(sdm, *table, title);
    }
}

} // namespace

std::unique_ptr<OutputTable> gridTable(const QAbstractItemView &view)
{
    const QAbstractItemModel *model = view.model();
    Q_ASSERT(model);
    // For views that are not a QTableView, order and hidden stay empty when passed to ModelTable.
    QVector<int> order;
    QSet<int> hidden;
    if (auto *table = qobject_cast<const QTableView *>(&view)) {
        const QHeaderView *header = table->horizontalHeader();
        // The loop walks visual positions and records logical indexes. If the user dragged logical
        // column 2 to the front, order starts 2, 0, 1.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            order << logical;
            // Hidden columns stay in order and are only marked.
            if (header->isSectionHidden(logical))
                hidden << logical;
        }
    }
    auto out = std::make_unique<ModelTable>(*model, order, hidden);
    if (auto *group = qobject_cast<const GridGroupModel *>(model)) {
        // Without groups, row selection is left to ModelTable. With groups, only rows of kind Data
        // are kept, which drops headers and footers.
        if (group->groupCount() > 0) {
            QVector<int> rows;
            for (int r = 0; r < group->rowCount(); ++r)
                if (group->rowKind(r) == GridGroupModel::RowKind::Data)
                    rows << r;
            out->setRows(rows);
        }
    }
    if (const DDSetModel *fields = dataSetModel(model); fields && fields->dataSet()) {
        const TDDSet *set = fields->dataSet();
        for (int c = 0; c < model->columnCount(); ++c) {
            const int f = fields->fieldIndex(c);
            // A column whose fieldIndex is out of range, such as a negative one, keeps the column
            // description ModelTable already gave it.
            if (f < 0 || f >= set->fieldCount())
                continue;
            const TField *field = set->field(f);
            OutputTable::Column col;
            col.name = field->fieldName;
            // The title comes from the header's shown text, while the name comes from the field,
            // so both forms are kept.
            col.title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            col.kind = field->kind;
            col.decimals = field->displayDecimals;
            col.size = field->size;
            out->setColumn(c, col);
        }
    }
    return out;
}

struct ProgressWindow::Private
{
    // If the parent widget is deleted, the QPointer turns null and the dialog is then created
    // without a parent.
    QPointer<QWidget> parent;
    QString text;
    std::unique_ptr<QProgressDialog> dialog;
};

ProgressWindow::ProgressWindow(QWidget *parent, const QString &text) : d(new Private)
{
    d->parent = parent;
    d->text = text;
}

ProgressWindow::~ProgressWindow() = default;

ExportFiles::Progress ProgressWindow::progress()
{
    // The lambda captures the raw Private pointer, so the returned Progress must not be called
    // after this ProgressWindow is destroyed.
    return [p = d.get()](int done, int total) {
        if (!p->dialog) {
            // If the first report already says done, no dialog is ever created.
            if (done >= total)
                return; // finished before anything was worth showing
            p->dialog = std::make_unique<QProgressDialog>(p->text, QString(), 0, total, p->parent);
            p->dialog->setWindowModality(Qt::WindowModal);
            // QProgressDialog only appears once the operation looks like it will take longer than
            // 700 ms, so short exports show nothing.
            p->dialog->setMinimumDuration(700);
        }
        // The maximum is set on every call because total may differ between calls.
        p->dialog->setMaximum(total);
        // qMin keeps the value from passing the maximum.
        p->dialog->setValue(qMin(done, total));
    };
}

void install()
{
    ExportFiles::opener() = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    TFStdDev::listOutput() = [](TFStdDev &form, QAbstractItemView &view, const QString &title,
                                const QString &fileType) {
        // Only the form's DBD grid counts as detail. The ifMade() null check keeps a missing grid
        // from matching.
        const bool detail = form.DBD.ifMade() && &view == form.DBD.ifMade();
        output(form.sdm(), &form, view, title, fileType, detail);
    };
    TFStdAdo::listOutput() = [](TFStdAdo &form, QAbstractItemView &view, const QString &title,
                                const QString &fileType) {
        // TSD is tested first, so DBD is only read when the detail form exists.
        const bool detail = form.TSD && &view == form.TSD->DBD;
        output(form.sdm(), &form, view, title, fileType, detail);
    };

    OutputSinks &sinks = OutputSinks::installed();
    sinks.spreadsheet = [](TFSDM &sdm, const OutputTable &rows, const QString &title) {
        // Sinks receive no widget, so the active window becomes the bar's parent.
        ProgressWindow bar(QApplication::activeWindow(), QStringLiteral("Excel'e Gönderiliyor..."));
        SpreadsheetExport::exportList(sdm, rows, title, bar.progress());
    };
    // The XML sink always writes the fixed program-folder file.
    sinks.xml = [](TFSDM &sdm, const OutputTable &rows) { XmlDump::dumpToProgramFolder(sdm, rows); };
    sinks.textFile = [](TFSDM &sdm, const QStringList &lines) { TextFileOutput::saveLines(sdm, lines); };

    // The text editor is the desktop's handler of the file; a template that is not there yet
    // is made empty first, so the editor opens on it as the user expects to write it.
    const auto editor = [](const QString &path) {
        QFileInfo info(path);
        if (!info.exists()) {
            // mkpath creates any missing folders. The temporary QFile creates an empty file and
            // closes it at the end of the statement.
            QDir().mkpath(info.absolutePath());
            QFile(path).open(QIODevice::WriteOnly);
        }
        ExportFiles::open(path);
    };
    sinks.textEditor = editor;
    // The same lambda serves both the sinks and TFStdAdo.
    TFStdAdo::textFileEditor() = editor;
}

} // namespace ListOutputWindows
