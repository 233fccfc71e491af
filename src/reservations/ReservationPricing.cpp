/*
 * Runs the price steps of an AJANDA row as a chain. readPrice sets the currency and calls
 * currencyChanged, which sets DOVIZTUTAR and calls foreignAmountChanged, which sets UCRET and
 * calls amountChanged. amountChanged may call foreignAmountChanged again until the two amounts
 * agree within Tolerance. Rates come from the caller's lookup, and prices, discounts and
 * commission terms come from KRHIZMET and UYEKART through scalar queries.
 */
#include "reservations/ReservationPricing.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"

#include <cmath>

const QString ReservationPricing::LocalCurrency = QStringLiteral("TL");
const QString ReservationPricing::PostedRowRefused = QStringLiteral("Folyoya İşlenmiş Kayıt Değiştirilemez.");

namespace {

qint64 idOf(const TDDSet &row, const char *field)
{
    return row.value(QLatin1String(field)).toLongLong();
}

} // namespace

ReservationPricing::ReservationPricing(TMorvaniDB &db, RateLookup rate)
    : m_db(db)
    , m_rate(std::move(rate))
{
}

QDate ReservationPricing::dayOf(const TDDSet &row)
{
    return SqlDialect::parseDateTime(row.value(QStringLiteral("START"))).date();
}

double ReservationPricing::rateOf(const QString &code, const QDate &day) const
{
    // Without a lookup every rate is 1, and a zero rate becomes 1, so the divisions by a rate
    // never divide by zero.
    const double r = m_rate ? m_rate(code, day) : 1.0;
    return r == 0.0 ? 1.0 : r;
}

QString ReservationPricing::serviceCurrency(qint64 serviceId) const
{
    if (serviceId == 0)
        return {};
    return m_db.scalar(QStringLiteral("SELECT DOVIZ FROM KRHIZMET WHERE HIZMETID=") + QString::number(serviceId))
        .toString()
        .trimmed();
}

void ReservationPricing::readPrice(TDDSet &row)
{
    // A row in browse state is put into edit before the first setValue.
    if (row.state() == TDDSet::State::Browse)
        row.edit();
    const QString currency = serviceCurrency(idOf(row, "HIZMETID"));
    row.setValue(QStringLiteral("DOVIZKODU"), currency.isEmpty() ? LocalCurrency : currency);
    currencyChanged(row);
}

void ReservationPricing::currencyChanged(TDDSet &row)
{
    const QString code = row.value(QStringLiteral("DOVIZKODU")).toString().trimmed();
    if (code.isEmpty())
        return;
    const QDate day = dayOf(row);
    const qint64 service = idOf(row, "HIZMETID");
    const QString listCurrency = serviceCurrency(service);
    // With no list currency, both rates are 1 and DOVIZTUTAR is the discounted price itself. For
    // example, list price 100 in a currency at rate 30, discount 10, reservation in that currency:
    // FIYAT*0.9 gives 90, DOVIZTUTAR = 30 × 90 / 30 = 90, then UCRET = 30 × 90 = 2700.
    const double reservationRate = listCurrency.isEmpty() ? 1.0 : rateOf(code, day);

    double discount = 0;
    // No member (UYEID 0) means no discount and a factor of 1.
    if (const qint64 member = idOf(row, "UYEID"))
        discount = m_db.scalar(QStringLiteral("SELECT INDORAN FROM UYEKART WHERE UYEID=") + QString::number(member))
                       .toDouble();
    const double factor = (100.0 - discount) / 100.0;
    const double price = m_db.scalar(QStringLiteral("SELECT FIYAT*") + SqlDialect::numberLiteral(factor)
                                     + QStringLiteral(" FROM KRHIZMET WHERE HIZMETID=") + QString::number(service))
                             .toDouble();
    const double listRate = listCurrency.isEmpty() ? 1.0 : rateOf(listCurrency, day);

    row.setValue(QStringLiteral("DOVIZTUTAR"), listRate * price / reservationRate);
    foreignAmountChanged(row);
}

