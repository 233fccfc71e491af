/*
 * Builds the membership history page. It attaches the tUyelik set over KRUYEUYELIK with a lookup
 * entry for UTIPADI, declares the stored fields and the calculated name field, and shows them in a
 * grid where only the amount is totalled.
 */
#include "GecmisPage.h"

#include "core/DDSet.h"

#include <QVBoxLayout>

GecmisPage::GecmisPage(TFUyeKart &card)
    : UyeKartPage(card, "TSGecmis", false)
{
    TDDSet *history = attachTable(QStringLiteral("tUyelik"), QStringLiteral("KRUYEUYELIK"),
                                  QStringLiteral("BTARIH"),
                                  {{QStringLiteral("UTIPADI"),
                                    {QStringLiteral("UTIPID"), QStringLiteral("UYELIKTIP"),
                                     QStringLiteral("UTIPID"), QStringLiteral("UYELIKTIPI")}}});
    const struct
    {
        const char *name;
        FieldKind kind;
    } fields[] = {{"UUYELIKID", FieldKind::Integer}, {"UYEID", FieldKind::Integer},
                  {"UTIPID", FieldKind::Integer},    {"BTARIH", FieldKind::DateTime},
                  {"STARIH", FieldKind::DateTime},   {"IND", FieldKind::Float},
                  {"TAKSIT", FieldKind::Integer},    {"TUTAR", FieldKind::Float}};
    // Each stored field is added with size 0. UTIPADI, the name the lookup entry above is keyed
    // on, is added separately as a calculated string field of width 20.
    for (const auto &f : fields)
        history->addField(QString::fromLatin1(f.name), f.kind, 0);
    history->addCalculatedField(QStringLiteral("UTIPADI"), FieldKind::String, 20);

    auto *layout = new QVBoxLayout(this);
    const QVector<StdGridColumn> columns = {
        {QStringLiteral("UTIPID"), QStringLiteral("Tip No"), 50},
        {QStringLiteral("UTIPADI"), QStringLiteral("Üyelik Tipi"), 140},
        {QStringLiteral("BTARIH"), QStringLiteral("Başlangıç"), 90},
        {QStringLiteral("STARIH"), QStringLiteral("Bitiş"), 90},
        {QStringLiteral("IND"), QStringLiteral("İndirim"), 60},
        {QStringLiteral("TAKSIT"), QStringLiteral("Taksit"), 60},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 80, true, GridGroupModel::Summary::Sum},
    };
    layout->addWidget(gridPanel(&DBGGecmis, QStringLiteral("DBGGecmis"), columns), 1);
}
