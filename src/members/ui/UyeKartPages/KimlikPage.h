#pragma once

#include "UyeKartPage.h"

// "Kimlik": the identity document and registry, black list, VIP, references, general notes.
class KimlikPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit KimlikPage(TFUyeKart &card);

    void refreshCommands(bool saved, bool editable) override;

    QPushButton *BTCBul; // "T.C. Kimlik No &Bul" (no lookup service)
};
