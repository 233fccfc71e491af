#pragma once

#include <QString>
#include <QStringList>

// The printers of the workstation as the print system (CUPS) lists them, with the one to
// preselect: the default printer when it is in the list, else the first; none when the list is
// empty. A print system that cannot be reached gives an empty list.
struct PrinterList {
    QStringList names;
    QString selected;

    // From the print system named by the environment (CUPS_SERVER, else the local one).
    static PrinterList fromSystem();
    // The list rules on names as the system gives them: "Rendering Subsystem" is dropped.
    static PrinterList from(const QStringList &names, const QString &defaultName);
};
