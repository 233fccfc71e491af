/*
 * Defines the place, staff, device and seller lists as standard lists whose constructors set the
 * table, sort column, fields, look-ups and visible columns. install registers them with the form
 * registry, together with the off-time lists, the services, two generic table lists and the link
 * editor. Every registration captures the session through a QPointer, so a request that arrives
 * after the session is destroyed returns NotShown instead of opening a window. New staff rows get
 * default working hours.
 */
#include "reservations/ui/ResourceWindows.h"

#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "reservations/ui/OffTimeWindows.h"
#include "reservations/ui/ResourceLists.h"
#include "reservations/ui/TFEsleme.h"
#include "reservations/ui/TFHizmet.h"
#include "session/TFSDM.h"

#include <QPointer>

using namespace ResourceLists;

// Places carry their site (GMEKANID) and rest day (TGUNU) as ids, which are shown through the
// LGMEKAN and LTGUNU look-ups. The raw id fields end up as hidden columns.
TFMekan::TFMekan(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FMekan"));
    setWindowTitle(QStringLiteral("Mekan Tanımları"));
    tDBG->eTableName = QStringLiteral("KRMEKAN");
    tDBG->eOrder = QStringLiteral("MEKANADI");
    field(*this, QStringLiteral("MEKANID"), FieldKind::Integer);
    field(*this, QStringLiteral("GMEKANID"), FieldKind::Integer);
    field(*this, QStringLiteral("TGUNU"), FieldKind::Integer);
    field(*this, QStringLiteral("MEKANADI"), FieldKind::String, 50, QStringLiteral("Mekan Adı"));
    field(*this, QStringLiteral("AKTIF"), FieldKind::Boolean, 0, QStringLiteral("Aktif"));
    timeField(*this, QStringLiteral("ASAAT"), QStringLiteral("Açılış"));
    timeField(*this, QStringLiteral("KSAAT"), QStringLiteral("Kapanış"));
    siteLookup(*this, QStringLiteral("Genel Mekan"));
    restDayLookup(*this, QStringLiteral("Tatil Günü"));
    columns(*this, {"LGMEKAN", "MEKANADI", "AKTIF", "LTGUNU", "ASAAT", "KSAAT"}, {"ASAAT", "KSAAT"});
}

// Staff also carry a priority and a site. Here the site look-up is wider (100) and labelled as the
// business name.
TFGorevli::TFGorevli(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FGorevli"));
    setWindowTitle(QStringLiteral("Görevli Tanımları"));
    tDBG->eTableName = QStringLiteral("KRGOREVLI");
    tDBG->eOrder = QStringLiteral("GOREVLIADI");
    field(*this, QStringLiteral("GOREVLIID"), FieldKind::Integer);
    field(*this, QStringLiteral("GOREVLIADI"), FieldKind::String, 50, QStringLiteral("Görevli Adı"));
    field(*this, QStringLiteral("MESLEK"), FieldKind::String, 50, QStringLiteral("Mesleği"));
    field(*this, QStringLiteral("TEL"), FieldKind::String, 20, QStringLiteral("Tel"));
    field(*this, QStringLiteral("TGUNU"), FieldKind::Integer);
    field(*this, QStringLiteral("AKTIF"), FieldKind::Boolean, 0, QStringLiteral("Aktif"));
    field(*this, QStringLiteral("ONCELIK"), FieldKind::Integer, 0, QStringLiteral("Öncelik"));
    timeField(*this, QStringLiteral("ASAAT"), QStringLiteral("Başlama Saati"));
    timeField(*this, QStringLiteral("KSAAT"), QStringLiteral("Bitiş Saati"));
    field(*this, QStringLiteral("GMEKANID"), FieldKind::Integer);
    restDayLookup(*this, QStringLiteral("TatilGun"));
    siteLookup(*this, QStringLiteral("İşletme Adı"), 100);
    columns(*this, {"GOREVLIADI", "TEL", "MESLEK", "AKTIF", "ONCELIK", "LTGUNU", "ASAAT", "KSAAT", "LGMEKAN"},
            {"ASAAT", "KSAAT"});
}

// Runs for each new row. The times 07:00 and 23:00 are converted by SqlDialect::timeOfDay before
// they are set.
void TFGorevli::onNewRecord(TDDSet &ds)
{
    ds.setValue(QStringLiteral("ASAAT"), SqlDialect::timeOfDay(QTime(7, 0)));
    ds.setValue(QStringLiteral("KSAAT"), SqlDialect::timeOfDay(QTime(23, 0)));
}

