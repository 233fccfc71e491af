#pragma once

#include "core/DDSet.h"
#include "core/MorvaniDB.h"

#include <QObject>

class TFSDM;

// The second data module ("FDM"): the shared member lookup list and the hotel connection.
class TFDM : public QObject
{
    Q_OBJECT
public:
    explicit TFDM(TFSDM &sdm, QObject *parent = nullptr);

    // The one-time schema steps of the member and agenda tables.
    void create();

    TDDSet TUYE;            // members: id, names, phone, "ADSOYAD"
    TMorvaniDB MorvaniDB1;  // the hotel front-office database

    static QString qajandaSelect();
    static QString vwajanda3Select(const class SqlDialect &d);

private:
    TFSDM &m_sdm;
};
