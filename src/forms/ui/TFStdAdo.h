#pragma once

#include "forms/RecordCommands.h"
#include "forms/StdFormRights.h"
#include "forms/ui/StdAdoDetail.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/StdTabBar.h"
#include "forms/ui/TFormML.h"
#include "security/Rights.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <functional>
#include <optional>

class DDSetModel;
class FieldBinder;
class QCheckBox;
class QDateEdit;
class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QFrame;
class QPushButton;
class QToolButton;
class QAbstractItemView;
class QScrollArea;
class QTabWidget;
class QTableView;
class QWidget;
class TDDSet;
class TFSDM;

// The older generic list/edit window: a plain grid with one filter box per column, a search
// box, an extra filter, a record page generated from the fields and a per-form ".tnm" file.
//
// A subclass names its table, its list columns and the field the search box starts on:
//
//     class TFISLEMTANIM : public TFStdAdo {
//     public:
//         explicit TFISLEMTANIM(TFSDM &sdm) : TFStdAdo(sdm) {
//             setObjectName("FISLEMTANIM");      // the form name (".tnm" file name)
//             setWindowTitle("İşlem Tanımları"); // the caption rights are found by
//             TableName = "ISLEMTIP";
//             KeyFields = "ISLEMTIPID";
//             Columns = {{"ISLEMTIPID", "No"}, {"ISLEMADI", "İşlem"}};
//             SearchField = "ISLEMADI";
//         }
//     };
//
// Columns are the defaults of the ".tnm" section "Alanlar"; the file's entries win once written.
//
// Optional, also in the constructor:
//   - lookup columns: addLookupColumn("UTIPADI", {"UTIPID", "UYELIKTIP", "UTIPID", "UYELIKTIPI"},
//     "Üyelik Tipi") shows the lookup table's result field for the row's key and filters through
//     the lookup table. The window then declares the table's columns as the data set's fields;
//     a subclass that declares tDBG's fields itself sets FieldsDeclared;
//   - the tab strip's defaults (TabAlani, TabGenislik, TabSQL; ".tnm" section
//     "Ilk Formdaki Tab Ayarlari");
//   - a detail list on the detail page `TSD`: DetailTable, DetailLink
//     ("DETAILFIELD=MASTERFIELD"), DetailColumns (defaults of "Detay Alanlar"), DetailOrder;
//   - a sub-grid on the record page: RecordDetailTable, RecordDetailLink, RecordDetailColumns
//     (defaults of "Record Form Detay Alanlar"), RecordDetailOrder, EditButtonColumn and
//     AutoOpenColumn (defaults of "Record Form Detay Parametreleri").
//
// Commands of later services (list output, text templates, the text editor, report design, the
// phone book, the calculator, the old-lira converter) stay visible and disabled until their service installs its hook.
class TFStdAdo : public TFormML
{
    Q_OBJECT
public:
    // The window reaches every service through the central data module it is given.
    explicit TFStdAdo(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFStdAdo() override;

    // --- set by the subclass before the window is shown
    QString TableName;
    QString KeyFields; // semicolon list; empty: the table's primary key
    QList<QPair<QString, QString>> Columns; // field = caption, in order
    QString SearchField; // the search box's column (default: the first)
    bool SelectMode = false; // opened to pick a row
    bool FieldsDeclared = false; // the subclass declared tDBG's fields itself
    // tab strip defaults
    QString TabAlani;
    int TabGenislik = 0;
    QString TabSQL;
    // the detail page's list
    QString DetailTable;
    QString DetailLink; // "DETAILFIELD=MASTERFIELD"
    QList<QPair<QString, QString>> DetailColumns;
    QString DetailOrder;
    // the record page's sub-grid
    QString RecordDetailTable;
    QString RecordDetailLink; // "SUBFIELD=MASTERFIELD"
    QList<QPair<QString, QString>> RecordDetailColumns;
    QString RecordDetailOrder;
    QString EditButtonColumn; // the sub-grid column with an edit button
    QString AutoOpenColumn;   // the sub-grid column whose editor opens on a new row
    // Fields shown on the generated record form, in the table's order (empty: every field).
    QStringList FormFields;

    // A lookup column: `name` shows the lookup table's result field for the row's key fields.
    void addLookupColumn(const QString &name, const StdLookup &lookup, const QString &caption,
                         int size = 50);

    // --- state
    QString EkFiltre; // the extra filter (an SQL condition entered by an authorised user)
    int MaxKayit = 100; // row limit of an unfiltered list
    Rights::FormRights FormRights;
    QVariant SelectedValue; // the picked row's first field

    // Builds the window and opens the list (once; show() does it too).
    void ensureCreated();
    // The condition of the filter panel, tab, date and extra filters ("" for none).
    QString filterCondition() const;
    // Runs the filter panel ("&Filtrele").
    void applyFilter();
    // Clears every filter box and shows all rows.
    void clearFilters();
    // Moves to the first row whose search column starts with the text; false when none.
    bool search(const QString &text);
    // Asks the operation password and the extra filter condition.
    void enterExtraFilter();
    // Record operations.
    void newRecord();
    void editRecord();
    bool saveRecord();
    void cancelRecord();
    void deleteRecords();
    // A new record with the current one's values, except "ID" and fields whose name holds "OTOID".
    void copyRecord();
    // Picks the current row: its first field becomes SelectedValue, the window closes with 99.
    void selectRecord();
    // Re-reads the rights and enables the buttons.
    void applyRights();
    // Settings of the ".tnm" file (read with defaults written back).
    QString tnm(const QString &section, const QString &key, const QString &def) const;
    // Writes the current columns, titles and record form fields to the ".tnm" file
    // ("Form Tasarımını Kaydet").
    void saveFormDesign();
    // "Formda Gözükecek Alanları Seç": the fields of the record form (kept in FormFields).
    void chooseFormFields();

    // Tab strip: a tab change sets the tab filter and refilters.
    void selectTab(int index);
    QString tabFilter() const { return m_tabFilter; }

    // Detail page ("&Detay"): the detail rows of the current list row, on `TSD`.
    void showDetails();
    void reloadDetails();

    // Record page sub-grid.
    void appendRecordDetailRow();
    // "Satır &Sil  ": the current sub-grid row, after the question.
    void deleteRecordDetailRow();
    // "Kaydet ve Ya&zdır": saves, then prints the record through its text template.
    bool saveAndPrint();
    // "Ya&z": the current record through its text template.
    void printRecord();
    // "&Listele": list output or the list's text template, as the user chooses.
    void listCommand();
    // "Tsr/" + the first 8 letters of the form name (+ "D" for the detail list) + extension.
    QString templatePath(const QString &extension, bool detail = false) const;

    // Picture of the record: the file's bytes go into the field as they are.
    bool loadPicture(const QString &path);
    void clearPicture();
    QString pictureField() const { return m_pictureField; }

    // The central data module the window was built with.
    TFSDM &sdm() const { return m_sdm; }

    // ------------------------------------------------------------------ hooks of later services
    // List output of a grid (file type "" for the print preview, else "xls").
    static std::function<void(TFStdAdo &, QAbstractItemView &, const QString &title,
                              const QString &fileType)> &
    listOutput();
    // Prints data through a text template of the "Tsr" folder (".Rpf": the current row,
    // ".Lst": every row).
    static std::function<void(TFStdAdo &, TDDSet &, const QString &templatePath)> &textTemplate();
    // Rebuilds a list template from the window's current columns.
    static std::function<void(TFStdAdo &, const QString &templatePath)> &listTemplateDesigner();
    // Opens a text file in the text editor.
    static std::function<void(const QString &path)> &textFileEditor();
    static std::function<void(TFStdAdo &)> &reportDesigner();
    static std::function<void()> &phoneBook();
    static std::function<void()> &calculator();
    // "TL-YTL Dönüsüm", the old-lira converter.
    static std::function<void()> &oldLiraConverter();

    // --- components (names are the contract)
    TDDSet *tDBG = nullptr;
    DDSetModel *dsDBG = nullptr;
    QTabWidget *PC = nullptr;
    QWidget *TSG = nullptr, *TSR = nullptr;
    TStdAdoDetail *TSD = nullptr; // the detail page with its own grid and buttons
    // title strip "Formun Adı": the logging and rights marks open the record history and the rights
    // editor, the report mark the report design
    QFrame *Panel1 = nullptr;
    QLabel *LblFormAdi = nullptr, *LOGO = nullptr;
    QToolButton *LogImage = nullptr, *GuvenlikImage = nullptr, *RapImg = nullptr;
    QPushButton *BtnPost = nullptr, *NewRec = nullptr, *EditRec = nullptr, *DeleteRec = nullptr;
    QPushButton *SelectRec = nullptr, *CloneRec = nullptr, *PrintRec = nullptr, *Report = nullptr;
    QPushButton *BtnDetay = nullptr, *btnFilitrele = nullptr, *SBSil = nullptr;
    QPushButton *BBul = nullptr, *SBEkFilitre = nullptr;
    QPushButton *BtnKaydet = nullptr, *BtnVazgec = nullptr, *BitBtn10 = nullptr;
    QPushButton *BitBtn22 = nullptr, *KYaz = nullptr;
    TStdTabBar *TabG = nullptr;
    // record page sub-grid and totals
    TDDSet *tRDBD = nullptr;
    DDSetModel *dsRDBD = nullptr;
    QTableView *RDBD = nullptr;
    QWidget *PAltToplam = nullptr;
    QLabel *LAltToplam = nullptr;
    // picture panel
    QWidget *PResim = nullptr;
    QLabel *ResimLabel = nullptr;
    QPushButton *BtnResimYukle = nullptr, *BtnResimSil = nullptr;
    QWidget *PFilter = nullptr;
    QTableView *DBG = nullptr;
    QLineEdit *EAra = nullptr;
    QLabel *LCount = nullptr, *EkFilitre = nullptr;
    QCheckBox *cbTarihFiltreVar = nullptr;
    QDateEdit *TarihBas = nullptr, *TarihBit = nullptr; // the date filter's days
    QScrollArea *SCB = nullptr;
    FieldBinder *Binder = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *mnuKayitTarihcesi = nullptr, *mnuFormTasarimKaydet = nullptr, *mnuTumunuSec = nullptr;
    QAction *mnuListeDizayn = nullptr, *mnuListeOtoDizayn = nullptr, *mnuKayitYazDizayn = nullptr;
    QAction *mnuDetayRaporDizayn = nullptr, *mnuDetayKayitYaz = nullptr, *mnuAlanSec = nullptr;
    QAction *mnuFormDosyasiAc = nullptr, *mnuLanguageDesign = nullptr;
    QAction *mnuAktifParametreler = nullptr, *mnuTelefonRehberi = nullptr;
    QAction *mnuHesapMakinesi = nullptr, *mnuYetkiTanimlari = nullptr, *mnuRaporTasarimi = nullptr;
    QAction *mnuTLYTL = nullptr;

    QLineEdit *filterBox(const QString &field) const;
    QWidget *recordEditor(const QString &field) const;

    // "Kayıt Tarihçesi (Log)" for the current row (its first field is the record number), through
    // the record history of the standard list forms (TFStdDev::recordHistory).
    void showHistory();

    // Closing posts a row still being edited; when that fails it says so and the edit is dropped.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // The output kind chosen for "&Listele" ("Çıktı Türünü Seçiniz"); no value when cancelled.
    virtual std::optional<int> askOutputKind(const QStringList &kinds);
    // The record form's fields chosen by the user (a check list); no value when cancelled.
    virtual std::optional<QStringList> askFormFields(const QStringList &fields,
                                                     const QStringList &current);
    // A picture file to load; no value when cancelled.
    virtual std::optional<QString> askPictureFile();
    // The edit button of the sub-grid's EditButtonColumn was pressed on the current sub-row.
    virtual void recordDetailButton(const QString &field) { Q_UNUSED(field) }

private:
    void buildUi();
    void buildTitleStrip(class QVBoxLayout *main);
    void buildListPage();
    void buildRecordPage();
    void connectCommands();
    void refreshTitleStrip();
    void readSettings();
    void openList();
    void buildFilterPanel();
    void buildRecordForm();
    QString columnTerm(const QString &field, const QString &typed) const;
    bool may(bool granted) const;
    QString formName() const;
    void buildTabs();
    void buildDetailPage();
    void syncDetailSource();
    void buildRecordDetail();
    void buildPopupMenu();
    void declareFields();
    void loadLookups();
    void openRecordDetail();
    void refreshTotals();
    void refreshPicture();
    void refreshCommands();
    void openTextFile(const QString &path);
    bool askSystemPassword() const;
    bool postList();
    QString setting(const QString &section, const QString &key, const QString &def) const;

    TFSDM &m_sdm;
    StdFormRights m_rights;
    RecordCommands m_commands;

    struct LookupColumn
    {
        QString name;
        StdLookup lookup;
        int size = 50;
        QHash<QString, QVariant> values;
    };
    QVector<LookupColumn> m_lookups;
    QString m_tabFilter;
    bool m_detailReadOnly = false; // "Detay Listeden Bilgi Girilemesin"
    QString m_pictureField;

    bool m_created = false;
    bool m_dateFilterOn = false;
    bool m_listReadOnly = false; // "Listeden Bilgi Girilemesin"
    QString m_dateField;
    QStringList m_pageTitles; // list, record, detail
    QList<QPair<QString, QString>> m_required; // field, caption
};
