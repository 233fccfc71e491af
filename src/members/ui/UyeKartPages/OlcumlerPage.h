#pragma once

#include "UyeKartPage.h"

class QChartView;
class QComboBox;
class QSpinBox;

// "Ölçümler": the member's body measurements (UYEOLCUM) as a list, and one measurement drawn
// over the dates on the side tab "Grafik", 12 points a page.
class OlcumlerPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit OlcumlerPage(TFUyeKart &card);

    void shown() override { refreshChart(); }
    void refreshChart();

    TStdGridView *DBGOlcum;
    QPushButton *BOlcumYazdir; // "Fiziksel Gelişim Grafikleri" (a designed report)
    QComboBox *CBGrafikAlan;
    QSpinBox *SEGrafikSayfa;
    QChartView *GrafikView;

protected:
    void newRow(TDDSet &row) override;
};
