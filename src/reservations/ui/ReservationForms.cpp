/*
 * Registers the reservation area's windows by running the resource lists', the reservation form's
 * and the agenda's install in turn.
 */
#include "ReservationForms.h"

#include "reservations/ui/ResourceWindows.h"
#include "reservations/ui/TFAJANDA3.h"
#include "reservations/ui/TFUyeRez.h"

namespace ReservationForms {

void install(TFSDM &sdm)
{
    ResourceWindows::install(sdm);
    TFUyeRez::install(sdm);
    TFAJANDA3::install(sdm);
}

} // namespace ReservationForms
