/*
 * Opens the two detail statements of a design into the caller's data sets and collects every
 * problem as a message instead of stopping. A link problem from the layout is listed first. Each
 * statement then runs on its own, so the second one runs even when the first fails.
 */
#include "DetailQueries.h"

#include "ReportDesign.h"
#include "ReportLayout.h"
#include "reports/ReportQuery.h"

namespace DetailQueries {

Result open(const ReportDesign &design, TMorvaniDB &db, int seconds, TDDSet &first, TDDSet &second)
{
    Result result;
    const QString link = ReportLayout::detailLinkProblem(design);
    if (!link.isEmpty())
        result.messages << link;
    auto run = [&](const QString &variable, TDDSet &into) {
        const QString sql = design.variable(variable).trimmed();
        // A design without this variable is not an error: the slot simply stays unopened and adds
        // no message.
        if (sql.isEmpty())
            return false;
        QString error;
        // Any outcome other than Done counts as a failure, and the runner's error text becomes a
        // message.
        if (ReportQuery::run(db, into, sql, seconds, &error) != ReportQuery::Outcome::Done) {
            result.messages << error;
            return false;
        }
        return true;
    };
    result.first = run(QStringLiteral("SQLD"), first);
    result.second = run(QStringLiteral("SQLD2"), second);
    return result;
}

} // namespace DetailQueries
