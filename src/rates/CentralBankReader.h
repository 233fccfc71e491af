#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class TFSDM;

// The day's rates from the central bank's rate page: which page a chosen day needs, the four
// rates of seven currencies read from their lines by position, and their transfer into
// DOVIZISL (rates computed here and written as number literals: page text never reaches SQL).
class CentralBankReader
{
public:
    // Where the four rates stand on a currency's line (1-based) and how many characters each
    // takes; settings of "Kur Oku".
    struct Positions
    {
        int start[4] = {39, 52, 68, 81};
        int length = 11;
    };
    // One currency of the page: its page code, its title in the grid and the four texts read
    // ("Döviz Alış", "Döviz Satış", "Efektif Alış", "Efektif Satış"; empty when not found).
    struct Line
    {
        QString pageCode;
        QString title;
        QString rates[4];
    };
    struct Page
    {
        bool ok = false;
        QString url;
        QString text;
        QString error;
    };
    struct Transfer
    {
        int written = 0;            // rows added
        QStringList unreadable;     // codes whose text was not a number, not written
        QString message;            // for the message line
    };

    static constexpr int PublishHour = 15;
    static constexpr int PublishMinute = 30;

    explicit CentralBankReader(TFSDM &sdm);

    // The page codes in the grid's order and the grid's titles.
    static const QStringList &pageCodes();   // USD GBP EUR CHF DKK SEK NOK
    static const QStringList &lineTitles();
    static const QStringList &columnTitles();

    // The bank announces at 15:30 the rates valid from the next day: the day whose
    // announcement holds the rates of `chosen` at the time `now` (weekends: the Friday before).
    static QDate announcementDay(const QDate &chosen, const QDateTime &now);
    // True when that announcement is still the current page (today, not yet 15:30).
    static bool usesCurrentPage(const QDate &chosen, const QDateTime &now);
    static QString archivePath(const QDate &announcement); // "/kurlar/yyyyMM/ddMMyyyy.html"

    // "Kur Oku" settings: the bank's host and the current page's address.
    QString host();
    QString currentPageUrl();
    // The page for a chosen day at the program clock's time.
    QString pageUrl(const QDate &chosen);
    Positions positions();

    // A plain GET of a page (blocks until it ends; safe to call from a worker thread, it
    // touches nothing of the module).
    static Page fetch(const QString &url);

    // The seven lines of a page.
    static QVector<Line> parse(const QString &page, const Positions &positions);
    // A rate text as a number: spaces removed, "." as the decimal point, else "," read as ".";
    // none when it is not a positive number.
    static std::optional<double> readNumber(const QString &text);

    // The euro's code in DOVIZ (the first "EUR…"); "EURO" is added when there is none.
    QString euroCode();
    // The currencies other than the euro in DOVIZ, missing ones added.
    void ensureCurrencies();

    // Writes the read rates of a day (the currencies made sure of first): for each currency (USD, euro, GBP, CHF, DKK, NOK, SEK)
    // the column chosen by the kind setting gives R; KUR1 = R / F rounded, KUR2 = R × F,
    // KUR3 = KUR4 = R (F the commission factor). One transaction; a day and code already
    // present keep their row. Throws EException when the database refuses.
    Transfer transfer(const QDate &day, const QVector<Line> &lines);

    // The transfer's settings ("Kur").
    double commissionFactor();
    int roundingDecimals();
    int storedKind(); // 1..4

private:
    TFSDM &m_sdm;
};
