#pragma once

#include <QString>

class ProgramContext;
class QPrinter;
class QWidget;
class TFSDM;
struct PageModel;

// Designed reports onto printers: the paper from the report, the pages the print dialog
// chose, and the program-wide "printed" flag once pages went out.
namespace ReportPreviewPrinting {

// The report's paper and orientation, positions from the paper's corner.
void preparePrinter(QPrinter &printer, const PageModel &model, const QString &docName);

// The pages (those of the printer's page ranges) onto a prepared printer; true and the
// printed flag set when pages went out.
bool printOn(ProgramContext &context, const PageModel &model, QPrinter &printer);

// The print sink: on the named printer without a dialog, or after the print dialog (the
// printer setup of the printing dialogs, which tests fill) when the name is empty, unknown
// or askDialog is set. False on a cancel, an empty report or a failure (shown).
bool print(TFSDM &sdm, const PageModel &model, const QString &printerName, bool askDialog,
           QWidget *parent = nullptr, const QString &title = QString());

} // namespace ReportPreviewPrinting
