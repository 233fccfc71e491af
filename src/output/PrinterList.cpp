/*
 * Builds the printer list from the CUPS destinations and applies the selection rule: the default
 * printer if it survives the filtering, otherwise the first remaining name.
 */
#include "output/PrinterList.h"

#include "output/CupsConnection.h"

#include <cups/cups.h>

PrinterList PrinterList::from(const QStringList &names, const QString &defaultName)
{
    PrinterList list;
    for (const QString &name : names) {
        // The name is compared exactly; if the dropped entry was the default, the first remaining
        // printer is selected instead.
        if (name != QLatin1String("Rendering Subsystem"))
            list.names << name;
    }
    if (!defaultName.isEmpty() && list.names.contains(defaultName))
        list.selected = defaultName;
    else if (!list.names.isEmpty())
        list.selected = list.names.first();
    return list;
}

PrinterList PrinterList::fromSystem()
{
    CupsConnection connection;
    // No connection yields an empty list with no selection.
    if (!connection.http())
        return {};
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(connection.http(), &dests);
    QStringList names;
    QString defaultName;
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance)
            continue; // instances are option sets of a queue, not printers of their own
        const QString name = QString::fromUtf8(dests[i].name);
        names << name;
        if (dests[i].is_default)
            defaultName = name;
    }
    // The destination array is freed only after every name has been copied into a QString.
    cupsFreeDests(count, dests);
    return from(names, defaultName);
}
