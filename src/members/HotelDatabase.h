#pragma once

#include <QDate>
#include <QString>

class TMorvaniDB;

// The hotel front-office tables the spa reads and writes (guests and their cards, stays, rooms,
// departments, the hotel's program date and folio lines). The hotel system itself lies outside
// this program; `create` builds a stand-in with exactly these tables on either engine, for tests
// and for a demo hotel.
namespace HotelDatabase {

// Creates the tables and the guest view when missing.
void create(TMorvaniDB &db);

struct Guest {
    qint64 kno = 0;   // reservation (stay) number
    QString room;     // RES.ODANO
    QString card;     // REZKISI.MKARTNO
    QString name, surname;
    QDate checkIn, checkOut;
    QString state = QStringLiteral("I"); // "I" = in house
};
// Adds the guest (and the stay when its number is new); returns the guest id MID.
qint64 addGuest(TMorvaniDB &db, const Guest &guest);

} // namespace HotelDatabase
