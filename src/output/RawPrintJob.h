#pragma once

#include <QString>

// A file sent to a printer byte for byte as a raw job of the print system (CUPS), so that the
// printer's own control codes (condensed, bold, form feed) take effect.
class RawPrintJob
{
public:
    QString fileName;
    QString printerName;
    QString documentName; // empty: the file name

    // Sends the job; "" on success, else a Turkish text saying what failed.
    QString print() const;
};
