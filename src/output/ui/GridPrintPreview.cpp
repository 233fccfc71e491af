/*
 * Renders a table as HTML into a QTextDocument and hands it to a replaceable previewer hook. The
 * default hook opens a print preview dialog.
 */
#include "output/ui/GridPrintPreview.h"

#include "output/HtmlExport.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace GridPrintPreview {

std::unique_ptr<QTextDocument> document(const OutputTable &table, const QString &title)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 8));
    doc->setHtml(HtmlExport::html(table, title, QStringLiteral("Arial"), 14));
    return doc;
}

std::function<void(QTextDocument &, const QString &, QWidget *)> &previewer()
{
    // The hook is a function-local static, so a replacement assigned through previewer() lasts for
    // the rest of the run.
    static std::function<void(QTextDocument &, const QString &, QWidget *)> hook =
        [](QTextDocument &doc, const QString &title, QWidget *parent) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setDocName(title);
            QPrintPreviewDialog dialog(&printer, parent);
            dialog.setWindowTitle(title);
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                             [&doc](QPrinter *p) { doc.print(p); });
            dialog.exec();
        };
    return hook;
}

void show(const OutputTable &table, const QString &title, QWidget *parent)
{
    const auto doc = document(table, title);
    // An empty hook skips the preview. doc is destroyed on return, so a hook must not keep the
    // reference.
    if (previewer())
        previewer()(*doc, title, parent);
}

} // namespace GridPrintPreview
