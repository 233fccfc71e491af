#include "ReservationForms.h"

#include "reservations/ui/ResourceWindows.h"

namespace ReservationForms {

void install(TFSDM &sdm)
{
    (void)sdm; // each window of the area adds its install call here
    ResourceWindows::install(sdm);
}

} // namespace ReservationForms
