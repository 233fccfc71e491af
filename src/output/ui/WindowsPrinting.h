#pragma once

#include "output/LinePages.h"

#include <QString>

class QPrinter;

// Draws a page plan of the text viewer on a printer (or a PDF file): one fixed-pitch font,
// bold where the plan says, every page holding the plan's rows.
namespace WindowsPrinting {

struct Options {
    QString fontName = QStringLiteral("Courier New");
    int fontSize = 9;
    bool fixedPitch = true;
};

// "" when printed, else the reason in Turkish.
QString print(QPrinter &printer, const QVector<LinePages::Page> &pages, int rowsPerPage, const Options &options);

} // namespace WindowsPrinting
