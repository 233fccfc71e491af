#pragma once

#include "UyeKartPage.h"

class QLabel;

// "Hesap": the member's account rows (UYEISLEM) with their totals and the balance below.
class HesapPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit HesapPage(TFUyeKart &card);

    void shown() override { refreshBalance(); }
    // The member's total balance into LBakiye.
    void refreshBalance();

    TStdGridView *DBGIslem;
    QLabel *LBakiye;

protected:
    void newRow(TDDSet &row) override;
};
