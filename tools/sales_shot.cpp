// The transaction entry and the bulk transaction list, for the documentation
// (docs/transaction-entry.png, docs/bulk-transactions.png).
#include "ShotSave.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "sales/ui/TFISLEMGIR.h"
#include "sales/ui/TFTIslem.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>

namespace {

// A transaction type with a price: added when missing, priced when it has none.
void priceType(TMorvaniDB &db, const QString &name, const QString &kind, double price)
{
    // The same WHERE clause on ISLEMADI is shared by the lookup and the update, so both act on the
    // type with this exact name.
    const QString where = QStringLiteral(" WHERE ISLEMADI=") + SqlDialect::quote(name);
    const QVariant id = db.scalar(QStringLiteral("SELECT ID FROM ISLEMTIP") + where);
    // A missing row (an invalid variant) or a NULL ID counts as a missing type, which is inserted
    // with its kind and price even when the price is 0. An existing type is only updated when the
    // price is nonzero, and `FIYAT IS NULL` keeps any price it already has. For example, an
    // existing MASAJ with no price becomes 450, while one priced at 300 stays at 300.
    if (!id.isValid() || id.isNull())
        db.execOrThrow(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES (%1,%2,%3)")
                           .arg(SqlDialect::quote(name), SqlDialect::quote(kind), SqlDialect::numberLiteral(price)));
    else if (price != 0)
        db.execOrThrow(QStringLiteral("UPDATE ISLEMTIP SET FIYAT=") + SqlDialect::numberLiteral(price) + where
                       + QStringLiteral(" AND FIYAT IS NULL"));
}

// Shoots the window, hides it and returns whether the shot succeeded.
bool save(QWidget &window, const QString &path)
{
    const bool ok = saveShot(window, path);
    window.hide();
    return ok;
}

} // namespace

// Writes transaction-entry.png and bulk-transactions.png into `docsDir`. Adds its own rows
// (members 951 and 952 with cards "90510001" and "90510002", their account rows, and the
// transaction types it shows when they are missing) to the database of `sdm`.
bool shootSales(const QString &docsDir, TFSDM &sdm)
{
    TMorvaniDB &db = sdm.DB;
    const SqlDialect &d = db.dialect();
    const QDate today = sdm.context().today();
    // MASAJ and SAUNA get prices. FITNESS, NAKIT and KK are only added when missing, because a
    // zero price never updates an existing row.
    priceType(db, QStringLiteral("MASAJ"), QStringLiteral("GELIR"), 450);
    priceType(db, QStringLiteral("SAUNA"), QStringLiteral("GELIR"), 120);
    priceType(db, QStringLiteral("FITNESS"), QStringLiteral("GELIR"), 0);
    priceType(db, QStringLiteral("NAKIT"), QStringLiteral("TAHSILAT"), 0);
    priceType(db, QStringLiteral("KK"), QStringLiteral("TAHSILAT"), 0);
    db.execOrThrow(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,AKTIF) VALUES "
                                  "(951,'Deniz','Aksoy','90510001','A')"));
    db.execOrThrow(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,AKTIF) VALUES "
                                  "(952,'Selin','Öztürk','90510002','A')"));
    // `sale` goes to GELIR, `payment` to TAHSILAT and `type` to ISLEMTIPI. The two rows with
    // document 9504 pair the sauna sale with its 120 card payment.
    const struct
    {
        int member;
        int daysAgo;
        const char *document;
        const char *kind;
        const char *text;
        double sale;
        double payment;
        int type;
    } rows[] = {
        {951, 12, "9501", "UYELIK", "Aylık üyelik", 1500, 0, 1},
        {951, 12, "9502", "NAKIT", "9502 NOLU  OTOMATIK ODEMESİ", 0, 1000, 1},
        {951, 5, "9503", "MASAJ", "Klasik masaj 50 dk", 450, 0, 0},
        {952, 3, "9504", "SAUNA", "", 120, 0, 0},
        {952, 3, "9504", "KK", "9504 NOLU SAUNA OTOMATIK ODEMESİ", 0, 120, 0},
        {952, 1, "9505", "FITNESS", "Kişisel antrenör", 600, 0, 0},
    };
    // One arg call fills all nine markers. The member id and the type pass through
    // QString::number, and BONUS is sale / 100, so 1500 gives 15 while a payment row gives 0.
    for (const auto &r : rows)
        db.execOrThrow(QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,EVRAKNO,ACIKLAMA,ISLEM,GELIR,TAHSILAT,YETKILI,"
                                      "GERCEK,ISLEMTIPI,BONUS) VALUES (%1,%2,%3,%4,%5,%6,%7,'ADMIN',1,%8,%9)")
                           .arg(QString::number(r.member), d.dateLiteral(today.addDays(-r.daysAgo)),
                                SqlDialect::quote(QString::fromUtf8(r.document)),
                                SqlDialect::quote(QString::fromUtf8(r.text)),
                                SqlDialect::quote(QString::fromUtf8(r.kind)), SqlDialect::numberLiteral(r.sale),
                                SqlDialect::numberLiteral(r.payment), QString::number(r.type),
                                SqlDialect::numberLiteral(r.sale / 100)));

    bool ok = true;
    {
        TFISLEMGIR window(sdm);
        window.resize(620, 560);
        // The form is prepared for member 951 before it is shown, and its choices are then picked
        // by their displayed text. findText returns -1 for a text that is not in the combo, and
        // setCurrentIndex(-1) then leaves the combo with no selection.
        window.prepare(QStringLiteral("951"));
        window.show();
        window.DBLIslem->setCurrentIndex(window.DBLIslem->findText(QStringLiteral("MASAJ")));
        window.CBOdeme->setCurrentIndex(window.CBOdeme->findText(QStringLiteral("NAKIT")));
        window.DBAciklama->setText(QStringLiteral("Aromaterapi masajı"));
        ok = save(window, docsDir + QStringLiteral("/transaction-entry.png")) && ok;
    }
    {
        TFTIslem window(sdm);
        window.resize(1100, 560);
        // The bulk list gets no input of its own: it is created, shown and shot on the rows
        // inserted above.
        window.create();
        window.show();
        ok = save(window, docsDir + QStringLiteral("/bulk-transactions.png")) && ok;
    }
    return ok;
}
