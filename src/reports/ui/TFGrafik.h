#pragma once

#include "core/DDSet.h"
#include "forms/ui/TFSimple.h"

#include <functional>

class QBarSeries;
class QChartView;
class QComboBox;
class QPieSeries;
class QPrinter;
class QPushButton;
class QTabBar;
class TFSDM;

// The chart window "Grafik" over a report's rows: dates on X draw bars over the days, any
// other X a pie with the values in the legend; "ÖZET" sums Y per X over the report's
// statement. Prints the chart on one landscape page.
class TFGrafik : public TFSimple
{
    Q_OBJECT
public:
    enum Tab { Detay = 0, Ozet = 1 };

    // q: the report's rows (already run), which the window reads and never changes.
    TFGrafik(TFSDM &sdm, TDDSet &q, const QString &title, QWidget *parent = nullptr);
    ~TFGrafik() override;

    // Shows the window for the query dialog (modal); tests replace it.
    static std::function<int(TFGrafik &)> &showModal();

    // controls, by the names the rights and translation rows use
    QComboBox *cbXFields;
    QComboBox *cbYFields;
    QTabBar *tcDetayOzet;
    QChartView *DBChart1;
    QPushButton *BGrafikHazirla;
    QPushButton *BKapat;
    QPushButton *BYazdir;
    // the series of the chart drawn last (one of them is shown)
    QBarSeries *Series1 = nullptr;
    QPieSeries *Series2 = nullptr;

    // The rows the chart reads: the report's (DETAY) or the summary (ÖZET).
    TDDSet &source();
    TDDSet qOzet;

    // "&Grafiği Hazırla": draws the chart again from the current choices.
    void draw();
    // "&Yazdır": asks, then prints in landscape. False when nothing was printed.
    bool print();
    // Paints the chart into a printer set up by the caller (landscape, 5% margins).
    void printOn(QPrinter &printer);

protected:
    void applyRights(bool canSave) override;

private:
    void drawBars(const QString &x, const QString &y, FieldKind xKind);
    void drawPie(const QString &x, const QString &y, FieldKind xKind);
    bool runSummary();

    TFSDM &m_sdm;
    TDDSet &m_q;
    QString m_title;
};
