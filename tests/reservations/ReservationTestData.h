/*
 * Helpers that insert fixed test rows into the reservation schema: services, staff, places,
 * members, currency rates and agenda reservations. Each helper runs one INSERT through the
 * fixture's connection, and the values are formatted with SqlDialect so that the same statement
 * works on either engine. addReservation returns the id of the new row, and openAjanda then
 * reopens a TDDSet on AJANDA for that id or for none. Rows that refer to one another must be added
 * in order, so a service, staff member or place comes before any agenda row that uses its id.
 */
#pragma once

#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"

#include <QDateTime>

// Rows the reservation tests book on: resources, members, rates and reservations.
namespace ReservationTestData {

// .arg(id) fills %1, the three-string arg fills %2 to %4, and minutes fills %5. An empty currency
// is written as SQL NULL rather than as a quoted empty string. The row is active, with MALIYET 0,
// PRIMORAN 10 and PRIMMIKTAR 0.
inline void addService(TestFixture &fx, int id, const QString &name, double price = 0, const QString &currency = {},
                       int minutes = 0)
{
    fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI,FIYAT,DOVIZ,SURE,AKTIF,MALIYET,PRIMORAN,PRIMMIKTAR) "
                           "VALUES (%1,%2,%3,%4,%5,1,0,10,0)")
                .arg(id)
                .arg(SqlDialect::quote(name), SqlDialect::numberLiteral(price),
                     currency.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(currency))
                .arg(minutes));
}

inline void addStaff(TestFixture &fx, int id, const QString &name)
{
    fx.exec(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI,AKTIF) VALUES (%1,%2,1)")
                .arg(id)
                .arg(SqlDialect::quote(name)));
}

inline void addPlace(TestFixture &fx, int id, const QString &name)
{
    fx.exec(QStringLiteral("INSERT INTO KRMEKAN (MEKANID,MEKANADI,AKTIF) VALUES (%1,%2,1)").arg(id).arg(SqlDialect::quote(name)));
}

// Every member gets the same TEL and NOTLAR. The card number is 1000 plus the id, written as text,
// so id 9 gets KARTNO '1009'.
inline void addMember(TestFixture &fx, int id, const QString &first, const QString &last, double discount = 0)
{
    fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,TEL,NOTLAR,INDORAN,KARTNO) VALUES (%1,%2,%3,'0212 555',"
                           "'Sırt ağrısı',%4,%5)")
                .arg(id)
                .arg(SqlDialect::quote(first), SqlDialect::quote(last), SqlDialect::numberLiteral(discount),
                     SqlDialect::quote(QString::number(1000 + id))));
}

// The one rate is written into all four KUR columns. The date literal comes from the dialect of
// the fixture's own connection.
inline void addRate(TestFixture &fx, const QString &code, const QDate &day, double rate)
{
    fx.exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1,KUR2,KUR3,KUR4) VALUES (%1,%2,%3,%3,%3,%3)")
                .arg(fx.db().dialect().dateLiteral(day), SqlDialect::quote(code), SqlDialect::numberLiteral(rate)));
}

// A reservation written directly; returns its id.
inline qint64 addReservation(TestFixture &fx, const QDateTime &start, const QDateTime &finish, int staff, int place = 0,
                             int durum = 0)
{
    const SqlDialect &d = fx.db().dialect();
    // Only TYPE 0, the times, GOREVLIID, MEKANID and DURUM are set. FOLYOCOUNTER starts at 0, the
    // value the agenda tests use for a row that is not posted.
    fx.exec(QStringLiteral("INSERT INTO AJANDA (TYPE,START,FINISH,GOREVLIID,MEKANID,DURUM,FOLYOCOUNTER) "
                           "VALUES (0,%1,%2,%3,%4,%5,0)")
                .arg(d.dateTimeLiteral(start), d.dateTimeLiteral(finish))
                .arg(staff)
                .arg(place)
                .arg(durum));
    // The id is read back as the largest ID in AJANDA, so the new row is expected to carry the
    // highest id.
    return fx.scalar(QStringLiteral("SELECT MAX(ID) FROM AJANDA")).toLongLong();
}

// The reservation table as a data set holding no rows (or the one row with that id).
inline void openAjanda(TDDSet &ds, TestFixture &fx, qint64 id = 0)
{
    // Closing first lets the same data set be reopened with a different filter.
    if (ds.isActive())
        ds.close();
    ds.setConnection(&fx.db());
    ds.eTableName = QStringLiteral("AJANDA");
    ds.eFilter = QStringLiteral("ID=") + QString::number(id);
    ds.open();
}

} // namespace ReservationTestData
