#pragma once

#include "forms/FormMeta.h"
#include "forms/RecordCommands.h"
#include "forms/StdFormRights.h"
#include "forms/ui/LazyPart.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/StdTabBar.h"
#include "security/Rights.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

class DDSetModel;
class FieldBinder;
class QAction;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TDDSet;
class TFSDM;
class TStdDateBar;

// The standard list/edit window: lists, filters, edits, copies, deletes and picks the rows of
// one table. Most lists of the program are subclasses of it.
//
// Writing a list
// --------------
// In the subclass constructor (the window is not yet created: the base does its creation
// steps when it is first shown or opened):
//   - name the window: setObjectName("FUyeListe") (the class name without its "T"; the central
//     opener sets it too) and its caption: setWindowTitle("Üye Listesi");
//   - the list data set `tDBG`: eTableName, eColumns, eFilter, eOrder (and eSubeZorunlu...).
//     Without declared fields every column of the statement is a field; declaring one field
//     (tDBG->addField) declares them all, as lookups (addLookupField) and calculated fields do.
//     The filters of the window are added to the statement the data set builds; a list over a
//     hand-written statement (setCommandText, with eNotClrCT) is opened as written;
//   - the grid columns: addColumn("ADI", "Adı", 120) ... (without any, one column per field);
//     lookups: addLookupField("UTIPADI", {"UTIPID", "UYELIKTIP", "UTIPID", "UYELIKTIPI"});
//   - the record page: addRecordField("Adı", new QLineEdit, "ADI") puts a labelled control on
//     the record panel `PKayit` and binds it; bindField() binds a control placed elsewhere.
//     A window without record controls edits in the list (its record page is dropped unless
//     its FORMLAR row keeps it);
//   - optional: the date field by PStdT->setCaption("TARIH") and the default period by
//     SDTP1->setProperty("Tag", 2); record and detail titles (StdKayitFormCaption,
//     StdDetayFormCaption); a detail list by TDBD (or FORMLAR's DETAYTABLO); a record sub-grid
//     by bindRecordGrid(); menu items in `StdMenu` (the menu rights row enables them by
//     position); ListeGiris / DetayGiris for editing in the grids.
// Override the events instead of assigning the data set's own handlers (the base owns those of
// tDBG): onNewRecord, beforeOpen, afterOpen, beforePost, beforeDelete, afterScroll,
// onCalcFields, afterPost, afterDelete; formShow (call TFStdDev::formShow() first or last);
// saveDetails (other tables written by the save); pageChanged.
//
// Everything else comes from the base: its FORMLAR row (created on the first opening, read
// after), the filter row, sorting by header clicks, grouping, footers, tabs, the date bar, the
// branches edit, navigation, rights, translation, required fields, the counter repair after a
// key error, "SAVEDRECS" after a failed save, grid layouts in ".tnm" files and the commands of
// the bars and menus. Commands that belong to later services (printing through the report
// catalogue, list output and exports, report design, documents, the rights editor) stay
// visible and disabled until their service installs its hook.
class TFStdDev : public QDialog
{
    Q_OBJECT
public:
    enum Page { ListPage = 0, RecordPage = 1, DetailPage = 2 };
    static constexpr int PickedResult = 99;

