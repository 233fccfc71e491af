#include "reservations/ReservationRates.h"

#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "session/TFSDM.h"

namespace ReservationRates {

QString rateColumn(TFSDM &sdm)
{
    const QString column = sdm.ConfigRead(QStringLiteral("SPA"), QStringLiteral("Dovizli Fiyatta Kur Tipi"),
                                          QStringLiteral("KUR3"))
                               .trimmed()
                               .toUpper();
    static const QStringList columns = {QStringLiteral("KUR1"), QStringLiteral("KUR2"), QStringLiteral("KUR3"),
                                        QStringLiteral("KUR4")};
    return columns.contains(column) ? column : QStringLiteral("KUR3");
}

// To be replaced by ExchangeRates::rate once the rates area is merged.
ReservationPricing::RateLookup lookup(TFSDM &sdm)
{
    const QString column = rateColumn(sdm);
    TMorvaniDB *db = &sdm.DB;
    return [db, column](const QString &code, const QDate &day) {
        if (code.isEmpty() || !day.isValid())
            return 1.0;
        try {
            const double rate = db->scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM DOVIZISL WHERE TARIH=")
                                           + db->dialect().dateLiteral(day) + QStringLiteral(" AND KODU=")
                                           + SqlDialect::quote(code))
                                    .toDouble();
            return rate == 0.0 ? 1.0 : rate;
        } catch (const EException &) {
            return 1.0;
        }
    };
}

} // namespace ReservationRates
