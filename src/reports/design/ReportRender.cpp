/*
 * Turns a prepared page model into painted pages, a PDF file or an HTML document. Every path works
 * in 1/96 inch: paint scales the painter by the device's logical DPI over 96, and paintPage draws
 * each item by its kind, falling back to framed text for a barcode that cannot be encoded.
 * writePdf sets the paper from pageLayout before painting. html places each item absolutely inside
 * one block per page and embeds pictures and barcodes as base64 PNG images.
 */
#include "ReportRender.h"

#include "ReportBarcode.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtMath>

namespace ReportRender {

QPageLayout pageLayout(const PageModel &model)
{
    // the page model is already turned; the paper is given upright with the orientation
    const double w = model.landscape ? model.pageHeight : model.pageWidth;
    const double h = model.landscape ? model.pageWidth : model.pageHeight;
    // 1/96 inch to millimetres at 25.4 mm per inch, so a width of 794 units gives about 210 mm.
    const QPageSize size(QSizeF(w * 25.4 / 96.0, h * 25.4 / 96.0), QPageSize::Millimeter);
    return QPageLayout(size, model.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

namespace {

QString px(double v)
{
    // One decimal is kept for positions, so 12.34 becomes "12.3px".
    return QString::number(v, 'f', 1) + QStringLiteral("px");
}

// An image placed on the HTML page as an embedded PNG.
QString imageTag(const QImage &image, const QRectF &rect, const QString &alt)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("<img alt=\"%1\" style=\"position:absolute;left:%2;top:%3;width:%4;"
                          "height:%5\" src=\"data:image/png;base64,%6\">\n")
        .arg(alt.toHtmlEscaped(), px(rect.x()), px(rect.y()), px(rect.width()),
             px(rect.height()), QString::fromLatin1(png.toBase64()));
}

// A barcode as an image for HTML, drawn at twice the size so that bars stay sharp; empty when
// the text cannot be encoded (the text is written instead).
QString barcodeImage(const PageItem &item)
{
    // Twice the rect, rounded up and at least one pixel: a 100.3 × 40 rect gives a 201 × 80 image.
    const QSize size(qMax(1, qCeil(item.rect.width() * 2)), qMax(1, qCeil(item.rect.height() * 2)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The scale maps item units onto image pixels, and the copy is moved to the origin so the
    // barcode fills the image while the returned tag keeps the item's real place.
    painter.scale(2, 2);
    PageItem at = item;
    at.rect.moveTopLeft(QPointF(0, 0));
    const bool painted = ReportBarcode::paint(painter, at);
    painter.end();
    if (!painted)
        return {};
    return imageTag(image, item.rect, item.text);
}

// A picture kept in proportion inside its place, as the pages paint it.
QRectF fittedPicture(const PageItem &item)
{
    // The picture's size is scaled to fit inside the rect with its proportions kept and is
    // anchored at the top-left corner, so any spare room is left on the right or at the bottom.
    return QRectF(item.rect.topLeft(),
                  QSizeF(item.picture.size()).scaled(item.rect.size(), Qt::KeepAspectRatio));
}

} // namespace

void paintPage(QPainter &painter, const ReportPage &page)
{
    // The font and its family, size and bold are kept across items so that setFont runs only when
    // the style changes; size starts at -1, which a real font size does not match, so the first
    // text item sets the font.
    QFont font;
    QString family;
    double size = -1;
    bool bold = false;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case ReportObject::Kind::Line:
            // A line goes from the top-left to the bottom-right corner of its rect, so a
            // horizontal line has a rect of zero height.
            painter.setPen(QPen(item.textColor, 1));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            continue;
        case ReportObject::Kind::Frame:
            painter.setPen(QPen(item.textColor, 1));
            if (item.fill.isValid())
                painter.fillRect(item.rect, item.fill);
            painter.drawRect(item.rect);
            continue;
        case ReportObject::Kind::Picture:
            if (!item.picture.isNull())
                painter.drawImage(fittedPicture(item), item.picture);
            continue;
        case ReportObject::Kind::Barcode:
            // An empty barcode draws nothing and one that paints is done; anything else falls
            // through to the text drawing below.
            if (item.text.isEmpty() || ReportBarcode::paint(painter, item))
                continue;
            break; // a text the symbology cannot carry: shown as text in a frame
        case ReportObject::Kind::Memo:
            break;
        }
        if (item.fill.isValid())
            painter.fillRect(item.rect, item.fill);
        // A barcode that reaches this point always gets the frame, which marks it as text its
        // symbology could not carry.
        if (item.frame || item.kind == ReportObject::Kind::Barcode) {
            painter.setPen(QPen(Qt::black, 0.5));
            painter.drawRect(item.rect);
        }
        if (item.text.isEmpty())
            continue;
        if (item.fontFamily != family || item.fontSize != size || item.bold != bold) {
            family = item.fontFamily;
            size = item.fontSize;
            bold = item.bold;
            // a font without a family cannot be recorded into the preview's pictures
            font = QFont(family.isEmpty() ? QStringLiteral("Arial") : family);
            // points to 1/96 inch: the painter's units
            font.setPixelSize(qMax(1, qRound(size * 96.0 / 72.0)));
            font.setBold(bold);
            painter.setFont(font);
        }
        painter.setPen(item.textColor);
        // a memo tall enough for two lines, or with line breaks, wraps; others stay on one line
        const bool wrap = item.stretch || item.text.contains(QLatin1Char('\n'))
            || item.rect.height() >= 2 * item.fontSize * 96.0 / 72.0 * 1.15;
        // With 10 pt text the wrapping threshold is 2 × 13.33 × 1.15 ≈ 30.7 units, so a memo 31
        // units tall wraps and one 30 units tall stays on one line; the rect is narrowed by 2
        // units on each side as padding.
        painter.drawText(item.rect.adjusted(2, 0, -2, 0),
                         int(item.align) | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine),
                         item.text);
    }
}

bool paint(const PageModel &model, QPagedPaintDevice &device)
{
    return paint(model, device, QPageRanges());
}

bool paint(const PageModel &model, QPagedPaintDevice &device, const QPageRanges &ranges)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The device's logical DPI over 96 turns model units into device units: at the 300 dpi that
    // writePdf sets, one unit is 3.125 device units.
    const double scale = device.logicalDpiX() / 96.0;
    bool first = true;
    for (int i = 0; i < model.pages.size(); ++i) {
        // QPageRanges counts pages from 1, while the model counts them from 0.
        if (!ranges.isEmpty() && !ranges.contains(i + 1))
            continue;
        // newPage is called only between printed pages, so skipped pages leave no blank sheets and
        // the first printed page uses the device's current page.
        if (!first)
            device.newPage();
        first = false;
        // save and restore keep the scale from building up from one page to the next.
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, model.pages.at(i));
        painter.restore();
    }
    // The result of end is returned, so a device failure after painting also reports false.
    return painter.end();
}

