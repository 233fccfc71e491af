/*
 * Builds the account page: a grid over the member's UYEISLEM rows with income and collection
 * totals, and a balance label beneath it. The label is refreshed from the service after each post
 * or delete. newRow fills today's date and an ISLEMTIPI of 0 for new rows.
 */
#include "HesapPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "members/MemberCardService.h"
#include "members/ui/TFUyeKart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

HesapPage::HesapPage(TFUyeKart &card)
    : UyeKartPage(card, "TSHesap", false)
{
    TDDSet *account = attachTable(QStringLiteral("tIslem"), QStringLiteral("UYEISLEM"),
                                  QStringLiteral("TARIH,UYEISLEMID"));
    // The three amount fields show two decimals.
    for (const char *amount : {"GELIR", "TAHSILAT", "BONUS"})
        account->setDisplayDecimals(QString::fromLatin1(amount), 2);
    auto *layout = new QVBoxLayout(this);
    const QVector<StdGridColumn> columns = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90},
        {QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), 70},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 260},
        {QStringLiteral("ISLEM"), QStringLiteral("İşlem"), 110},
        {QStringLiteral("GELIR"), QStringLiteral("Gelir"), 80, true, GridGroupModel::Summary::Sum},
        {QStringLiteral("TAHSILAT"), QStringLiteral("Tahsilat"), 80, true,
         GridGroupModel::Summary::Sum},
        {QStringLiteral("ISLEMTIPI"), QStringLiteral("İşlem Tipi"), 60},
        {QStringLiteral("BONUS"), QStringLiteral("Bonus"), 60},
        {QStringLiteral("OK"), QStringLiteral("Tamam"), 50},
    };
    layout->addWidget(gridPanel(&DBGIslem, QStringLiteral("DBGIslem"), columns), 1);

    // the balance stays under the list however low the window is
    auto *balance = new QHBoxLayout;
    balance->addStretch(1);
    auto *caption = new QLabel(QStringLiteral("Bakiye :"), this);
    caption->setObjectName(QStringLiteral("LBakiyeBaslik"));
    balance->addWidget(caption);
    LBakiye = new QLabel(this);
    LBakiye->setObjectName(QStringLiteral("LBakiye"));
    LBakiye->setProperty("Tag", 7);
    QFont bold = LBakiye->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    LBakiye->setFont(bold);
    LBakiye->setMinimumWidth(120);
    LBakiye->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance->addWidget(LBakiye);
    layout->addLayout(balance);
    // Posting or deleting a row re-reads the balance, which comes from the service rather than
    // from summing the grid.
    account->AfterPost = [this](TDDSet &) { refreshBalance(); };
    account->AfterDelete = [this](TDDSet &) { refreshBalance(); };
}

void HesapPage::newRow(TDDSet &row)
{
    // TARIH is today at midnight.
    row.setValue(QStringLiteral("TARIH"), QDateTime(sdm().context().today(), QTime(0, 0)));
    row.setValue(QStringLiteral("ISLEMTIPI"), 0);
}

void HesapPage::refreshBalance()
{
    try {
        // An unsaved member shows an empty balance, and any std::exception clears the label and is
        // shown as an error.
        LBakiye->setText(card().memberSaved() ? card().service().balanceText(card().memberId())
                                              : QString());
    } catch (const std::exception &e) {
        LBakiye->clear();
        Messages::Error(QString::fromUtf8(e.what()));
    }
}
