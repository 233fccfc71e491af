#include "ReservationForms.h"

#include "reservations/ui/TFUyeRez.h"

namespace ReservationForms {

void install(TFSDM &sdm)
{
    TFUyeRez::install(sdm);
}

} // namespace ReservationForms
