#pragma once

#include "forms/ui/TFormML.h"

class QLineEdit;

// "TL-YTL Dönüsüm": an amount in old lira and in new lira; Enter in either box converts it
// into the other and selects the box's text again.
class TFTLYTL : public TFormML
{
    Q_OBJECT
public:
    explicit TFTLYTL(QWidget *parent = nullptr);

    QLineEdit *ETL, *EYTL;

    void convertFromOld();
    void convertFromNew();
};
