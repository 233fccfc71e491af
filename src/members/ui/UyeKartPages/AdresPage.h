#pragma once

#include "UyeKartPage.h"

// "Adres": home, work and invoice addresses, e-mail and tax number.
class AdresPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit AdresPage(TFUyeKart &card);

    QPushButton *BEMail; // " EMail ": mail to the selected members
};
