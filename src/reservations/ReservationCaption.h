#pragma once

#include <QString>

// The agenda text of a reservation, built on save from the parts the "Rezervasyon" settings
// switch on: guest name, note, service, place and staff, in this order, joined by " / "
// (empty parts left out), cut to the column's 250 characters.
namespace ReservationCaption {

constexpr int MaxLength = 250;

struct Parts {
    QString guest;   // ADSOYAD
    QString note;    // MESSAGE
    QString service; // the service's name
    QString place;   // the place's name
    QString staff;   // the staff member's name
};
struct Switches {
    bool guest = true;   // "AdiSoyadi Goster"
    bool note = true;    // "Mesajı Goster"
    bool service = true; // "Hizmeti Goster"
    bool place = true;   // "Yeri Goster"
    bool staff = true;   // "Gorevliyi Goster"
};

QString build(const Parts &parts, const Switches &switches);

} // namespace ReservationCaption
