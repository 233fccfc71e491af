#pragma once

#include "forms/ui/TFormML.h"
#include "rates/CentralBankReader.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TFSDM;

// "TC Merkez Bankası Kur Oku": reads the bank's rates of a day into a grid of seven currencies
// by four rates and writes them into the daily rates. The page is shown as plain text. Pages
// are fetched in a worker thread while the window waits with the wait cursor and says so.
class TFTCMBKur : public TFormML
{
    Q_OBJECT
public:
    explicit TFTCMBKur(TFSDM &sdm, QWidget *parent = nullptr);

    QDateEdit *DTTarih;
    QPushButton *BtnOku, *BtnAktar;
    QLabel *LMesaj;
    QPlainTextEdit *WB;
    QTableWidget *Grid;

    // The opening steps: the euro's code, the current page shown.
    void openingSteps();
    // "Tarihli Kurları &Oku" for the day box's day.
    void readDay();
    // "Kurları Programa Aktar" after the question.
    void transfer();

    const QVector<CentralBankReader::Line> &lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    CentralBankReader::Page fetchWaiting(const QString &url);
    void showPage(const CentralBankReader::Page &page);
    void fillGrid();

    TFSDM &m_sdm;
    CentralBankReader m_reader;
    QVector<CentralBankReader::Line> m_lines;
    QDate m_linesDay;
    bool m_opened = false;
};
