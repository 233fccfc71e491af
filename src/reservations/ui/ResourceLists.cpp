/*
 * Helpers that declare fields, look-ups and grid columns on a standard list's data set (tDBG) and
 * through its addLookupField and addColumn, so each resource list reads as a short run of
 * declarations. Call columns after all fields, because it walks the fields declared at that
 * moment.
 */
#include "reservations/ui/ResourceLists.h"

#include "core/DDSet.h"
#include "forms/ui/TFStdDev.h"

namespace ResourceLists {

void field(TFStdDev &w, const QString &name, FieldKind kind, int size, const QString &label)
{
    w.tDBG->addField(name, kind, size);
    // An empty label leaves the field's own display label untouched.
    if (!label.isEmpty())
        w.tDBG->setDisplayLabel(name, label);
}

void timeField(TFStdDev &w, const QString &name, const QString &label)
{
    field(w, name, FieldKind::Time, 0, label);
    w.tDBG->setDisplayFormat(name, QStringLiteral("HH:mm")); // only the time of day counts
}

void dateField(TFStdDev &w, const QString &name, const QString &label)
{
    field(w, name, FieldKind::Date, 0, label);
    w.tDBG->setDisplayFormat(name, QStringLiteral("dd/MM/yyyy"));
}

void restDayLookup(TFStdDev &w, const QString &label)
{
    // Matches the list's TGUNU against GUNID on KRGUN and shows GUN, at width 10.
    w.addLookupField(QStringLiteral("LTGUNU"), {QStringLiteral("TGUNU"), QStringLiteral("KRGUN"),
                                                QStringLiteral("GUNID"), QStringLiteral("GUN")},
                     10);
    w.tDBG->setDisplayLabel(QStringLiteral("LTGUNU"), label);
}

void siteLookup(TFStdDev &w, const QString &label, int size)
{
    w.addLookupField(QStringLiteral("LGMEKAN"), {QStringLiteral("GMEKANID"), QStringLiteral("KRGMEKAN"),
                                                 QStringLiteral("GMEKANID"), QStringLiteral("GMEKAN")},
                     size);
    w.tDBG->setDisplayLabel(QStringLiteral("LGMEKAN"), label);
}

void columns(TFStdDev &w, const QStringList &shown, const QStringList &timeFields)
{
    // Shown names are added first, in the given order. Matching against timeFields is case
    // sensitive.
    for (const QString &name : shown)
        w.addColumn(name).timeOfDay = timeFields.contains(name);
    for (int i = 0; i < w.tDBG->fieldCount(); ++i) {
        const QString name = w.tDBG->field(i)->fieldName;
        // Any declared field not among the shown names, compared ignoring case, still gets a
        // column after the shown ones, and the false argument keeps it hidden.
        if (!shown.contains(name, Qt::CaseInsensitive))
            w.addColumn(name, {}, 0, false);
    }
}

} // namespace ResourceLists
