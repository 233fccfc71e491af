/*
 * Builds the read-only member picker over UYEKART, newest UYEID first, and offers it in three
 * ways. openPicker runs FormOpener::pick and turns the picked value into a registry result. pick
 * reduces that result to an optional UYEID. install registers a handler under "UyeSec" that
 * forwards a request's filter to openPicker. A result carries a value only when the code is Picked
 * and the picked value converts to a number above zero.
 */
#include "members/ui/TFUyeSec.h"

#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"

TFUyeSec::TFUyeSec(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FUyeSec"));
    setWindowTitle(QStringLiteral("Üye Seç"));
    tDBG->eTableName = QStringLiteral("UYEKART");
    // the picked value is the first field
    tDBG->eColumns = QStringLiteral(
        "UYEID,ADI,SOYADI,KARTNO,UYEBAS,UYEBITIS,EMAIL,TEL,CEP,TCKIMLIKNO,DYERI,DTARIHI");
    tDBG->eOrder = QStringLiteral("UYEID DESC");
    ReadOnly = true;

    addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 110);
    addColumn(QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 110);
    addColumn(QStringLiteral("KARTNO"), QStringLiteral("Kart No"), 80);
    addColumn(QStringLiteral("UYEBAS"), QStringLiteral("Üyelik Başlangıcı"), 85);
    addColumn(QStringLiteral("UYEBITIS"), QStringLiteral("Üyelik Bitişi"), 85);
    addColumn(QStringLiteral("EMAIL"), QStringLiteral("EMail"), 140);
    addColumn(QStringLiteral("TEL"), QStringLiteral("Tel"), 90);
    addColumn(QStringLiteral("CEP"), QStringLiteral("Cep"), 90);
    // The last four columns pass false; these are the ones the class comment describes as hidden,
    // and they are still read because eColumns lists them.
    addColumn(QStringLiteral("UYEID"), QStringLiteral("Üye No"), 50, false);
    addColumn(QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC KimlikNo"), 90, false);
    addColumn(QStringLiteral("DYERI"), QStringLiteral("D. Yeri"), 80, false);
    addColumn(QStringLiteral("DTARIHI"), QStringLiteral("D. Tarihi"), 80, false);
}

FormRegistry::Result TFUyeSec::openPicker(TFSDM &sdm, const QString &filter)
{
    QVariant picked;
    const int code = FormOpener::pick<TFUyeSec>(sdm, &picked, filter);
    // A code other than Picked, an invalid or null variant, or an id of 0 or below all yield a
    // result holding only the code, so the caller gets no value.
    if (code != FormOpener::Picked || !picked.isValid() || picked.isNull()
        || picked.toLongLong() <= 0)
        return {code};
    return {code, picked.toLongLong()};
}

std::optional<qint64> TFUyeSec::pick(TFSDM &sdm, const QString &filter)
{
    const FormRegistry::Result r = openPicker(sdm, filter);
    // openPicker sets a value only for positive ids, so checking validity is enough here; a Picked
    // code with no value still ends as nullopt.
    if (r.code != FormOpener::Picked || !r.value.isValid())
        return std::nullopt;
    return r.value.toLongLong();
}

void TFUyeSec::install(TFSDM &sdm)
{
    // The lambda captures sdm by reference, so the TFSDM must outlive the registration.
    FormRegistry::add(QStringLiteral("UyeSec"), [&sdm](const FormRegistry::Request &r) {
        // A filter of only whitespace counts as empty, so "  " falls back to r.argument; a
        // non-blank filter is passed on untrimmed.
        const QString filter = r.filter.trimmed().isEmpty() ? r.argument : r.filter;
        return openPicker(sdm, filter);
    });
}
