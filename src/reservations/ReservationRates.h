#pragma once

#include "reservations/ReservationPricing.h"

class TFSDM;

// The rate look-up of the reservation window: the setting "SPA"/"Dovizli Fiyatta Kur Tipi"
// picks the rate column. Reads DOVIZISL itself until the exchange-rates service is in the
// build; then this becomes a call of that service.
namespace ReservationRates {

// The rate column of reservation prices ("KUR3" by default; anything that is not KUR1..KUR4
// gives KUR3).
QString rateColumn(TFSDM &sdm);
// The exact day's rate in that column; 1 when there is none, it is 0, or the query fails.
ReservationPricing::RateLookup lookup(TFSDM &sdm);

} // namespace ReservationRates
