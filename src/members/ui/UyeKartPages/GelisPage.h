#pragma once

#include "UyeKartPage.h"

class QDateEdit;
class QLabel;

// "Geliş": the member's visits (UYEGELIS), entries and exits added by hand, the message shown at
// the desk, and how often the member came in a period.
class GelisPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit GelisPage(TFUyeKart &card);

    void shown() override { hesapla(); }
    void refreshCommands(bool saved, bool editable) override;
    // "Hesapla": visits of the member over the period.
    void hesapla();

    TStdGridView *DBGGelis;
    QPushButton *BGirisEkle, *BCikisEkle, *BHesapla;
    QDateEdit *DTPGelis1, *DTPGelis2;
    QLabel *LGelisSayisi, *LGelisAraligi;

protected:
    void newRow(TDDSet &row) override;
};