bool writePdf(const PageModel &model, const QString &path, QString *error)
{
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Rovidud"));
    // The resolution and the layout are set before painting because paint reads the DPI when it
    // starts.
    writer.setResolution(300);
    writer.setPageLayout(pageLayout(model));
    if (!paint(model, writer)) {
        // The message names only the path; the cause of the failure is not passed on.
        if (error)
            *error = path + QStringLiteral(" yazılamadı.");
        return false;
    }
    return true;
}

QString html(const PageModel &model, const QString &title)
{
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
        + title.toHtmlEscaped() + QStringLiteral("</title></head><body>\n");
    for (int i = 0; i < model.pages.size(); ++i) {
        // Each page is a relatively positioned block, so the absolutely placed item blocks take
        // the page corner as their origin; a CSS px is 1/96 inch, the model's own unit.
        out += QStringLiteral("<div class=\"page\" style=\"position:relative;width:%1;height:%2;"
                              "border:1px solid #ccc;margin:8px auto;font-family:Arial\">\n")
                   .arg(px(model.pageWidth), px(model.pageHeight));
        for (const PageItem &item : model.pages.at(i).items) {
            // Pictures are handled before the empty-text check because they carry no text.
            if (item.kind == ReportObject::Kind::Picture) {
                if (!item.picture.isNull())
                    out += imageTag(item.picture, fittedPicture(item), item.objectName);
                continue;
            }
            if (item.text.isEmpty())
                continue;
            if (item.kind == ReportObject::Kind::Barcode) {
                const QString image = barcodeImage(item);
                // An empty result means encoding failed, and the barcode is then written as an
                // ordinary text block.
                if (!image.isEmpty()) {
                    out += image;
                    continue;
                }
            }
            // font-size stays in points as the model holds it, and pre-wrap keeps the text's line
            // breaks.
            QString style = QStringLiteral("position:absolute;left:%1;top:%2;width:%3;height:%4;"
                                           "font-size:%5pt;overflow:hidden;white-space:pre-wrap;")
                                .arg(px(item.rect.x()), px(item.rect.y()), px(item.rect.width()),
                                     px(item.rect.height()), QString::number(item.fontSize));
            // Right alignment wins over centring; any other alignment is left to the browser's
            // default.
            if (item.align & Qt::AlignRight)
                style += QStringLiteral("text-align:right;");
            else if (item.align & Qt::AlignHCenter)
                style += QStringLiteral("text-align:center;");
            if (item.bold)
                style += QStringLiteral("font-weight:bold;");
            if (item.fill.isValid())
                style += QStringLiteral("background:%1;").arg(item.fill.name());
            style += QStringLiteral("color:%1;").arg(item.textColor.name());
            // The text is escaped so that characters such as < in the data do not turn into
            // markup.
            out += QStringLiteral("<div style=\"%1\">%2</div>\n")
                       .arg(style, item.text.toHtmlEscaped());
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}

} // namespace ReportRender
