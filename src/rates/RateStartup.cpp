/*
 * Prepares the rates after the company database opens. ensureUniqueDayIndex looks for repeated
 * (day, code) rows in DOVIZISL; if there are none, it creates the unique index and writes a marker
 * into the "Guncelleme" settings. installCurrencySeed chains a handler onto tDoviz's AfterOpen,
 * and holdMainCurrencyRate stores today's main-currency rate. The index step reports its failures
 * instead of throwing, so start-up continues past it.
 */
#include "rates/RateStartup.h"

#include "rates/ExchangeRates.h"
#include "session/TFSDM.h"

#include <QSqlQuery>

namespace RateStartup {

namespace {

const QString kSection = QStringLiteral("Guncelleme");
const QString kMarker = QStringLiteral("DOVIZISLTEKIL 1.Kez Yapildi");

} // namespace

QVector<Duplicate> duplicates(TFSDM &sdm)
{
    QVector<Duplicate> found;
    QSqlQuery q = sdm.DB.query();
    // A false from exec is turned into EDatabaseError so that ensureUniqueDayIndex's catch reports
    // it.
    if (!sdm.DB.exec(q, QStringLiteral("SELECT TARIH,KODU,COUNT(*) FROM DOVIZISL WHERE TARIH IS NOT NULL "
                                       "AND KODU IS NOT NULL GROUP BY TARIH,KODU HAVING COUNT(*)>1 "
                                       "ORDER BY TARIH,KODU")))
        throw EDatabaseError(sdm.DB.lastError().text(), sdm.DB.lastErrorClass());
    while (q.next())
        found.append({SqlDialect::parseDateTime(q.value(0)).date(), q.value(1).toString(), q.value(2).toInt()});
    return found;
}

QString duplicatesMessage(const QVector<Duplicate> &found)
{
    QString text = QStringLiteral("Günlük kur tablosunda (DOVIZISL) aynı gün ve döviz kodu için birden fazla "
                                  "kur kaydı var; bir güne bir kur kuralı bu kayıtlar düzeltilene kadar "
                                  "uygulanamıyor. Fazla kayıtları silip programı yeniden başlatınız:");
    for (const Duplicate &d : found) {
        text += QStringLiteral("\n") + d.day.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + d.code
                + QStringLiteral(" (") + QString::number(d.rows) + QStringLiteral(" kayıt)");
    }
    return text;
}

bool ensureUniqueDayIndex(TFSDM &sdm)
{
    // Any stored value other than "0" counts as done, so the duplicate scan runs only until the
    // marker is written.
    if (sdm.ConfigRead(kSection, kMarker, QStringLiteral("0")) != QLatin1String("0"))
        return true;
    try {
        const QVector<Duplicate> found = duplicates(sdm);
        if (!found.isEmpty()) {
            sdm.ErrorReport(duplicatesMessage(found));
            return false; // tried again at the next start
        }
        // The unique index is made before the old plain one is dropped. The marker is written only
        // after both succeed, so any failure repeats the whole step at the next start.
        sdm.DB.execOrThrow(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_DOVIZISL_TARIH_KODU ON DOVIZISL (TARIH, KODU)"));
        // the plain index of older databases serves no read the unique one does not
        sdm.DB.execOrThrow(QStringLiteral("DROP INDEX IF EXISTS IX_DOVIZISL_TARIH"));
    } catch (const EException &e) {
        sdm.ErrorReport(e.message());
        return false;
    }
    sdm.ConfigWrite(kSection, kMarker, QStringLiteral("1"));
    return true;
}

void installCurrencySeed(TFSDM &sdm)
{
    TDDSet &list = sdm.tDoviz;
    auto previous = list.AfterOpen;
    // previous is captured by value so that an earlier AfterOpen handler still runs first; sdm is
    // captured by reference, and the handler lives in sdm's own data set.
    list.AfterOpen = [&sdm, previous](TDDSet &ds) {
        if (previous)
            previous(ds);
        // A filtered open or a list that has rows is left alone; after seeding, CloseOpen reopens
        // the data set so the new rows show.
        if (!ds.eFilter.trimmed().isEmpty() || !ds.eFilterUser.trimmed().isEmpty() || !ds.isEmpty())
            return;
        try {
            if (ExchangeRates(sdm).seedCurrencies())
                ds.CloseOpen();
        } catch (const EException &e) {
            sdm.StatusMessage(e.message(), 0); // the list stays empty; the next opening tries again
        }
    };
}

void run(TFSDM &sdm)
{
    // The result is ignored: the rate is held even when the index could not be made.
    ensureUniqueDayIndex(sdm);
    installCurrencySeed(sdm);
    ExchangeRates(sdm).holdMainCurrencyRate();
}

} // namespace RateStartup