// GMSURE and KMSURE are declared as time fields and listed in timeFields, so the two durations
// show as HH:mm like the opening hours.
TFAlet::TFAlet(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FAlet"));
    setWindowTitle(QStringLiteral("Alet Tanımları"));
    tDBG->eTableName = QStringLiteral("KRALET");
    tDBG->eOrder = QStringLiteral("ALETADI");
    field(*this, QStringLiteral("ALETID"), FieldKind::Integer);
    field(*this, QStringLiteral("ALETADI"), FieldKind::String, 50, QStringLiteral("Alet Adı"));
    timeField(*this, QStringLiteral("ASAAT"), QStringLiteral("Açılış"));
    timeField(*this, QStringLiteral("KSAAT"), QStringLiteral("Kapanış"));
    field(*this, QStringLiteral("TGUNU"), FieldKind::Integer);
    timeField(*this, QStringLiteral("GMSURE"), QStringLiteral("GM Süre"));
    timeField(*this, QStringLiteral("KMSURE"), QStringLiteral("KM Süre"));
    field(*this, QStringLiteral("FIYAT"), FieldKind::Float, 0, QStringLiteral("Fiyat"));
    field(*this, QStringLiteral("AKTIF"), FieldKind::Boolean, 0, QStringLiteral("Aktif"));
    restDayLookup(*this, QStringLiteral("Tatil Günü"));
    columns(*this, {"ALETADI", "ASAAT", "KSAAT", "GMSURE", "KMSURE", "FIYAT", "AKTIF", "LTGUNU"},
            {"ASAAT", "KSAAT", "GMSURE", "KMSURE"});
}

// Sellers have no times, so columns gets no time-field list. The rest-day look-up still applies.
TFSatici::TFSatici(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FSatici"));
    setWindowTitle(QStringLiteral("Satış Temsilcisi"));
    tDBG->eTableName = QStringLiteral("KRSATAN");
    tDBG->eOrder = QStringLiteral("SATANADI");
    field(*this, QStringLiteral("SATANID"), FieldKind::Integer);
    field(*this, QStringLiteral("SATANADI"), FieldKind::String, 50, QStringLiteral("Satici Adı"));
    field(*this, QStringLiteral("MESLEK"), FieldKind::String, 50, QStringLiteral("Mesleği"));
    field(*this, QStringLiteral("TEL"), FieldKind::String, 20, QStringLiteral("Tel"));
    field(*this, QStringLiteral("TGUNU"), FieldKind::Integer);
    field(*this, QStringLiteral("AKTIF"), FieldKind::Boolean, 0, QStringLiteral("Aktif"));
    restDayLookup(*this, QStringLiteral("Tatil Günü"));
    columns(*this, {"SATANADI", "MESLEK", "TEL", "AKTIF", "LTGUNU"});
}

namespace ResourceWindows {

namespace {

// Registers window type T under a component name. Each request opens T through FormOpener::open
// with the request's mode, modality and filter.
template <class T>
void add(TFSDM &sdm, const char *name)
{
    FormRegistry::add(QString::fromLatin1(name), [s = QPointer<TFSDM>(&sdm)](const FormRegistry::Request &r) {
        // The QPointer becomes null once the session object is destroyed. Without this check the
        // lambda would dereference a destroyed session.
        if (!s)
            return FormRegistry::Result(FormOpener::NotShown);
        return FormRegistry::Result(FormOpener::open<T>(*s, r.mode, r.modal, r.filter));
    });
}

// Same pattern for tables without a dedicated window: the generic table list opens with a fixed
// table and title, and the request's mode and modality are not used.
void addTableList(TFSDM &sdm, const char *name, const QString &table, const QString &title)
{
    FormRegistry::add(QString::fromLatin1(name), [s = QPointer<TFSDM>(&sdm), table, title](const FormRegistry::Request &r) {
        if (!s)
            return FormRegistry::Result(FormOpener::NotShown);
        return FormRegistry::Result(FormOpener::openTableList(*s, table, r.filter, title));
    });
}

} // namespace

// These names must match the ones the agenda menu checks with FormRegistry::has and opens, such as
// Mekan, MekanOff, GMekan and Esleme. A name not registered here leaves its menu item disabled.
void install(TFSDM &sdm)
{
    add<TFMekan>(sdm, "Mekan");
    add<TFGorevli>(sdm, "Gorevli");
    add<TFAlet>(sdm, "Alet");
    add<TFHizmet>(sdm, "Hizmet");
    add<TFSatici>(sdm, "Satici");
    add<TFMekanOff>(sdm, "MekanOff");
    add<TFGrvlOff>(sdm, "GrvlOff");
    add<TFHizmetOff>(sdm, "HizmetOff");
    add<TFAletOff>(sdm, "AletOff");
    addTableList(sdm, "GMekan", QStringLiteral("KRGMEKAN"), QStringLiteral("İşletmeler"));
    addTableList(sdm, "Gun", QStringLiteral("KRGUN"), QStringLiteral("Gün Tanımları"));
    // The link editor is not a list. TFEsleme::run is called directly, and every field of the
    // request is ignored.
    FormRegistry::add(QStringLiteral("Esleme"), [s = QPointer<TFSDM>(&sdm)](const FormRegistry::Request &) {
        if (!s)
            return FormRegistry::Result(FormOpener::NotShown);
        return FormRegistry::Result(TFEsleme::run(*s));
    });
}

} // namespace ResourceWindows
