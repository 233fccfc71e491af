/*
 * Holds one printer function for the whole program; installDesignedPrinter sets it to run a
 * designed report, and print loads the member's row and passes it to that function with the
 * account rows.
 */
#include "sales/SalesInvoice.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "reports/DesignedReports.h"

namespace SalesInvoice {

const QString TemplateName = QStringLiteral("UYEFAT.FR3");

Printer &printer()
{
    // A function-local static, empty until installDesignedPrinter runs, so available() is false
    // until then.
    static Printer p;
    return p;
}

bool available()
{
    return bool(printer());
}

void installDesignedPrinter(TFSDM &sdm)
{
    // Captures sdm by reference, so sdm must outlive the installed printer.
    printer() = [&sdm](const QString &templateName, TDDSet &rows, TDDSet &member) {
        DesignedReports::Request request;
        request.name = templateName;
        request.sources = {&rows, &member};
        DesignedReports::run(sdm, request);
    };
}

bool print(TFSDM &sdm, TDDSet &rows, qint64 memberId)
{
    if (!available())
        return false;
    TDDSet member(nullptr, QStringLiteral("qUyeFatura"));
    member.setConnection(&sdm.DB);
    member.setCommandText(QStringLiteral("SELECT * FROM UYEKART WHERE UYEID=") + QString::number(memberId));
    member.open();
    printer()(TemplateName, rows, member);
    return true;
}

} // namespace SalesInvoice
