#pragma once

#include "forms/ui/TFStdDev.h"

class QLabel;
class QWidget;
class TFSDM;

// The settings editors edit CONFIG in the list as a grid does: a double click, Enter or
// typing opens the cell, and a finished cell is written at once. A new row (F2) gets this
// program's name and is written only once it has a section and a key; a new row left untouched
// is dropped. Closing with edits that cannot be written asks first ("Hayır" is the default).
class TSettingsGrid : public TFStdDev
{
    Q_OBJECT
public:
    explicit TSettingsGrid(TFSDM &sdm, QWidget *parent = nullptr);

    // "&Ekle " (F2): a new row with its section cell open; an untouched new row is reused.
    void newRow();
    // Commits the cell being edited, if any.
    void commitOpenEditor();

protected:
    void formShow() override;
    void afterOpen(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    void beforePost(TDDSet &ds) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void applyGridEditing();
    bool isUntouchedNewRow() const;
    void dropUntouchedNewRow();
    void saveFinishedRow();
    void editCell(const QString &field);
};

// The settings table CONFIG of this program: every setting, its section and value. Closing the
// window clears the settings cache, so that an edited value is read fresh.
class TFConfig : public TSettingsGrid
{
    Q_OBJECT
public:
    explicit TFConfig(TFSDM &sdm, QWidget *parent = nullptr);

    // The database name of the list's connection.
    QLabel *LDatabase;

protected:
    void formShow() override;
};

// The settings of one section (reservation and agenda settings), ordered by program, section
// and key; only this program's rows are listed.
class TFKonfig : public TSettingsGrid
{
    Q_OBJECT
public:
    explicit TFKonfig(TFSDM &sdm, QWidget *parent = nullptr);

protected:
    void formShow() override;
};

// The settings commands. Each asks for the system password first and does nothing without it;
// the editor opens modally and the settings cache is cleared when it returns.
namespace SettingsEditors {

// The filters of the commands (values quoted as literals).
QString workingParametersFilter(const QString &program);
QString terminalParametersFilter(const QString &program, const QString &computer);
QString formParametersFilter(const QString &program, const QString &formCaption);
QString sectionFilter(const QString &program, const QString &section);

// Results as FormOpener::open; FormOpener::NotShown when the password was not given.
// "Çalışma Parametreleri"
int openWorkingParameters(TFSDM &sdm);
// "Terminal Paremetreleri": the sections of this computer.
int openTerminalParameters(TFSDM &sdm);
// "Form Çalışma Parametreleri" of a standard list form with that caption.
int openFormParameters(TFSDM &sdm, const QString &formCaption);
// Reservation and agenda settings: one section (e.g. "Rezervasyon").
int openSection(TFSDM &sdm, const QString &section);

} // namespace SettingsEditors
