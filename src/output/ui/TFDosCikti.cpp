/*
 * Builds the printer chooser and decides, in choose, whether it needs to be shown at all. choose
 * gets the printer list from printerSource or the print system, adds the print-to-file entry, and
 * first tries match against the requested name. Only when that fails is the window filled by
 * setPrinters and run, through runner when one is set. The two hooks are function-local statics,
 * so every caller shares one source and one runner for the whole run.
 */
#include "output/ui/TFDosCikti.h"

#include "output/OutputSinks.h"
#include "output/ui/PrintingWindows.h"
#include "core/CoreServices.h"
#include "core/ProgramContext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFDosCikti::TFDosCikti(QWidget *parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FDosCikti"));
    setWindowTitle(QStringLiteral("Yazici Seçimi"));
    Label1 = new QLabel(QStringLiteral("Lütfen &Yaziciyi Seçiniz :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CBPrinter = new QComboBox(this);
    CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
    CBPrinter->setEditable(false);
    CBPrinter->setMinimumWidth(320);
    Label1->setBuddy(CBPrinter);
    BtnYazdir = new QPushButton(QStringLiteral("Ya&zdir"), this);
    BtnYazdir->setObjectName(QStringLiteral("BtnYazdir"));
    BtnYazdir->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    // Yazdir accepts and Vazgeç rejects; choose reads the combo only after an accepted result.
    connect(BtnYazdir, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnYazdir);
    buttons->addWidget(BtnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CBPrinter);
    layout->addLayout(buttons);
}

void TFDosCikti::setPrinters(const PrinterList &printers)
{
    CBPrinter->clear();
    CBPrinter->addItems(printers.names);
    // When selected is not among the names, indexOf gives -1 and the combo opens with nothing
    // chosen.
    CBPrinter->setCurrentIndex(printers.names.indexOf(printers.selected));
}

QString TFDosCikti::chosenPrinter() const
{
    return CBPrinter->currentText();
}

std::function<PrinterList()> &TFDosCikti::printerSource()
{
    static std::function<PrinterList()> source;
    return source;
}

std::function<int(TFDosCikti &)> &TFDosCikti::runner()
{
    static std::function<int(TFDosCikti &)> run;
    return run;
}

std::optional<QString> TFDosCikti::match(const QStringList &names, const QString &printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    if (names.contains(printerName))
        return printerName;
    // Walks from the end so the last entry containing the name wins: with "HP A" and "HP B", a
    // request for "HP" returns "HP B".
    for (int i = names.size() - 1; i >= 0; --i) {
        if (names.at(i).contains(printerName))
            return names.at(i);
    }
    return std::nullopt;
}

std::optional<QString> TFDosCikti::choose(QWidget *parent, const QString &printerName)
{
    PrinterList printers = printerSource() ? printerSource()() : PrinterList::fromSystem();
    // a desk without a printer can still print into a file
    printers.names << PrintingWindows::fileTarget();
    // The file entry appended just above keeps names non-empty, so constFirst always has an entry
    // here.
    if (printers.selected.isEmpty())
        printers.selected = printers.names.constFirst();
    // A matching name returns at once without any window, and the match can also hit the file
    // entry.
    if (const auto found = match(printers.names, printerName))
        return found;
    TFDosCikti window(parent);
    window.setPrinters(printers);
    const int result = runner() ? runner()(window) : window.exec();
    // An accepted window with an empty combo text still counts as no choice.
    if (result != QDialog::Accepted || window.chosenPrinter().isEmpty())
        return std::nullopt;
    return window.chosenPrinter();
}

void TFDosCikti::mouseDoubleClickEvent(QMouseEvent *event)
{
    // the translation file of the window, opened in the text editor
    CoreServices *cs = CoreServices::current();
    const OutputSinks &sinks = OutputSinks::installed();
    // objectName().left(8) turns "FDosCikti" into "FDosCikt", so the path asked for is
    // "Lng/FDosCikt.Lng"; nothing opens unless a service, its context and a text editor sink are
    // all present.
    if (cs && cs->context && sinks.textEditor)
        sinks.textEditor(cs->context->resolvePath(QStringLiteral("Lng/") + objectName().left(8) + QStringLiteral(".Lng")));
    TFormML::mouseDoubleClickEvent(event);
}
