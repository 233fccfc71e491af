#include "ReservationForms.h"

namespace ReservationForms {

void install(TFSDM &sdm)
{
    (void)sdm; // each window of the area adds its install call here
}

} // namespace ReservationForms
