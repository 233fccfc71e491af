/*
 * Paints a prepared page plan onto a QPrinter in one font, switching to a bold copy for lines
 * marked bold. Rows are spaced by a pitch that fits the given row count into the paintable height.
 * Returns an empty string on success, otherwise a Turkish error text.
 */
#include "output/ui/WindowsPrinting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace WindowsPrinting {

QString print(QPrinter &printer, const QVector<LinePages::Page> &pages, int rowsPerPage, const Options &options)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("Yazıcı açılamadı : ") + printer.printerName();
    QFont font(options.fontName);
    if (options.fixedPitch) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    // A size of 0 or below falls back to 9 points.
    font.setPointSize(options.fontSize > 0 ? options.fontSize : 9);
    QFont bold = font;
    bold.setBold(true);

    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF page(0, 0, area.width(), area.height());
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), &printer);
    // the plan's rows always fit: a page that the font's own spacing would overflow is
    // drawn with closer lines
    const qreal pitch = std::min(metrics.lineSpacing(), page.height() / std::max(1, rowsPerPage));
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0 && !printer.newPage()) {
            painter.end();
            return QStringLiteral("Yazıcıya yeni sayfa gönderilemedi.");
        }
        // The first baseline sits one ascent below the top, so the first row's glyphs stay on the
        // page.
        qreal y = page.top() + metrics.ascent();
        for (const LinePages::Line &line : pages.at(p).lines) {
            painter.setFont(line.bold ? bold : font);
            painter.drawText(QPointF(page.left(), y), line.text);
            y += pitch;
        }
    }
    if (!painter.end())
        return QStringLiteral("Yazıcıya gönderilemedi : ") + printer.printerName();
    return {};
}

} // namespace WindowsPrinting
