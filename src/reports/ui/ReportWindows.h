#pragma once

#include <functional>

class TFFilitre;
class TFSDM;

// The report windows in the registry: "RunReport" (argument: the report's file name) runs
// the checks before a stored text report and opens the query dialog; "AlanSec" and "KolonD"
// (argument: the table) hand back the chosen SELECT or field list as the result's value.
namespace ReportWindows {

void install(TFSDM &sdm);

// How the query dialog is shown (modally); tests replace it so that nothing waits for a user.
std::function<int(TFFilitre &)> &showModal();

} // namespace ReportWindows
