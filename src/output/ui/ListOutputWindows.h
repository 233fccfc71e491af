#pragma once

#include "output/ExportFiles.h"

#include <memory>

class OutputTable;
class QAbstractItemView;
class QWidget;

// Fills the list-output hooks at start-up: the standard forms' "&Gönder" (print preview) and
// export commands, the spreadsheet, XML and text-file sinks of the text reports, and the opener
// of exported files (the desktop's handler).
namespace ListOutputWindows {

void install();

// The rows of a grid as it shows them: its columns in their on-screen order (hidden ones kept
// and marked), data rows only (no group headers or footers), field names and kinds from the
// data set behind it. The view's model must outlive the table.
std::unique_ptr<OutputTable> gridTable(const QAbstractItemView &view);

// A progress bar for a long export (shown after a moment), closed when the returned guard goes.
class ProgressWindow
{
public:
    ProgressWindow(QWidget *parent, const QString &text);
    ~ProgressWindow();
    ExportFiles::Progress progress();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ListOutputWindows
