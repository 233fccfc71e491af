#pragma once

#include "forms/ui/TFormML.h"
#include "reports/IncomeAnalysis.h"

class QCheckBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class TFSDM;

// "Gelir Analizi": the period, the real-entries box and the kind of rows, and one button per
// grouping; each button runs the grouping's income report (IncomeAnalysis).
//
//   TFRapor::install(sdm); // "Rapor" in the form registry: one window, non-modal
class TFRapor : public TFormML
{
    Q_OBJECT
public:
    explicit TFRapor(TFSDM &sdm, QWidget *parent = nullptr);

    static void install(TFSDM &sdm);

    QDateEdit *DTIlkTarih, *DTSonTarih;
    QCheckBox *CBGercek;
    QRadioButton *RBGelir, *RBTahsilat, *RBHepsi; // "İşlem"
    QPushButton *BTarih, *BIslem, *BUye, *BYetkili;

    // What the boxes ask for, grouped as given.
    IncomeAnalysis::Request request(IncomeAnalysis::Grouping grouping) const;
    void runReport(IncomeAnalysis::Grouping grouping);

private:
    TFSDM &m_sdm;
};
