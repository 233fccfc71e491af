/*
 * Joins the switched-on, non-empty parts in a fixed order. The 250-character cut applies to the
 * joined text, so the last parts are the ones shortened or dropped.
 */
#include "reservations/ReservationCaption.h"

#include <QStringList>

namespace ReservationCaption {

QString build(const Parts &parts, const Switches &switches)
{
    QStringList shown;
    const auto add = [&shown](bool on, const QString &part) {
        if (on && !part.isEmpty())
            shown << part;
    };
    add(switches.guest, parts.guest);
    add(switches.note, parts.note);
    add(switches.service, parts.service);
    add(switches.place, parts.place);
    add(switches.staff, parts.staff);
    return shown.join(QStringLiteral(" / ")).left(MaxLength);
}

} // namespace ReservationCaption
