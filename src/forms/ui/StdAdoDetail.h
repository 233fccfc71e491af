#pragma once

#include "forms/RecordCommands.h"
#include "security/Rights.h"

#include <QList>
#include <QPair>
#include <QWidget>

class DDSetModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StdFormRights;
class TDDSet;
class TFSDM;

// The detail page "TSD" of the older list window: the detail rows of the master's current row
// in the grid `DBD`, with their own buttons, a count, a search box and, over BORC/ALACAK
// columns, the balance `DBakiye`.
//
// The window sets the source (table, link "DETAILFIELD=MASTERFIELD", columns, order) and the
// read-only flag, enables the buttons with its rights, and acts on the page's signals: going
// back to the list, a picked row and the output commands.
class TStdAdoDetail : public QWidget
{
    Q_OBJECT
public:
    TStdAdoDetail(TFSDM &sdm, TDDSet &master, QWidget *parent = nullptr);

    // --- source of the rows
    QString Table;
    QString Link; // "DETAILFIELD=MASTERFIELD"
    QList<QPair<QString, QString>> Columns;
    QString Order;
    bool ReadOnly = false; // "Detay Listeden Bilgi Girilemesin"

    // --- components (names are the contract)
    TDDSet *TDBD = nullptr;
    DDSetModel *dsDBD = nullptr;
    QTableView *DBD = nullptr;
    QPushButton *DBtnKapat = nullptr, *DBtnEkle = nullptr, *DBtnYenile = nullptr;
    QPushButton *DBtnSil = nullptr, *DBtnSec = nullptr, *DBtnCogalt = nullptr;
    QPushButton *DBtnYazdir = nullptr, *DBtnExcel = nullptr, *DBtnReload = nullptr;
    QLabel *DLCount = nullptr, *DBakiye = nullptr;
    QLineEdit *DEAra = nullptr;

    // The rows of the master's current row, reopened (the last one current).
    void reload();
    // The record commands of the page's buttons.
    void newRow();
    void editRow();
    void deleteRow();
    void copyRow();
    void selectRow();
    // "&Kapat": the row being edited is posted, the rows closed, then closeRequested.
    void closePage();
    // Posts the row being edited (linked to the master); false with the message on failure.
    bool post();
    // Moves to the first row whose first listed column starts with the text.
    bool search(const QString &text);

    // Enables the buttons by the window's rights (the gate stays the window's); `output`: list
    // output is installed.
    void applyRights(const StdFormRights &gate, const Rights::FormRights &rights, bool output);

    // Shows only the listed columns of a grid (every one when the list is empty).
    static void showListed(QTableView *view, DDSetModel *model,
                           const QList<QPair<QString, QString>> &columns);

signals:
    void closeRequested();
    void picked(const QVariant &value);
    // "" for the print preview, "xls" for the spreadsheet.
    void outputRequested(const QString &fileType);

private:
    void refreshInfo();
    bool may(bool granted) const;

    TFSDM &m_sdm;
    TDDSet &m_master;
    RecordCommands m_commands;
    const StdFormRights *m_gate = nullptr;
    Rights::FormRights m_rights;
};
