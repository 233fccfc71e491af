#pragma once

#include "forms/ui/TFormML.h"
#include "output/PrinterList.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// The printer chooser of character printouts: the workstation's printers (the default one
// preselected) and the entry that prints into a file.
class TFDosCikti : public TFormML
{
    Q_OBJECT
public:
    explicit TFDosCikti(QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *CBPrinter;
    QPushButton *BtnYazdir;
    QPushButton *BtnVazgec;

    void setPrinters(const PrinterList &printers);
    QString chosenPrinter() const;

    // The printer for a printout: with a name given, the exact entry or else the last one
    // containing the name, without showing the window; otherwise (or when none matches) the
    // window. nullopt on cancel.
    static std::optional<QString> choose(QWidget *parent, const QString &printerName);
    // The caller's name rule on a list: the exact entry, else the last containing the name.
    static std::optional<QString> match(const QStringList &names, const QString &printerName);

    // Where the printers come from (the print system unless filled).
    static std::function<PrinterList()> &printerSource();
    // Runs the shown window instead of exec() when filled (tests answer it).
    static std::function<int(TFDosCikti &)> &runner();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
