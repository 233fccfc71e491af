#pragma once

#include <QDate>
#include <QString>

#include <functional>

class TDDSet;
class TMorvaniDB;

// The price steps of a reservation row (AJANDA): the list price read from the service
// ("Fiyat Oku"), the currency amount from the list price, the member's discount and the rates
// of the start's day, the local amount from the currency amount, the commission from the local
// amount, and the payment kind. Amounts in the two currencies follow each other until they
// agree within Tolerance, which ends the mutual update.
class ReservationPricing
{
public:
    // A currency's rate on a day, in the rate column the caller chose; never 0 (a missing or
    // zero rate counts as 1).
    using RateLookup = std::function<double(const QString &code, const QDate &day)>;

    static constexpr double Tolerance = 0.01;
    static const QString LocalCurrency;      // "TL"
    static const QString PostedRowRefused;   // "Folyoya İşlenmiş Kayıt Değiştirilemez."

    ReservationPricing(TMorvaniDB &db, RateLookup rate);

    // "Fiyat Oku": DOVIZKODU := the service's list currency ("TL" when it has none), then the
    // currency step.
    void readPrice(TDDSet &row);
    // DOVIZKODU set: DOVIZTUTAR := list rate × discounted list price / reservation rate, then
    // the currency amount step. Nothing when DOVIZKODU is empty.
    void currencyChanged(TDDSet &row);
    // DOVIZTUTAR set: UCRET := rate of DOVIZKODU × DOVIZTUTAR, then the amount step.
    void foreignAmountChanged(TDDSet &row);
    // UCRET set: refused on a posted row; PRIM from the service's commission terms; DOVIZTUTAR
    // follows UCRET when the two disagree by more than Tolerance.
    void amountChanged(TDDSet &row);
    // ODEMES set: ODEME := UCRET for "CASH" and "KK", else 0; ODENMEZ := 1 for "ODENMEZ" and
    // "BONUS", else 0.
    static void paymentKindChanged(TDDSet &row);

    // The VAT contained in an amount at a percent: V × amount / (V + 100), two decimals, a tie
    // to the even cent.
    static double containedVat(double amount, int percent);
    // The VAT percent of a setting's text: 18 when it is not a whole number.
    static int vatPercent(const QString &setting);
    // Rounds to two decimals, ties to the even cent (3 → 0.12 for 0.125, 0.38 for 0.375).
    static double roundCentsEven(double value);

private:
    double rateOf(const QString &code, const QDate &day) const;
    QString serviceCurrency(qint64 serviceId) const;
    static QDate dayOf(const TDDSet &row);

    TMorvaniDB &m_db;
    RateLookup m_rate;
};