void ReservationPricing::foreignAmountChanged(TDDSet &row)
{
    const double rate = rateOf(row.value(QStringLiteral("DOVIZKODU")).toString().trimmed(), dayOf(row));
    row.setValue(QStringLiteral("UCRET"), rate * row.value(QStringLiteral("DOVIZTUTAR")).toDouble());
    amountChanged(row);
}

void ReservationPricing::amountChanged(TDDSet &row)
{
    if (idOf(row, "FOLYOCOUNTER") != 0)
        throw EException(PostedRowRefused);
    const double amount = row.value(QStringLiteral("UCRET")).toDouble();
    const qint64 service = idOf(row, "HIZMETID");
    // commission: a percent of the margin over cost plus a fixed amount
    const QVariant commission = m_db.scalar(
        QStringLiteral("SELECT COALESCE(PRIMORAN,0)*(") + SqlDialect::numberLiteral(amount)
        + QStringLiteral("-COALESCE(MALIYET,0))/100+COALESCE(PRIMMIKTAR,0) FROM KRHIZMET WHERE HIZMETID=")
        + QString::number(service));
    // For example, PRIMORAN 10, UCRET 2700, MALIYET 700 and PRIMMIKTAR 50 give 10 × 2000 / 100 +
    // 50 = 250. An invalid or null result gives PRIM 0.
    row.setValue(QStringLiteral("PRIM"), commission.isValid() && !commission.isNull() ? commission.toDouble() : 0.0);

    const double rate = rateOf(row.value(QStringLiteral("DOVIZKODU")).toString().trimmed(), dayOf(row));
    const double foreign = amount / rate;
    // Ends the mutual update: when UCRET / rate is within Tolerance of DOVIZTUTAR, as it is right
    // after foreignAmountChanged set UCRET from it, nothing is written and the chain stops.
    if (std::fabs(row.value(QStringLiteral("DOVIZTUTAR")).toDouble() - foreign) > Tolerance) {
        row.setValue(QStringLiteral("DOVIZTUTAR"), foreign);
        foreignAmountChanged(row);
    }
}

void ReservationPricing::paymentKindChanged(TDDSet &row)
{
    const QString kind = row.value(QStringLiteral("ODEMES")).toString().trimmed();
    const bool paidNow = kind == QLatin1String("CASH") || kind == QLatin1String("KK");
    row.setValue(QStringLiteral("ODEME"), paidNow ? row.value(QStringLiteral("UCRET")).toDouble() : 0.0);
    const bool notPaid = kind == QLatin1String("ODENMEZ") || kind == QLatin1String("BONUS");
    row.setValue(QStringLiteral("ODENMEZ"), notPaid ? 1 : 0);
}

double ReservationPricing::roundCentsEven(double value)
{
    const double cents = value * 100.0;
    // a value meant as a tie but a hair off in binary counts as the tie
    const double snapped = std::round(cents * 1e6) / 1e6;
    const double whole = std::floor(snapped);
    // For example, 0.105 snaps to 10.5 cents with even whole 10 and gives 0.10, while 0.115 snaps
    // to 11.5 with odd whole 11 and gives 0.12. Values that are not ties round normally.
    if (std::fabs(snapped - whole - 0.5) < 1e-9)
        return (std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0) / 100.0;
    return std::round(cents) / 100.0;
}

double ReservationPricing::containedVat(double amount, int percent)
{
    // For example, 118 at 18 percent gives 18 × 118 / 118 = 18.00.
    return roundCentsEven(percent * amount / (percent + 100.0));
}

int ReservationPricing::vatPercent(const QString &setting)
{
    bool ok = false;
    const int v = setting.trimmed().toInt(&ok);
    // Surrounding blanks are trimmed first, so " 8 " gives 8.
    return ok ? v : 18;
}
