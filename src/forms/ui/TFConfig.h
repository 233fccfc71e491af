#pragma once

#include "forms/ui/TFStdDev.h"

class QLabel;
class QWidget;
class TFSDM;

// The settings table CONFIG of this program: every setting, its section and value. Closing the
// window clears the settings cache, so that an edited value is read fresh.
class TFConfig : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFConfig(QWidget *parent = nullptr);

    // The database name of the list's connection.
    QLabel *LDatabase;

protected:
    void formShow() override;
    void afterOpen(TDDSet &ds) override;
};

// The settings of one section (reservation and agenda settings), ordered by program, section
// and key; only this program's rows are listed.
class TFKonfig : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFKonfig(QWidget *parent = nullptr);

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
