#pragma once

class TFSDM;

// Registers the windows of the reservations area in the FormRegistry by component name.
namespace ReservationForms {
void install(TFSDM &sdm);
}
