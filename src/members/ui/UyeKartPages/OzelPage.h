#pragma once

#include "UyeKartPage.h"

// "Özel": a summary of the member and the member's notes (UYENOTLAR).
class OzelPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit OzelPage(TFUyeKart &card);

    TStdGridView *DBGNotlar;

protected:
    void newRow(TDDSet &row) override;
};
