#pragma once

#include "UyeKartPage.h"

// "Geçmiş": the member's membership history (KRUYEUYELIK) with the types' names.
class GecmisPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit GecmisPage(TFUyeKart &card);

    TStdGridView *DBGGecmis;
};
