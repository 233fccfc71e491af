#pragma once

#include <QDate>
#include <QString>

class SqlDialect;
class TDDSet;
class TFSDM;

// "Gelir Analizi" without its window: the member account rows (UYEISLEM, with the member's
// name from UYEKART) of a period, grouped by date, transaction, member or the user who entered
// them, as three data sets for one designed report: the rows ordered by the group ("frDB"),
// the totals per group ("frDB2") and the totals per month and group ("frDB3"). Dates reach the
// statements only through the dialect's literals. The month totals name the month "AY", as
// "YYYY-MM" text.
//
//   IncomeAnalysis::Request r;
//   r.first = QDate(2026, 12, 1); r.last = today; r.grouping = IncomeAnalysis::Grouping::Member;
//   IncomeAnalysis(sdm).run(r); // "SOYADIUYEGELIR1.FR3"
class IncomeAnalysis
{
public:
    // The four buttons, in their order.
    enum class Grouping { Date, Transaction, Member, User };
    // "İşlem": "Gelir", "Tahsilat", "Hepsi".
    enum class Kind { Income, Collection, All };

    struct Request
    {
        QDate first; // "İlk Tarih"
        QDate last; // "Son Tarih", included
        bool realOnly = false; // only rows that have taken place
        Kind kind = Kind::All;
        Grouping grouping = Grouping::Date;
    };

    // The grouping column as the statements name it ("TARIH", "ISLEM", "UYEKART.SOYADI",
    // "YETKILI") and as the result names it (the column without its table: "SOYADI"). The
    // totals by date group by the day of TARIH.
    static QString groupColumn(Grouping grouping);
    static QString groupField(Grouping grouping);
    // The design run for a grouping: the result's column name + "UYEGELIR1.FR3".
    static QString reportName(Grouping grouping);

    // "TARIH>=" first " AND TARIH<" the day after the last, then the real and the kind
    // conditions when they narrow.
    static QString condition(const SqlDialect &d, const Request &r);
    // The three statements.
    static QString detailSql(const SqlDialect &d, const Request &r);
    static QString groupTotalsSql(const SqlDialect &d, const Request &r);
    static QString monthTotalsSql(const SqlDialect &d, const Request &r);

    explicit IncomeAnalysis(TFSDM &sdm);

    // Opens the three statements into the data sets (throws EDatabaseError when one fails).
    void open(const Request &r, TDDSet &detail, TDDSet &groups, TDDSet &months) const;
    // Opens them and runs the grouping's design with them in "frDB", "frDB2", "frDB3". False
    // when nothing was shown; failures have been shown.
    bool run(const Request &r) const;

private:
    TFSDM &m_sdm;
};
