#pragma once

#include "forms/ui/TFStdDev.h"

class TFSDM;

// The definition lists of places, staff, devices and sellers: standard lists that name their
// table, fields and grid columns (rows are entered in the list). The agenda opens them modally
// in list mode.
//
//   ResourceWindows::install(sdm); // "Mekan", "Gorevli", "Alet", "Satici"

// Places (KRMEKAN).
class TFMekan : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFMekan(TFSDM &sdm, QWidget *parent = nullptr);
};

// Staff (KRGOREVLI); a new row starts with the working hours 07:00 to 23:00.
class TFGorevli : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFGorevli(TFSDM &sdm, QWidget *parent = nullptr);

protected:
    void onNewRecord(TDDSet &ds) override;
};

// Devices (KRALET).
class TFAlet : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFAlet(TFSDM &sdm, QWidget *parent = nullptr);
};

// Sellers (KRSATAN).
class TFSatici : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFSatici(TFSDM &sdm, QWidget *parent = nullptr);
};

namespace ResourceWindows {
// Registers the lists above, the four off-time lists, the services, the link editor and the
// generic lists of sites ("GMekan") and days ("Gun").
void install(TFSDM &sdm);
} // namespace ResourceWindows
