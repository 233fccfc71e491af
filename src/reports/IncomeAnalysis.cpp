/*
 * Builds the three statements of the income analysis from one request and opens them into data
 * sets for the grouping's designed report. All three share `condition`, so the detail rows and
 * both kinds of totals cover the same period and filters. `groupExpression` makes the date totals
 * group on the day, while the detail rows order by the raw column. `run` owns the three data sets
 * for the length of the call, fills them through `open`, and hands them to `DesignedReports::run`
 * in the order detail, groups, months, which the report receives as "frDB", "frDB2" and "frDB3".
 */
#include "reports/IncomeAnalysis.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "core/SqlDialect.h"
#include "reports/DesignedReports.h"
#include "session/TFSDM.h"

#include <QStringList>

namespace {

// Rows of members deleted since still count: their income stays income.
const QString From = QStringLiteral(
    " FROM UYEISLEM LEFT OUTER JOIN UYEKART ON UYEKART.UYEID=UYEISLEM.UYEID WHERE ");

// COALESCE makes a group whose amounts are all null sum to 0 rather than null, while ADET still
// counts those rows.
const QString Sums = QStringLiteral("COUNT(*) AS ADET,SUM(COALESCE(UYEISLEM.GELIR,0)) AS GELIR,"
                                    "SUM(COALESCE(UYEISLEM.TAHSILAT,0)) AS TAHSILAT");

// What the totals group by: the column, or for dates the day of it, so that a row written
// with a time of day joins its day.
QString groupExpression(const SqlDialect &d, IncomeAnalysis::Grouping grouping)
{
    // Only the date grouping needs an expression; the other groupings group by their plain column.
    if (grouping == IncomeAnalysis::Grouping::Date)
        return d.dayOf(QStringLiteral("UYEISLEM.TARIH"));
    return IncomeAnalysis::groupColumn(grouping);
}

} // namespace

// User leaves the switch through `break` and reaches the return below, so every grouping, and any
// other value, gets a column.
QString IncomeAnalysis::groupColumn(Grouping grouping)
{
    switch (grouping) {
    case Grouping::Date:
        return QStringLiteral("TARIH");
    case Grouping::Transaction:
        return QStringLiteral("ISLEM");
    case Grouping::Member:
        return QStringLiteral("UYEKART.SOYADI");
    case Grouping::User:
        break;
    }
    return QStringLiteral("YETKILI");
}

QString IncomeAnalysis::groupField(Grouping grouping)
{
    const QString column = groupColumn(grouping);
    // With no dot, lastIndexOf gives -1 and mid(0) keeps the whole name: "TARIH" stays "TARIH",
    // while "UYEKART.SOYADI" becomes "SOYADI".
    return column.mid(column.lastIndexOf(QLatin1Char('.')) + 1);
}

QString IncomeAnalysis::reportName(Grouping grouping)
{
    // named after the result's column: a table name's dot has no place in a file name
    return groupField(grouping) + QStringLiteral("UYEGELIR1.FR3");
}

QString IncomeAnalysis::condition(const SqlDialect &d, const Request &r)
{
    QStringList parts;
    // An open upper bound on the day after the last takes in every time of the last day: a last
    // date of 2026-12-31 gives TARIH<2027-01-01. Kind::All adds no condition.
    parts << QStringLiteral("TARIH>=") + d.dateLiteral(r.first)
          << QStringLiteral("TARIH<") + d.dateLiteral(r.last.addDays(1));
    if (r.realOnly)
        parts << QStringLiteral("GERCEK<>0");
    if (r.kind == Kind::Income)
        parts << QStringLiteral("GELIR<>0");
    else if (r.kind == Kind::Collection)
        parts << QStringLiteral("TAHSILAT<>0");
    return parts.join(QStringLiteral(" AND "));
}

