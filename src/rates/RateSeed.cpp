/*
 * Writes three fixed currencies to DOVIZ and a generated series of their rates to DOVIZISL, one
 * row per day and currency. It uses CentralBankReader's commission and rounding settings, so the
 * four columns follow the same scheme as transfer.
 */
#include "rates/RateSeed.h"

#include "rates/CentralBankReader.h"
#include "rates/ExchangeRates.h"
#include "session/TFSDM.h"

#include <cmath>

namespace RateSeed {

int write(TFSDM &sdm, const QDate &lastDay, int days)
{
    struct Currency { const char *code; double rate; };
    static const Currency currencies[] = {{"USD", 34.20}, {"EURO", 36.90}, {"GBP", 43.60}};
    ExchangeRates rates(sdm);
    CentralBankReader reader(sdm);
    const double f = reader.commissionFactor();
    const double scale = std::pow(10.0, reader.roundingDecimals());
    int written = 0;
    DbStep step(sdm.DB);
    for (const Currency &c : currencies) {
        sdm.DB.execOrThrow(sdm.DB.dialect().insertIgnoringConflicts(
            QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + sdm.SQLQuote(QString::fromLatin1(c.code))
            + QLatin1Char(',') + sdm.SQLQuote(QString::fromLatin1(c.code)) + QLatin1Char(')')));
    }
    // With days at 0 or below, only the currencies are written.
    for (int i = 0; i < days; ++i) {
        const QDate day = lastDay.addDays(-i);
        for (const Currency &c : currencies) {
            // a slow rise with a small daily wave, the same for every run
            const double r = std::round(c.rate * (1.0 - 0.0004 * i + 0.003 * std::sin(i * 0.9)) * 10000.0) / 10000.0;
            written += sdm.DB.execOrThrow(rates.insertRateSql(
                day, QString::fromLatin1(c.code), std::round(r / f * scale) / scale, r * f, r, r));
        }
    }
    step.commit();
    return written;
}

} // namespace RateSeed
