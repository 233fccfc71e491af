#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TFSDM;

// The currencies (DOVIZ) and their daily rates (DOVIZISL): the rate look-up every conversion
// of the program goes through, the copies of one day's rates to another, the currency seed.
class ExchangeRates
{
public:
    explicit ExchangeRates(TFSDM &sdm);

    // "KUR1" … "KUR4": the rate columns, chosen by name.
    static const QStringList &rateTypes();
    // The type as given when it is one of the four (upper-cased); "" gives "KUR3", anything
    // else the standard type ("Sistem"/"Standart Kur Tipi", itself checked, else "KUR3").
    // Only these four names ever reach SQL as a column.
    QString checkedType(const QString &type);
    QString standardType();

    // The rate of a currency on exactly that day; never 0: an empty code, a missing row, a
    // failing query and a stored 0 all give 1.
    double rate(const QString &code, const QString &type, const QDate &day);

    // Copies the rates of one day to another for the codes the target day lacks, in one
    // transaction; a row another desk wrote meanwhile is left as it is. Returns the rows added.
    int copyDay(const QDate &from, const QDate &to);
    QString copyDaySql(const QDate &from, const QDate &to) const;

    // The rate row of a day as an INSERT that does nothing when the day already has the code.
    QString insertRateSql(const QDate &day, const QString &code, double kur1, double kur2,
                          double kur3, double kur4) const;

    // The currency list's rows when it is opened without a condition and is empty.
    static QStringList seedCodes(); // "TL", "USD", "EURO", "GBP"
    // Inserts them when DOVIZ has no row; true when it did.
    bool seedCurrencies();

    // The main currency's rate of today (program clock), kept in the program context until
    // the program ends; returns it.
    double holdMainCurrencyRate();

    // A rate as the lists show it ("#,###.#####": grouped, up to five decimals, no trailing
    // zeros; "1.234,5", "1,9417", "2").
    static QString rateText(double value);

private:
    TFSDM &m_sdm;
};
