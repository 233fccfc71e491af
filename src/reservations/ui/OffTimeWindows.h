#pragma once

#include "forms/ui/TFStdDev.h"
#include "reservations/ResourceKind.h"

class TFSDM;

// The off times of one kind of resource: periods from BTARIH at BSAAT to STARIH at SSAAT in
// which the resource cannot be booked (the pickers leave it out). The resource shows by name.
class TFResourceOff : public TFStdDev
{
    Q_OBJECT
public:
    TFResourceOff(TFSDM &sdm, ResourceKind kind, QWidget *parent = nullptr);
};

// "Mekanların Kapalı Olduğu Tarihler" (KRMEKANOFF)
class TFMekanOff : public TFResourceOff
{
    Q_OBJECT
public:
    explicit TFMekanOff(TFSDM &sdm, QWidget *parent = nullptr);
};

// "Görevlilerin İzinli Olduğu Tarihler" (KRGRVLOFF)
class TFGrvlOff : public TFResourceOff
{
    Q_OBJECT
public:
    explicit TFGrvlOff(TFSDM &sdm, QWidget *parent = nullptr);
};

// "Hizmetlerin Verilmediği Tarihler" (KRHIZMETOFF)
class TFHizmetOff : public TFResourceOff
{
    Q_OBJECT
public:
    explicit TFHizmetOff(TFSDM &sdm, QWidget *parent = nullptr);
};

// "Aletlerin Kullanılmadığı Tarihler" (KRALETOFF)
class TFAletOff : public TFResourceOff
{
    Q_OBJECT
public:
    explicit TFAletOff(TFSDM &sdm, QWidget *parent = nullptr);
};
