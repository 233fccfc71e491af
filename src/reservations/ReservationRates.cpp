/*
 * lookup reads the rate column once, when it is made, and keeps a pointer to the session, which
 * must outlive the returned function. Each call builds a fresh ExchangeRates.
 */
#include "reservations/ReservationRates.h"

#include "rates/ExchangeRates.h"
#include "session/TFSDM.h"

namespace ReservationRates {

QString rateColumn(TFSDM &sdm)
{
    return sdm.ConfigRead(QStringLiteral("SPA"), QStringLiteral("Dovizli Fiyatta Kur Tipi"), QStringLiteral("KUR3"));
}

ReservationPricing::RateLookup lookup(TFSDM &sdm)
{
    const QString column = rateColumn(sdm);
    TFSDM *module = &sdm;
    return [module, column](const QString &code, const QDate &day) {
        return ExchangeRates(*module).rate(code, column, day);
    };
}

} // namespace ReservationRates