QString IncomeAnalysis::detailSql(const SqlDialect &d, const Request &r)
{
    // The order is the group column, then the date, then the row id, so the rows of one group come
    // together in a stable order for the report's bands.
    return QStringLiteral(
               "SELECT UYEKART.ADI,UYEKART.SOYADI,UYEKART.KARTNO,UYEISLEM.TARIH,UYEISLEM.EVRAKNO,"
               "UYEISLEM.ACIKLAMA,UYEISLEM.ISLEM,UYEISLEM.GELIR,UYEISLEM.TAHSILAT,"
               "UYEISLEM.YETKILI,UYEISLEM.UYEID")
        + From + condition(d, r) + QStringLiteral(" ORDER BY ") + groupColumn(r.grouping)
        + QStringLiteral(",UYEISLEM.TARIH,UYEISLEM.UYEISLEMID");
}

QString IncomeAnalysis::groupTotalsSql(const SqlDialect &d, const Request &r)
{
    const QString group = groupExpression(d, r.grouping);
    // The same group text appears in the select list, GROUP BY and ORDER BY, and its alias is the
    // field name the report reads (for example "SOYADI").
    return QStringLiteral("SELECT ") + group + QStringLiteral(" AS ") + groupField(r.grouping)
        + QLatin1Char(',') + Sums + From + condition(d, r) + QStringLiteral(" GROUP BY ") + group
        + QStringLiteral(" ORDER BY ") + group;
}

QString IncomeAnalysis::monthTotalsSql(const SqlDialect &d, const Request &r)
{
    // For the date grouping this is also the day, so each month total row carries both the month
    // and the day.
    const QString group = groupExpression(d, r.grouping);
    // the month as "YYYY-MM": one column that sorts, groups and prints as the month
    const QString month = QStringLiteral("SUBSTR(")
        + d.castText(d.dayOf(QStringLiteral("UYEISLEM.TARIH")), 19) + QStringLiteral(",1,7)");
    const QString keys = month + QLatin1Char(',') + group;
    return QStringLiteral("SELECT ") + month + QStringLiteral(" AS AY,") + group
        + QStringLiteral(" AS ") + groupField(r.grouping) + QLatin1Char(',') + Sums + From
        + condition(d, r) + QStringLiteral(" GROUP BY ") + keys + QStringLiteral(" ORDER BY ")
        + keys;
}

IncomeAnalysis::IncomeAnalysis(TFSDM &sdm)
    : m_sdm(sdm)
{
}

void IncomeAnalysis::open(const Request &r, TDDSet &detail, TDDSet &groups, TDDSet &months) const
{
    const SqlDialect &d = m_sdm.DB.dialect();
    // The array order fixes which statement goes into which set; it must stay in step with the
    // order of `request.sources` in `run`.
    const std::pair<TDDSet *, QString> sets[] = {{&detail, detailSql(d, r)},
                                                 {&groups, groupTotalsSql(d, r)},
                                                 {&months, monthTotalsSql(d, r)}};
    for (const auto &s : sets) {
        // Closing first lets a set that is already open take the new statement. If one open
        // throws, the sets before it stay open and the sets after it are left untouched.
        s.first->close();
        s.first->setConnection(&m_sdm.DB);
        s.first->setCommandText(s.second);
        s.first->open();
    }
}

bool IncomeAnalysis::run(const Request &r) const
{
    // The sets live on this stack frame and are destroyed when `run` returns, so the report can
    // use them only during the call below.
    TDDSet detail(nullptr, QStringLiteral("qGelirDetay"));
    TDDSet groups(nullptr, QStringLiteral("qGelirGrup"));
    TDDSet months(nullptr, QStringLiteral("qGelirAy"));
    try {
        open(r, detail, groups, months);
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    // The other request fields keep their defaults: version "1.0", the run-mode dialog, no mail
    // and no fixed printer.
    DesignedReports::Request request;
    request.name = reportName(r.grouping);
    request.sources = {&detail, &groups, &months};
    return DesignedReports::run(m_sdm, request);
}
