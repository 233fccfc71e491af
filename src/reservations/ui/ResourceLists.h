#pragma once

#include "core/FieldKind.h"

#include <QString>
#include <QStringList>

class TFStdDev;

// What the resource definition lists share: their fields declared with labels, and the
// look-ups of the day of rest (KRGUN) and of the site (KRGMEKAN).
namespace ResourceLists {

// A data field of the list with its label ("" keeps the name).
void field(TFStdDev &w, const QString &name, FieldKind kind, int size = 0, const QString &label = {});
// A time-of-day field: shown and filtered as "HH:MM".
void timeField(TFStdDev &w, const QString &name, const QString &label);
// A day field shown "dd/MM/yyyy".
void dateField(TFStdDev &w, const QString &name, const QString &label);
// The look-up "LTGUNU" of TGUNU on KRGUN (GUN), labelled as given.
void restDayLookup(TFStdDev &w, const QString &label);
// The look-up "LGMEKAN" of GMEKANID on KRGMEKAN (GMEKAN), labelled as given.
void siteLookup(TFStdDev &w, const QString &label, int size = 50);
// The grid columns in order: the names listed are shown (time fields as "HH:MM"), every other
// field of the list stays hidden.
void columns(TFStdDev &w, const QStringList &shown, const QStringList &timeFields = {});

} // namespace ResourceLists
