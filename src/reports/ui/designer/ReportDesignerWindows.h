#pragma once

// Fills the "design" sink of the designed reports with the designer window: it opens modally
// on the design file with the slots' data and returns when the user closes it.
namespace ReportDesignerWindows {

void install();

} // namespace ReportDesignerWindows
