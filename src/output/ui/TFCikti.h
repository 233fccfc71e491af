#pragma once

#include "forms/ui/TFormML.h"

#include <QStringList>

class QComboBox;
class QPlainTextEdit;
class QPrinter;
class QToolButton;
class QWidget;
class TFSDM;

// The text viewer of reports and lists: a fixed-pitch text without wrapping, saved, opened,
// printed on a graphic printer (page plan with header and footers) or a character printer,
// mailed; the keys F1 to F9 do what the toolbar's buttons do.
class TFCikti : public TFormML
{
    Q_OBJECT
public:
    explicit TFCikti(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFCikti() override;

    QWidget *ToolBar1;
    QToolButton *BtnKaydet;  // F1
    QToolButton *BtnBuyut;   // F2
    QToolButton *BtnAc;      // F3
    QToolButton *BtnGrafik;  // F4
    QToolButton *BtnText;    // F5
    QToolButton *BtnEMail;   // F7
    QToolButton *BtnAyarlar; // F8
    QToolButton *BtnKapat;   // F9
    QComboBox *EFont;        // font size of the graphic printout
    QComboBox *ESatir;       // lines per page of the graphic printout
    QPlainTextEdit *RichEdit1;

    void setReport(const QStringList &lines, const QString &title, const QStringList &pageHeader);
    QStringList lines() const;
    QStringList pageHeader() const { return m_pageHeader; }

    // "Satir Sayisi:" n "  Yaklaşık Sayfa Sayısı:" pages, pages = n / (DOS lines − 2) rounded.
    static QString pageEstimate(int lineCount, int dosLinesPerPage);
    QString pageEstimate();

    // The commands of the keys.
    void save();         // F1
    void changeFont();   // F2
    void openFile();     // F3
    void printGraphic(); // F4
    void printText();    // F5
    void mail();         // F7
    void settings();     // F8

    // The screen font from the settings dialog; a size that is not a number changes nothing.
    void applyScreenFont(const QString &size, const QString &name);
    // The graphic printout's boxes read again from the settings.
    void reloadPrintBoxes();

    // The viewer open last (null when none is).
    static TFCikti *current();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void printPlan(QPrinter &printer);

    TFSDM &m_sdm;
    QString m_title;
    QStringList m_pageHeader;
};
