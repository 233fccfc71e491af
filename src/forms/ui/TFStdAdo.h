#pragma once

#include "forms/ui/TFormML.h"
#include "security/Rights.h"

#include <QList>
#include <QPair>
#include <QPointer>

class DDSetModel;
class FieldBinder;
class QCheckBox;
class QDateEdit;
class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QWidget;
class TDDSet;

// The older generic list/edit window: a plain grid with one filter box per column, a search
// box, an extra filter, a record page generated from the fields and a per-form ".tnm" file.
//
// A subclass names its table, its list columns and the field the search box starts on:
//
//     class TFISLEMTANIM : public TFStdAdo {
//     public:
//         TFISLEMTANIM() {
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
class TFStdAdo : public TFormML
{
    Q_OBJECT
public:
    explicit TFStdAdo(QWidget *parent = nullptr);
    ~TFStdAdo() override;

    // --- set by the subclass before the window is shown
    QString TableName;
    QString KeyFields; // semicolon list; empty: the table's primary key
    QList<QPair<QString, QString>> Columns; // field = caption, in order
    QString SearchField; // the search box's column (default: the first)
    bool SelectMode = false; // opened to pick a row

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
    // Writes the current columns and titles to the ".tnm" file ("Form Tasarımını Kaydet").
    void saveFormDesign();

    // --- components (names are the contract)
    TDDSet *tDBG = nullptr;
    DDSetModel *dsDBG = nullptr;
    QTabWidget *PC = nullptr;
    QWidget *TSG = nullptr, *TSR = nullptr, *TSD = nullptr;
    QPushButton *BtnPost = nullptr, *NewRec = nullptr, *EditRec = nullptr, *DeleteRec = nullptr;
    QPushButton *SelectRec = nullptr, *CloneRec = nullptr, *PrintRec = nullptr, *Report = nullptr;
    QPushButton *BtnDetay = nullptr, *btnFilitrele = nullptr, *SBSil = nullptr;
    QPushButton *BBul = nullptr, *SBEkFilitre = nullptr;
    QPushButton *BtnKaydet = nullptr, *BtnVazgec = nullptr, *BitBtn10 = nullptr;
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

    QLineEdit *filterBox(const QString &field) const;
    QWidget *recordEditor(const QString &field) const;

    // "Kayıt Tarihçesi (Log)" for the current row (its first field is the record number), through
    // the record history of the standard list forms (TFStdDev::recordHistory).
    void showHistory();

    // Closing posts a row still being edited; when that fails it says so and the edit is dropped.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void readSettings();
    void openList();
    void buildFilterPanel();
    void buildRecordForm();
    QString columnTerm(const QString &field, const QString &typed) const;
    bool may(bool granted) const;

    bool m_created = false;
    bool m_dateFilterOn = false;
    bool m_listReadOnly = false; // "Listeden Bilgi Girilemesin"
    QString m_dateField;
    QStringList m_pageTitles; // list, record, detail
    QList<QPair<QString, QString>> m_required; // field, caption
};
