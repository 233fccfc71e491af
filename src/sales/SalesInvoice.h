#pragma once

#include <QString>

#include <functional>

class TDDSet;
class TFSDM;

// The member invoice ("UYEFAT.FR3") of the transaction entry and the bulk transaction list.
// The program installs the designed-report printer at start-up; without one, the invoice
// commands stay visible and disabled.
namespace SalesInvoice {

extern const QString TemplateName; // "UYEFAT.FR3"

// Prints a template with the account rows and the member's row.
using Printer = std::function<void(const QString &templateName, TDDSet &rows, TDDSet &member)>;
Printer &printer();
bool available();
// The designed report of that name with the rows in "frDB" and the member in "frDB2".
void installDesignedPrinter(TFSDM &sdm);

// Loads the member ("SELECT * FROM UYEKART WHERE UYEID=" + id) and prints the invoice with the
// rows. False (nothing printed) without a printer. Throws EException when the member cannot
// be read.
bool print(TFSDM &sdm, TDDSet &rows, qint64 memberId);

} // namespace SalesInvoice
