/*
 * Shows a prepared page model in a dialog built around a QPrintPreviewWidget. The widget paints on
 * the dialog's own high-resolution printer, which is prepared with the report's paper. The widget
 * asks for pages through paintRequested, which renders the model onto the printer it is handed.
 * previewChanged and the paging buttons refresh the "current / count" label. Printing goes through
 * ReportPreviewPrinting with a fresh printer and the print dialog, while PDF and HTML export write
 * the model straight to a file the user names under the export folder. Each command returns false
 * on a cancel or a failure and shows a message only for failures.
 */
#include "reports/ui/ReportPreview.h"

#include "output/ExportFiles.h"
#include "reports/design/ReportRender.h"
#include "reports/ui/ReportPreviewPrinting.h"
#include "session/TFSDM.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

ReportPreview::ReportPreview(TFSDM &sdm, const PageModel &model, const QString &title,
                             QWidget *parent)
    : QDialog(parent)
    , m_sdm(sdm)
    , m_model(model)
    , m_title(title)
    , m_printer(new QPrinter(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("ReportPreview"));
    // An empty title shows the fixed fallback text; preparePrinter applies its own fallback to the
    // printer's document name.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Önizleme") : title);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The paper is set before the preview widget is built on this printer, so the first paint
    // already uses the report's layout.
    ReportPreviewPrinting::preparePrinter(*m_printer, m_model, title);

    m_view = new QPrintPreviewWidget(m_printer, this);
    m_view->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPages);
    // previewChanged comes after each repaint, so the label shows the real page count once the
    // pages exist.
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPageNumber);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("&Yazdır"), this, [this] { printPages(); });
    bar->addAction(QStringLiteral("&PDF"), this, [this] { exportPdf(); });
    bar->addAction(QStringLiteral("&HTML"), this, [this] { exportHtml(); });
    bar->addSeparator();
    // Each paging action refreshes the label right after moving; page numbers start at 1.
    bar->addAction(QStringLiteral("|<"), this, [this] {
        m_view->setCurrentPage(1);
        showPageNumber();
    });
    bar->addAction(QStringLiteral("<"), this, [this] {
        // Stepping before the first or past the last page hands the widget page 0 or count+1, and
        // the label then shows whatever page the widget keeps.
        m_view->setCurrentPage(m_view->currentPage() - 1);
        showPageNumber();
    });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    bar->addAction(QStringLiteral(">"), this, [this] {
        m_view->setCurrentPage(m_view->currentPage() + 1);
        showPageNumber();
    });
    bar->addAction(QStringLiteral(">|"), this, [this] {
        m_view->setCurrentPage(m_view->pageCount());
        showPageNumber();
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Sayfaya Sığdır"), m_view, &QPrintPreviewWidget::fitInView);
    bar->addAction(QStringLiteral("Genişliğe Sığdır"), m_view, &QPrintPreviewWidget::fitToWidth);
    bar->addAction(QStringLiteral("+"), m_view, [this] { m_view->zoomIn(); });
    bar->addAction(QStringLiteral("-"), m_view, [this] { m_view->zoomOut(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("&Kapat"), this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);

    // The size comes from the parent's screen, else the primary screen, else a 1366×768 area when
    // no screen is known.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(fittedSize(screen ? screen->availableSize() : QSize(1366, 768)));
}

ReportPreview::~ReportPreview()
{
    // the view paints on the printer until it goes
    delete m_view;
    // m_printer has no QObject parent, so it is freed here, after the view that paints on it.
    delete m_printer;
}

int ReportPreview::pageCount() const
{
    return m_view->pageCount();
}

int ReportPreview::currentPage() const
{
    return m_view->currentPage();
}

// The size is the available area less 40, held between 400×300 and 1280×720. Example: 1920×1080
// gives 1280×720; 1366×768 gives 1280×720 (1326 and 728 are capped); 300×200 gives 400×300.
QSize ReportPreview::fittedSize(const QSize &available)
{
    return QSize(qMax(400, qMin(1280, available.width() - 40)),
                 qMax(300, qMin(720, available.height() - 40)));
}

void ReportPreview::paintPages(QPrinter *printer)
{
    // The widget passes its own printer here, so the model is rendered at the preview printer's
    // page layout.
    ReportRender::paint(m_model, *printer);
}

void ReportPreview::showPageNumber()
{
    m_pageLabel->setText(
        QStringLiteral("%1 / %2").arg(m_view->currentPage()).arg(m_view->pageCount()));
}

bool ReportPreview::printPages()
{
    // Printing uses a new printer with an empty name and the dialog forced, not m_printer, so the
    // preview's paper and page state are left alone.
    return ReportPreviewPrinting::print(m_sdm, m_model, QString(), true, this, m_title);
}

bool ReportPreview::exportPdf()
{
    const std::optional<QString> path = m_sdm.ui().saveFileName(
        QStringLiteral("PDF Olarak Kaydet"), ExportFiles::exportFolder(m_sdm.context()),
        QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"));
    // A cancelled or empty file choice returns false without a message.
    if (!path || path->isEmpty())
        return false;
    QString error;
    // writePdf renders the model itself, and its error text is shown as given.
    if (!ReportRender::writePdf(m_model, *path, &error)) {
        m_sdm.ui().message(UiSeam::Kind::Error, error);
        return false;
    }
    return true;
}

bool ReportPreview::exportHtml()
{
    const std::optional<QString> path = m_sdm.ui().saveFileName(
        QStringLiteral("HTML Olarak Kaydet"), ExportFiles::exportFolder(m_sdm.context()),
        QStringLiteral("html"), QStringLiteral("HTML (*.html *.htm)"));
    if (!path || path->isEmpty())
        return false;
    QFile file(*path);
    // A failure to open, to write the UTF-8 HTML or to flush gives one message naming the path;
    // the QFile closes when it leaves scope.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(ReportRender::html(m_model, m_title).toUtf8()) < 0 || !file.flush()) {
        m_sdm.ui().message(UiSeam::Kind::Error, *path + QStringLiteral(" yazılamadı."));
        return false;
    }
    return true;
}
