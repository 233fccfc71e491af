#pragma once

#include "ReportDesign.h"

#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;
struct PageItem;

// Barcode objects of designed reports: the text encoded into a module matrix (Code 128 or QR)
// and painted as filled rectangles, so printers and PDFs get sharp bars at any resolution.
namespace ReportBarcode {

struct Symbol
{
    int columns = 0;
    int rows = 0;
    QVector<bool> modules; // row by row, true: dark
    QString humanReadable; // the text under a linear symbol
    QString error; // why the text could not be encoded; empty when it was

    bool isValid() const { return error.isEmpty() && columns > 0 && rows > 0; }
    bool dark(int row, int column) const { return modules.at(row * columns + column); }
};

// The symbol of a text; the same text always gives the same symbol. An empty text or one the
// symbology cannot carry (Code 128 takes Latin-1 only) gives the encoder's reason in `error`.
Symbol encode(ReportObject::Symbology symbology, const QString &text);

// Light modules kept on every side of the symbol, in modules.
int quietZone(ReportObject::Symbology symbology);

// Paints a barcode item into its rect: the symbol scaled to fit with its quiet zone, modules
// snapped to whole device pixels where the rect allows, the text under Code 128 when the item
// is tall enough. False (and nothing painted) when the text cannot be encoded.
bool paint(QPainter &painter, const PageItem &item);

// The problem the layout lists for a barcode that cannot be printed.
QString problemText(const QString &objectName, const QString &text, const QString &error);

} // namespace ReportBarcode