    explicit TFStdDev(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFStdDev() override;

    // The central data module the window was built with.
    TFSDM &sdm() const { return m_sdm; }

    // ------------------------------------------------------------------ components
    QTabWidget *PC;
    QWidget *TSG, *TSR, *TSD;
    TStdGrid *cxStdGrid;
    TStdGridView *DBG;
    // the record sub-grid and the detail grid are made when they are first used
    LazyPart<TStdGrid> cxStdRGrid, cxStdDGrid;
    LazyPart<TStdGridView> RDBD, DBD;
    TStdTabBar *TabG;
    QGroupBox *GBAlt;
    QLabel *LCount;
    QWidget *PKayit;
    QGroupBox *PAltToplam;
    TDDSet *tDBG;
    TDDSet *TDBD;
    DDSetModel *dsDBG;
    DDSetModel *dsDBD = nullptr; // made with the detail grid
    // the list, record and detail data sets in use
    TDDSet *tGrid = nullptr;
    TDDSet *tRec = nullptr;
    TDDSet *tDetay = nullptr;
    QToolBar *BarCaption, *StdBar, *NavBar;
    TStdDateBar *PStdT;
    LazyPart<QDateEdit> SDTP1, SDTP2; // made with the date bar's controls
    QWidget *PSubeler;
    QLineEdit *BESubeler;
    QStatusBar *SBar;
    LazyPart<QMenuBar> StdMenu; // made when a window puts an item in it
    QMenu *PopupDBG;
    QMenu *PopupDBD;
    QMenu *MnuGonder;
    QMenu *MnuAraclar;

    // ------------------------------------------------------------------ commands
    QAction *AEkle, *AYenile, *AGor, *ASil, *ASec, *ACogalt, *ADetay, *AYazdir, *AListele, *AKaydet,
        *Kapat, *AFilitre, *AIlkKayit, *AOnceki, *ASonraki, *ASonKayit, *AExceleGonder, *AHTMLGonder,
        *AXMLGonder, *ATextGonder, *AElExcel, *AKayitGecmisi, *AYetkiler, *ARaporlama, *AFormTasAc,
        *AFormTasKaydet, *AKolonTasSifirla, *AFormSil, *AZorunlu, *AOtoKolonGenis, *AEkranaSig,
        *ATumunuSec, *ATumBirak, *ACopyClip, *AExceldenOku, *AGruplama, *AAltBilgi, *AGrupAltBilgi,
        *AGFilitre, *ABelgeler, *AOtoEdit, *ADilTablo, *AEnglish, *ATurkish, *AGerman, *ARussian,
        *AFormBoyutKaydet, *AFormParametre;
    QAction *mnuFormCaption, *mnuRecInfo;

    // ------------------------------------------------------------------ state of the window
    int IslemMode = 0;               // 0 list, 1 record, 2 detail
    bool Modal = false;
    bool SecModu = false;            // opened as a picker
    bool Secildi = false;            // a row was picked
    bool Browser = false;
    bool KaydettenSonraKapatma = false; // stay open after saving a record
    bool ReadOnly = false;
    bool OpenedForRecord = false;    // opened on a record (modes 1 and -1)
    QString FormBaslik, StdKayitFormCaption, StdDetayFormCaption;
    int FormMaxKayitSayisi = 0;
    bool TarihFiltresiAktif = false;
    QString TarihAlani;
    QString TabAlani;
    int TabGenislik = 0;
    QString TabSQL;
    QStringList TabList;
    QString FGridFilter, FTarihFilter, FTabFilter;
    QString ZorunluAlanlar;           // "A,B,"
    QString DETAYTABLO, DETAYKEY, MASTERKEY;
    bool TasarimAktif = true;
    bool KayitSayfasiAktif = false;
    bool ListeGiris = false;          // editing in the list grid (LGIRIS)
    bool DetayGiris = false;          // editing in the detail grid (DGIRIS)
    QString TnmFile, TnmFile2;
    QString ReportFolder;             // "RPRTSR/" form "/"
    Rights::FormRights FormRights;    // the eight outcomes and the menu row
    QVariant PickedValue;             // the first field of the picked or saved row
    QString OpenFilter;               // the filter the opener gave

    // ------------------------------------------------------------------ subclass API
    // A designed grid column; the reference is for setting its other properties at once
    // (summary, timeOfDay) and holds until the next addColumn.
    StdGridColumn &addColumn(const QString &field, const QString &caption = {}, int width = 0,
                             bool visible = true);
    // A lookup field of the list: a calculated field filled from the lookup table, filtered
    // through the table (the list's key IN the lookup table's keys whose result matches).
    void addLookupField(const QString &name, const StdLookup &lookup, int size = 50);
    QFormLayout *recordForm() const { return m_recordForm; }
    QWidget *addRecordField(const QString &caption, QWidget *editor, const QString &field);
    void bindField(QWidget *editor, const QString &field, TDDSet *dataSet = nullptr);
    FieldBinder *binder() const { return m_binder; }
    // A second data set shown in the record page's sub-grid.
    void bindRecordGrid(TDDSet *dataSet);

    // ------------------------------------------------------------------ lifecycle
    // The creation steps (FORMLAR upgrade and row, tabs, detail, shortcuts); run once, by the
    // opener or the first show.
    void ensureCreated();
    bool isCreated() const { return m_created; }
    // The FORMLAR row as read (after ensureCreated).
    const FormMeta::Row &meta() const { return m_meta; }
    bool metaCreatedNow() const { return m_metaCreated; }

    // ------------------------------------------------------------------ operations
    int currentPage() const;
    void showPage(int page);
    bool hasRecordPage() const { return m_hasRecordPage; }
    bool hasDetailPage() const { return m_hasDetailPage; }

    // Filter and open (the filter command, filter row, sorting, tabs and the date bar).
    bool load();
    // The grid's filter row as SQL (also kept in FGridFilter).
    QString gridFilterText() const;
    QString dateFilterText() const;
    QString branchFilterText() const;
    void selectTab(int index);

    void newRecord();
    void editRecord(bool viewOnly = false);
    void copyRecord();
    void deleteRecords();
    void pickRecord();
    void showDetails();
    bool saveRecord();
    bool cancelRecord();
    void closeCommand();
    void moveRecord(int how); // 0 first, 1 prior, 2 next, 3 last

    bool saveLayouts();
    void resetLayouts();
    void restoreLayouts();
    void chooseRequiredFields();
    void deleteFormDesign();
    void saveFormSize();
    void copyToClipboard();
    int pasteRows(const QString &text);
    void openRecordHistory();

    // Applies the rights of the session group to the commands (and the menu).
    void applyRights();
    bool hasUnsavedRecord() const;

    // ------------------------------------------------------------------ hooks of later services
    // List output of a grid (file type "" for the print preview, else xls, html, xml, txt).
    static std::function<void(TFStdDev &, QAbstractItemView &, const QString &title, const QString &fileType)> &
    listOutput();
    // The report chooser of the window's report folder.
    static std::function<void(TFStdDev &)> &reportChooser();
    // The report design window.
    static std::function<void(TFStdDev &)> &reportDesigner();
    // The documents of the current record.
    static std::function<void(TFStdDev &)> &documents();
    // The log list of a record (table, record number); default: the generic list of LOGLISTESI.
    // The module is the asking window's.
    static std::function<void(TFSDM &, const QString &table, const QString &recordNo)> &recordHistory();
    // Opens a table's list with a filter (the FORMLAR and CONFIG design lists).
    static std::function<void(TFSDM &, const QString &table, const QString &filter, const QString &title)> &
    tableList();

signals:
    void formClosed(TFStdDev *form);
    void pageShown(int page);

protected:
    // Events of the list data set.
    virtual void onNewRecord(TDDSet &ds) { Q_UNUSED(ds) }
    virtual void beforeOpen(TDDSet &ds) { Q_UNUSED(ds) }
    virtual void afterOpen(TDDSet &ds) { Q_UNUSED(ds) }
    virtual void beforePost(TDDSet &ds) { Q_UNUSED(ds) }
    virtual void beforeDelete(TDDSet &ds) { Q_UNUSED(ds) }
    virtual void afterPost(TDDSet &ds) { Q_UNUSED(ds) }
    virtual void afterDelete(TDDSet &ds) { Q_UNUSED(ds) }
    virtual void afterScroll(TDDSet &ds) { Q_UNUSED(ds) }
    virtual void onCalcFields(TDDSet &ds) { Q_UNUSED(ds) }
    // The show steps: opening the list, columns, pages, rights, translation.
    virtual void formShow();
    // Other tables the subclass writes when a record is saved; throw to stop the save.
    virtual void saveDetails() {}
    virtual void pageChanged(int page) { Q_UNUSED(page) }
    // The required fields chosen by the user (a check list); no value when cancelled.
    virtual std::optional<QStringList> askRequiredFields(const QStringList &fields, const QStringList &current);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

    TFSDM &m_sdm;

private:
    void buildActions();
    void buildWindow();
    void buildMenus();
    TStdGrid *makeRecordGrid();
    TStdGrid *makeDetailGrid();
    QAbstractItemView::EditTriggers detailEditTriggers() const;
    QAction *action(const char *name, const QString &caption, const QKeySequence &key = {});
    void wireDataSet();
    void readMeta();
    void buildTabs();
    void applyShortcuts();
    void applyLabels(const QString &pairs);
    void watchLabels();
    void openListDataSet(bool fromShow, bool closeFirst = false);
    bool repairTable(const QString &error, bool ask);
    void refreshPosition();
    void refreshCaption();
    bool postList(bool onRecordPage);
    bool prepareClose();
    void afterClose();
    void markRequired();
    void loadLookups();
    void setLanguage(const QString &code);
    void applyGridTexts(bool turkish);
    void restoreDesignTexts();
    QString formName() const { return objectName(); }
    bool may(bool granted) const;
    bool hasDataField(const QString &name) const;
    GridLayoutStore layoutStore() const;
    TStdGridView *activeGrid() const;
    void runListOutput(const QString &fileType);

    StdFormRights rights() const;
    RecordCommands commands() const;

    FieldBinder *m_binder;
    QFormLayout *m_recordForm;
    QVector<StdGridColumn> m_columns;
    struct LookupField { QString name; StdLookup lookup; QHash<QString, QVariant> values; };
    QVector<LookupField> m_lookups;
    FormMeta::Row m_meta;
    bool m_created = false;
    bool m_metaCreated = false;
    bool m_hasRecordPage = true;
    bool m_hasDetailPage = true;
    bool m_viewOnly = false;
    bool m_closing = false;
    bool m_inShow = false;
    bool m_showStepsDue = true;
    bool m_shownOnce = false;
    bool m_maximized = false;
};
