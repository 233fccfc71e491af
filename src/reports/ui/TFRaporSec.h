#pragma once

#include "forms/ui/TFormML.h"
#include "output/PrinterList.h"
#include "reports/DesignedReports.h"
#include "reports/ReportChooser.h"

#include <QMap>
#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;
class TDDSet;
class TFStdDev;

// "Rapor Seç": the designed reports of a list form's folder, run over the form's data sets on
// the screen, a printer or the mail; with authority level 5 and above also renamed, deleted,
// copied, designed, created, updated from and uploaded to the update server.
class TFRaporSec : public TFormML
{
    Q_OBJECT
public:
    TFRaporSec(TFStdDev &form, QWidget *parent = nullptr);
    ~TFRaporSec() override;

    // Fills the print command of the list forms.
    static void install();
    // The print command: saves a record being edited on the record page, then shows the
    // chooser modally with the form's list data set held still (no after-scroll handler, its
    // views disabled) until it closes.
    static void open(TFStdDev &form);
    // Shows the window modally; tests replace it.
    static std::function<int(TFRaporSec &)> &showModal();
    // The printers offered (the system's by default); tests replace it.
    static std::function<PrinterList()> &printers();

    // The form's data sets by slot: "frDB" the list, "frDB2" the detail, "frDB3" the record
    // sub-grid's, "frDB4" its "QBAKIYE" (only those it has).
    static QMap<QString, const TDDSet *> formSlots(TFStdDev &form);

    QString selectedFile() const;
    // Runs the selected file; with several grid rows selected once per row, that row current
    // and the detail reopened for it. False when nothing was delivered.
    bool produce(DesignedReports::Run::Output output);

    QListWidget *FileList;
    QComboBox *CBYazici;
    QPushButton *BEkran, *BYazici, *BMail, *BSabitle;
    QPushButton *BAdDegistir, *BSil, *BKopyala, *BTasarla, *BYeniRapor, *BGuncelle, *BUpload;

    const ReportChooser &chooser() const { return m_chooser; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshFiles(const QString &select = {});
    void showRememberedPrinter();
    void keepPrinter();
    bool produceOnce(const DesignedReports::Run &run);
    void focusRow(int row);
    void rename();
    void remove();
    void copy();
    void design();
    void newReport();
    void update();
    void upload();

    TFStdDev &m_form;
    TFSDM &m_sdm;
    ReportChooser m_chooser;
    PrinterList m_printers;
};
