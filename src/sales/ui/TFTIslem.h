#pragma once

#include "forms/ui/TFStdAdo.h"

class TFSDM;

// The bulk transaction list ("Toplu İşlem Listesi"): account rows (UYEISLEM) of many members
// in one grid, with the member's card number and name; a new row gets the next document number
// ("UYEISLEMENO"), realised, the logged-in user's code and today. "&Fatura" prints the member
// invoice of the current row's member once the report engine has installed its printer.
//
//   TFTIslem::install(sdm); // "TIslem" (modal)
class TFTIslem : public TFStdAdo
{
    Q_OBJECT
public:
    explicit TFTIslem(TFSDM &sdm, QWidget *parent = nullptr);

    // Builds the window: the record page's member and transaction type become drop-downs, and
    // the detail button becomes "&Fatura".
    void create();
    // "&Fatura": the invoice of the current row's member with the list's rows.
    void invoice();

    // Runs with every window the registry makes, before it is shown (tests drive it).
    static std::function<void(TFTIslem &)> &onCreated();
    static void install(TFSDM &sdm);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshInvoice();

    TFSDM &m_sdm;
    bool m_built = false;
};
