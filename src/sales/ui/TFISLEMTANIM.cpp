/*
 * Lists and edits the ISLEMTIP rows (name, kind and price) through the standard ADO window, with
 * the kind edited as a fixed drop-down of SalesService::typeKinds. create builds the window once
 * and must run before exec; pickName and the "ISLEMTANIM" registry entry both call it and then run
 * the optional onCreated hook. pickName opens the window in select mode and returns the picked
 * row's name.
 */
#include "sales/ui/TFISLEMTANIM.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "sales/SalesService.h"
#include "sales/ui/RecordChoice.h"

#include <QPointer>

TFISLEMTANIM::TFISLEMTANIM(TFSDM &sdm, QWidget *parent)
    : TFStdAdo(sdm, parent)
{
    setObjectName(QStringLiteral("FISLEMTANIM"));
    setWindowTitle(QStringLiteral("İşlem Tanımları"));
    TableName = QStringLiteral("ISLEMTIP");
    KeyFields = QStringLiteral("ID");
    tDBG->setDisplayDecimals(QStringLiteral("FIYAT"), 2);
    Columns = {{QStringLiteral("ISLEMADI"), QStringLiteral("İşlem Adı")},
               {QStringLiteral("TIPI"), QStringLiteral("Tipi")},
               {QStringLiteral("FIYAT"), QStringLiteral("Fiyat")}};
    FormFields = {QStringLiteral("ISLEMADI"), QStringLiteral("TIPI"), QStringLiteral("FIYAT")};
    SearchField = QStringLiteral("ISLEMADI");
    tDBG->eOrder = QStringLiteral("ISLEMADI");
}

void TFISLEMTANIM::create()
{
    ensureCreated();
    // create runs from pickName or the registry and again from showEvent, so m_built keeps the
    // drop-down from being installed twice.
    if (m_built)
        return;
    m_built = true;
    RecordChoice::install(*this, QStringLiteral("TIPI"), [] {
        QList<QPair<QString, QVariant>> items;
        for (const QString &kind : SalesService::typeKinds())
            items.append({kind, QVariant()});
        return items;
    }, false);
}

void TFISLEMTANIM::showEvent(QShowEvent *event)
{
    create();
    TFStdAdo::showEvent(event);
}

std::function<void(TFISLEMTANIM &)> &TFISLEMTANIM::onCreated()
{
    static std::function<void(TFISLEMTANIM &)> hook;
    return hook;
}

std::optional<QString> TFISLEMTANIM::pickName(TFSDM &sdm)
{
    TFISLEMTANIM window(sdm);
    window.SelectMode = true;
    window.create();
    if (onCreated())
        onCreated()(window);
    // A pick counts only when the window returns Picked and has a current row; the name is read
    // from that row.
    if (window.exec() != FormOpener::Picked || window.tDBG->isEmpty())
        return std::nullopt;
    return window.tDBG->value(QStringLiteral("ISLEMADI")).toString();
}

void TFISLEMTANIM::install(TFSDM &sdm)
{
    FormRegistry::add(QStringLiteral("ISLEMTANIM"), [s = QPointer<TFSDM>(&sdm)](const FormRegistry::Request &r) {
        if (!s)
            return FormOpener::NotShown;
        TFISLEMTANIM window(*s);
        window.create();
        // An optional filter from the request narrows the rows before the window is shown.
        if (!r.filter.isEmpty()) {
            window.EkFiltre = r.filter;
            window.applyFilter();
        }
        if (onCreated())
            onCreated()(window);
        return window.exec();
    });
}
