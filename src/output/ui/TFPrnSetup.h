#pragma once

#include "forms/ui/TFSimple.h"

#include <QPointer>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFCikti;
class TFSDM;

// The screen and printer settings of this workstation: the viewer's font, the graphic
// printout's lines and font, the character printer's lines and codes, and the output kind of
// lists for the rest of the run.
class TFPrnSetup : public TFSimple
{
    Q_OBJECT
public:
    // `viewer`: the open text viewer, refreshed after saving (null when none is open).
    TFPrnSetup(TFSDM &sdm, TFCikti *viewer, QWidget *parent = nullptr);

    QGroupBox *GBEkran;
    QLineEdit *EEkranFontAdi;
    QComboBox *CBEkranFontBuyuklugu;
    QPushButton *BtnEkranFont;
    QGroupBox *GBWindows;
    QComboBox *CBWinSatir;
    QLineEdit *EWinFontAdi;
    QComboBox *CBWinFontBuyuklugu;
    QPushButton *BtnWinFont;
    QGroupBox *GBDos;
    QComboBox *CBDosSatir;
    QLineEdit *EDarYazi;
    QLineEdit *EKoyuYazi;
    QGroupBox *RGCiktiTuru;
    QButtonGroup *CiktiTuru; // ids 0..3: the output kinds of the radio items

    // Writes the boxes (empty font and line boxes keep the stored value, empty code boxes
    // store an empty text), sets the run's output kind, clears the settings cache and
    // refreshes the viewer.
    void saveSettings();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void chooseFont(QLineEdit *name, QComboBox *size);

    TFSDM &m_sdm;
    QPointer<TFCikti> m_viewer;
};
