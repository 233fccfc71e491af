#pragma once

#include "reports/design/ReportPageModel.h"

#include <QDialog>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class TFSDM;

// The preview window of a prepared designed report: its pages at the report's paper, paging
// and zoom, printing (which sets the printed flag) and export into the export folder as PDF
// or HTML under a name the user chooses.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(TFSDM &sdm, const PageModel &model, const QString &title,
                  QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    int currentPage() const;
    QPrintPreviewWidget *view() const { return m_view; }

    // The toolbar's commands; false on a cancel or a failure (shown).
    bool printPages();
    bool exportPdf();
    bool exportHtml();

    // The window's size on a screen of that available area: large, yet inside a 1366×768 desk.
    static QSize fittedSize(const QSize &available);

private:
    void paintPages(QPrinter *printer);
    void showPageNumber();

    TFSDM &m_sdm;
    PageModel m_model;
    QString m_title;
    QPrinter *m_printer;
    QPrintPreviewWidget *m_view;
    QLabel *m_pageLabel;
};
