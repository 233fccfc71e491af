#pragma once

class TFSDM;

// Connects the designed reports with the windows at start-up: the run-mode dialog, whether the
// query dialog is open, the text reports shown as designed reports (text report engine and
// query dialog).
namespace DesignedReportHooks {

void install(TFSDM &sdm);

} // namespace DesignedReportHooks
