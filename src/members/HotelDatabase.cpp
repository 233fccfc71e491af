#include "HotelDatabase.h"

#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SchemaService.h"
#include "core/SqlDialect.h"

#include <QFile>

namespace HotelDatabase {

void create(TMorvaniDB &db)
{
    QFile script(QStringLiteral(":/db/hotel.sql"));
    if (!script.open(QIODevice::ReadOnly))
        throw EException(QStringLiteral("Otel tablo betiği okunamadı"));
    const QString text = QString::fromUtf8(script.readAll());
    const SqlDialect &d = db.dialect();
    // Lines that begin with "--" after leading blanks are dropped; a comment after code on the
    // same line stays.
    for (const QString &batch : SchemaService::splitBatches(text)) {
        QString meaningful;
        for (const QString &line : batch.split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QLatin1String("--")))
                meaningful += line + QLatin1Char('\n');
        }
        // A batch that held only comments or blanks is skipped instead of being sent as an empty
        // statement.
        if (!meaningful.trimmed().isEmpty())
            db.execOrThrow(d.applyTokens(meaningful));
    }
    const QVariant view = db.scalar(d.viewExistsSql(QStringLiteral("VWFO_REZKISI")));
    // ROW_NUMBER gives each stay's guests 1, 2, ... in MID order, e.g. MIDs 20 and 21 of stay 7
    // become KISI 1 and 2.
    if (!view.isValid() || view.isNull()) {
        // the guests of the stays, numbered within their stay
        db.execOrThrow(QStringLiteral(
            "CREATE VIEW VWFO_REZKISI AS SELECT R.KNO, S.ODANO, "
            "ROW_NUMBER() OVER (PARTITION BY R.KNO ORDER BY R.MID) AS KISI, R.AD, R.SOYAD, R.CITARIHI, "
            "R.COUTTARIHI, '' AS GRUP, '' AS VNO, S.DURUM FROM REZKISI R JOIN RES S ON S.KNO=R.KNO"));
    }
    // Clears the connection's cached catalogue so that the new tables and the view are seen.
    db.invalidateCatalog();
}

qint64 addGuest(TMorvaniDB &db, const Guest &guest)
{
    const SqlDialect &d = db.dialect();
    const QVariant stay = db.scalar(QStringLiteral("SELECT KNO FROM RES WHERE KNO=") + QString::number(guest.kno));
    // An existing stay keeps its room and state; the guest's room and state are used only for a
    // new stay.
    if (!stay.isValid() || stay.isNull()) {
        db.execOrThrow(QStringLiteral("INSERT INTO RES (KNO,ODANO,DURUM) VALUES (") + QString::number(guest.kno)
                       + QLatin1Char(',') + SqlDialect::quote(guest.room) + QLatin1Char(',')
                       + SqlDialect::quote(guest.state) + QLatin1Char(')'));
    }
    // RETURNING MID hands back the generated id from the insert itself.
    return db.scalar(QStringLiteral("INSERT INTO REZKISI (KNO,MKARTNO,AD,SOYAD,CITARIHI,COUTTARIHI) VALUES (")
                     + QString::number(guest.kno) + QLatin1Char(',') + SqlDialect::quote(guest.card) + QLatin1Char(',')
                     + SqlDialect::quote(guest.name) + QLatin1Char(',') + SqlDialect::quote(guest.surname)
                     + QLatin1Char(',') + d.dateLiteral(guest.checkIn) + QLatin1Char(',')
                     + d.dateLiteral(guest.checkOut) + QStringLiteral(") RETURNING MID"))
        .toLongLong();
}

} // namespace HotelDatabase
