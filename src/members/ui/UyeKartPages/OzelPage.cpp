/*
 * Shows a read-only summary of the member beside the member's dated notes. The summary is a group
 * of label rows. The notes come from the UYENOTLAR table attached by the base page, listed in a
 * grid with a plain text editor for the note text below it. New notes get today's date.
 */
#include "OzelPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "members/ui/TFUyeKart.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

using E = FieldEditor;

// clang-format off
QVector<FieldRow> summaryRows()
{
    return {
        {"Adı Soyadı",       "ADISOYADI", E::Label, 0, {}, "LOzetADISOYADI"},
        {"Kart No",          "KARTNO",    E::Label, 0, {}, "LOzetKARTNO"},
        {"Üyelik Tipi",      "UYETIPIL",  E::Label, 0, {}, "LOzetUYETIPIL"},
        {"Üyelik Başlangıç", "UYEBAS",    E::Label, 0, {}, "LOzetUYEBAS"},
        {"Üyelik Bitiş",     "UYEBITIS",  E::Label, 0, {}, "LOzetUYEBITIS"},
        {"Tel",              "TEL",       E::Label, 0, {}, "LOzetTEL"},
        {"Cep",              "CEP",       E::Label, 0, {}, "LOzetCEP"},
        {"EMail",            "EMAIL",     E::Label, 0, {}, "LOzetEMAIL"},
        {"Genel Notlar",     "NOTLAR",    E::Label, 0, {}, "LOzetNOTLAR"},
    };
}
// clang-format on

} // namespace

OzelPage::OzelPage(TFUyeKart &card)
    : UyeKartPage(card, "TSOzel", false)
{
    // Notes with the same date are kept in the order of their ids.
    TDDSet *notes = attachTable(QStringLiteral("tNotlar"), QStringLiteral("UYENOTLAR"),
                                QStringLiteral("TARIH,UYENOTID"));
    auto *layout = new QHBoxLayout(this);
    QGroupBox *summary = rowGroup(QStringLiteral("Özet"), "GBOzet", summaryRows());
    // Only the value labels, whose names start with LOzet, wrap, while the caption labels made by
    // addRows stay on one line.
    for (QLabel *l : summary->findChildren<QLabel *>()) {
        if (l->objectName().startsWith(QLatin1String("LOzet")))
            l->setWordWrap(true);
    }
    layout->addWidget(summary, 1);

    auto *list = new QWidget(this);
    auto *nl = new QVBoxLayout(list);
    nl->setContentsMargins(0, 0, 0, 0);
    const QVector<StdGridColumn> columns = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90},
        {QStringLiteral("YETKILI"), QStringLiteral("Yetkili"), 90},
        {QStringLiteral("KONU"), QStringLiteral("Konu"), 240},
    };
    nl->addWidget(gridPanel(&DBGNotlar, QStringLiteral("DBGNotlar"), columns), 1);
    auto *text = new QPlainTextEdit(list);
    text->setObjectName(QStringLiteral("MNOTLAR"));
    // This editor is bound to the notes table's NOTLAR, whereas the summary row for NOTLAR is a
    // label bound with no table given.
    card.bindField(text, QStringLiteral("NOTLAR"), notes);
    nl->addWidget(text, 1);
    layout->addWidget(list, 2);
}

void OzelPage::newRow(TDDSet &row)
{
    row.setValue(QStringLiteral("TARIH"), QDateTime(sdm().context().today(), QTime(0, 0)));
}
