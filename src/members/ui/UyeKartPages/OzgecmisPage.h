#pragma once

#include "UyeKartPage.h"

// "Özgeçmiş": the member's health record (UYESAGLIK, one per member), height and weight, and
// the blood group of the member card.
class OzgecmisPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit OzgecmisPage(TFUyeKart &card);

    QPushButton *BSaglikKaydet; // "&Medikal Özgeçmişi Kaydet"

protected:
    void newRow(TDDSet &row) override;

private:
    void save();
};
