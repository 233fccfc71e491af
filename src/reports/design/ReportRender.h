#pragma once

#include "ReportPageModel.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// A prepared report onto paper-like devices and into HTML.
namespace ReportRender {

// One page's items, with the painter's coordinates in 1/96 inch.
void paintPage(QPainter &painter, const ReportPage &page);
// Every page onto the device (its page size and orientation set by the caller or by writePdf);
// false when the painter could not start on it.
bool paint(const PageModel &model, QPagedPaintDevice &device);
// Only the pages in the ranges (numbered from 1); empty ranges: every page.
bool paint(const PageModel &model, QPagedPaintDevice &device, const QPageRanges &ranges);
// The paper of the model, upright with its orientation, without margins (items are placed
// from the paper's corner).
QPageLayout pageLayout(const PageModel &model);
// The report as a PDF file; false with the reason when the file cannot be written.
bool writePdf(const PageModel &model, const QString &path, QString *error);
// The texts of the pages at their places, one block per page.
QString html(const PageModel &model, const QString &title);

} // namespace ReportRender
