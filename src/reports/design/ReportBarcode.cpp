/*
 * Encodes a text with the zint library into a grid of dark and light modules, then paints the dark
 * runs as filled rectangles. `paint` encodes the text again on each call, fits the symbol with its
 * quiet zone into the item's rect and snaps modules to device pixels when the transform is only a
 * scale or translation. The readable text of a Code 128 symbol is drawn under the bars after the
 * bars' painter state has been restored.
 */
#include "ReportBarcode.h"

#include "ReportPageModel.h"

#include <QPainter>
#include <QTransform>

#include <zint.h>

#include <cmath>
#include <memory>

namespace ReportBarcode {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// Height of the text line under a linear symbol, in the painter's units.
double textLineHeight(const PageItem &item)
{
    return item.fontSize * 96.0 / 72.0 * 1.25;
}

} // namespace

Symbol encode(ReportObject::Symbology symbology, const QString &text)
{
    Symbol out;
    if (text.isEmpty()) {
        out.error = QStringLiteral("Barkod metni boş.");
        return out;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> z(ZBarcode_Create());
    if (!z) {
        out.error = QStringLiteral("Barkod için bellek ayrılamadı.");
        return out;
    }
    // Any symbology other than QR is encoded as Code 128.
    z->symbology = symbology == ReportObject::Symbology::Qr ? BARCODE_QRCODE : BARCODE_CODE128;
    z->input_mode = UNICODE_MODE;
    const QByteArray utf8 = text.toUtf8();
    const int rc = ZBarcode_Encode(
        z.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    // Codes below ZINT_ERROR are warnings, and such symbols are still used.
    if (rc >= ZINT_ERROR) {
        out.error = QString::fromUtf8(z->errtxt);
        if (out.error.isEmpty())
            out.error = QStringLiteral("Barkod oluşturulamadı (%1).").arg(rc);
        return out;
    }
    out.columns = z->width;
    out.rows = z->rows;
    out.modules.resize(out.columns * out.rows);
    // rows are packed eight modules to a byte, lowest bit first
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c)
            out.modules[r * out.columns + c] = (z->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    out.humanReadable = QString::fromUtf8(reinterpret_cast<const char *>(z->text));
    // When zint gives no readable text for Code 128, the input itself is shown.
    if (out.humanReadable.isEmpty() && symbology == ReportObject::Symbology::Code128)
        out.humanReadable = text;
    return out;
}

int quietZone(ReportObject::Symbology symbology)
{
    return symbology == ReportObject::Symbology::Qr ? 4 : 10;
}

bool paint(QPainter &painter, const PageItem &item)
{
    const Symbol symbol = encode(item.symbology, item.text);
    if (!symbol.isValid())
        return false;
    const bool linear = item.symbology == ReportObject::Symbology::Code128;
    const QTransform toDevice = painter.deviceTransform();
    // rotated or sheared painters keep their units; bars then fall where they fall
    const bool snap = toDevice.type() <= QTransform::TxScale;

    painter.save();
    if (item.fill.isValid())
        painter.fillRect(item.rect, item.fill);

    // text under the bars only where the bars keep at least twice its height
    const double textHeight = textLineHeight(item);
    const bool withText
        = linear && !symbol.humanReadable.isEmpty() && item.rect.height() >= 3 * textHeight;
    QRectF bars = item.rect;
    if (withText)
        bars.setBottom(bars.bottom() - textHeight);

    // the symbol is drawn in device pixels, so every module is as wide as every other
    QRectF area = snap ? toDevice.mapRect(bars) : bars;
    const int quiet = quietZone(item.symbology);
    // The quiet zone is counted in the width, for example 300 px / (68 + 20) = 3.4, floored to 3
    // px. Only the symbol itself is centred, so the quiet zone is whatever room is left.
    double module = area.width() / (symbol.columns + 2 * quiet);
    if (!linear)
        module = qMin(module, area.height() / (symbol.rows + 2 * quiet));
    // Below one pixel a module is left fractional, since flooring would make it zero.
    if (snap && module >= 1)
        module = std::floor(module);
    double x0 = area.left() + (area.width() - symbol.columns * module) / 2;
    double y0 = linear ? area.top() : area.top() + (area.height() - symbol.rows * module) / 2;
    // Code 128 rows stretch over the full bar height; QR rows are one module tall.
    double rowHeight = linear ? area.height() / symbol.rows : module;
    if (snap) {
        x0 = std::round(x0);
        y0 = std::round(y0);
        // Coordinates are already in device pixels, so the world and view transforms are switched
        // off until `restore`.
        painter.setViewTransformEnabled(false);
        painter.setWorldTransform(QTransform());
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    const QColor ink = item.textColor.isValid() ? item.textColor : QColor(Qt::black);
    for (int r = 0; r < symbol.rows; ++r) {
        const double y = y0 + r * rowHeight;
        for (int c = 0; c < symbol.columns;) {
            if (!symbol.dark(r, c)) {
                ++c;
                continue;
            }
            int end = c + 1;
            // Adjacent dark modules are merged into one rectangle so that no seams show between
            // them.
            while (end < symbol.columns && symbol.dark(r, end))
                ++end;
            painter.fillRect(QRectF(x0 + c * module, y, (end - c) * module, rowHeight), ink);
            c = end;
        }
    }
    painter.restore();

    // The text is drawn in item units after `restore`, below the shortened bar area.
    if (withText) {
        painter.save();
        QFont font(item.fontFamily.isEmpty() ? QStringLiteral("Arial") : item.fontFamily);
        font.setPixelSize(qMax(1, qRound(item.fontSize * 96.0 / 72.0)));
        font.setBold(item.bold);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(item.rect.left(), bars.bottom(), item.rect.width(), textHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         symbol.humanReadable);
        painter.restore();
    }
    return true;
}

QString problemText(const QString &objectName, const QString &text, const QString &error)
{
    return QStringLiteral("Barkod basılamadı: %1 \"%2\" (%3)").arg(objectName, text, error);
}

} // namespace ReportBarcode
