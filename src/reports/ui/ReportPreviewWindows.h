#pragma once

// Fills the preview and print sinks of designed reports with the preview window and the
// printing onto the named printer or through the print dialog.
namespace ReportPreviewWindows {

void install();

} // namespace ReportPreviewWindows
