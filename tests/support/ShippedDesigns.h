#pragma once

#include <QString>
#include <QVector>

class TFSDM;

// The designs the program ships, what their callers put into each data slot and, for the tests
// and the pictures, a statement per slot over the demo club that gives the columns the caller
// passes (the member, day and staff member are picked from the club's own rows).
namespace ShippedDesigns {

struct Slot
{
    QString name; // "frDB" … "frDB6"
    QString contents; // what the caller passes there
    QString sql; // the same columns over the demo club
};

struct Design
{
    QString file;
    QString caller;
    QVector<Slot> dataSlots;
    // The pages show the text of this field of the slot's first row.
    QString knownSlot;
    QString knownField;
    // The pages show the sum of this field over the slot's rows ("%2.2n").
    QString sumSlot;
    QString sumField;
    // The layout conversion's template: it is run by converting this shipped text report.
    QString convertsReport;
};

// Every shipped design with its slots over the demo club of `sdm`.
QVector<Design> all(TFSDM &sdm);

} // namespace ShippedDesigns
