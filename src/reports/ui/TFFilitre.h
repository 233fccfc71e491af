#pragma once

#include "forms/ui/TFormML.h"
#include "output/TextReportInput.h"
#include "reports/ReportFile.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class DDSetModel;
class TDDSet;
class TFSDM;

// The query dialog "Sorgu" of a stored text report: up to seven condition rows on the
// report's parameter fields, sort, grouping, extra conditions and the output choice;
// "&Raporla" runs the statement with the report time-out and hands the rows on. The page
// "&Tasarım" edits the report file.
class TFFilitre : public TFormML
{
    Q_OBJECT
public:
    static constexpr int RowCount = 7;
    // Output choices ("Çıktı Şekli") by index; the report file's type line selects one.
    enum Choice { ScreenI = 0, ScreenII, Spreadsheet, TextFile, Chart, ShowTemplate, Xml, Designed };

    // RaporAdi: the report's file name ("F401.rpr") or a path. Reads the file (throws
    // EException "Rapor Dosyasi Bulunamadi" when it is missing).
    TFFilitre(TFSDM &sdm, const QString &RaporAdi, QWidget *parent = nullptr);
    ~TFFilitre() override;

    // Runs the text report engine on the finished rows; filled at start-up.
    using TextReportRunner = std::function<bool(TFSDM &, const TextReportInput &)>;
    static TextReportRunner &textReportRunner();
    // Draws the rows as a chart ("&5 Grafik Çiz"); filled by the charts.
    using ChartRunner = std::function<void(TFSDM &, TDDSet &rows, const QString &title)>;
    static ChartRunner &chartRunner();
    // Shows (design false) or designs (true) the designed report of that name over the rows;
    // filled by the designed reports.
    using DesignedReport = std::function<void(TFSDM &, const QString &designName, TDDSet *rows, bool design)>;
    static DesignedReport &designedReport();

    QString RaporAdi;
    const ReportFile &report() const { return m_report; }
    // The rows of the last run (the central query data set).
    TDDSet &rows() const;

    // controls, by the names the rights and translation rows use
    QTabWidget *PageControl1;
    QComboBox *TableCB[RowCount];
    QLineEdit *EDeger[RowCount];
    QLineEdit *EDegerS[RowCount]; // "EDeger" n "s"
    QPushButton *BKopya[RowCount];
    QComboBox *CBOperator[RowCount];
    QButtonGroup *RGBaglac[RowCount];
    QLineEdit *OrderByEdit;
    QLineEdit *GruplaE;
    QLineEdit *ESS;
    QLineEdit *EkWhere;
    QGroupBox *RGCiktiTuruBox;
    QButtonGroup *RGCiktiTuru;
    QTableView *DBGrid1;
    QPushButton *BRaporla;
    QPushButton *BKapat;
    QPushButton *BMenuyeEkle;
    QPushButton *BDizayn;
    QPushButton *BYetkiler;
    QLineEdit *EDosyaAdi;
    QPlainTextEdit *MemoTasarim;

    // What "&Raporla" did last: the statement run and the texts handed on.
    QString lastStatement() const { return m_lastStatement; }
    QString lastConditions() const { return m_lastConditions; }

    // "&Raporla" (or "Kayde&t" on the design page).
    void Raporla();
    void MenuyeEkle();
    void Dizayn();
    void Yetkiler();
    // Saves the design page's text into the report file after the question.
    bool saveDesign();
    // Value help of row i: the nearest value above (or below) the typed one.
    void valueHelp(int row, bool lastValue, bool upward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildReportPage(QWidget *page);
    void buildDesignPage(QWidget *page);
    void fillFromReport();
    void lockBranchRow();
    void pageChanged(int index);
    void updateButtons();
    void runReport();
    bool deliver(int choice, const QString &conditions, const QString &extraWhere);

    TFSDM &m_sdm;
    ReportFile m_report;
    DDSetModel *m_model = nullptr;
    QWidget *m_rightsTarget = nullptr; // carries the report's name to the rights editor
    QString m_lastStatement;
    QString m_lastConditions;
};
