#pragma once

class TFSDM;

// Registers the windows of the rates area: "KurGir2" (the daily rates), "TCMBKur" (the central
// bank reader, modal) and the standard ADO form's old-lira converter.
namespace RateForms {
void install(TFSDM &sdm);
}
