#pragma once

#include "reservations/ReservationPricing.h"

class TFSDM;

// The rate look-up of reservation prices: ExchangeRates in the rate column of the setting
// "SPA"/"Dovizli Fiyatta Kur Tipi".
namespace ReservationRates {

// The setting's rate column as given ("KUR3" by default); the exchange rates check it.
QString rateColumn(TFSDM &sdm);
// The exact day's rate in that column; 1 when there is none, it is 0, or the query fails.
ReservationPricing::RateLookup lookup(TFSDM &sdm);

} // namespace ReservationRates
