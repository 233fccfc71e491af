/*
 * Lays out the member's health record as check boxes and upper-case text fields bound to the
 * UYESAGLIK table, together with height, weight and a record date. The blood group row is added
 * with no table, so it is not bound to the health table. Edits are posted only through the save
 * button, which does nothing unless the health table is being edited or inserted. A new health row
 * gets today's date as its record date.
 */
#include "OzgecmisPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using E = FieldEditor;

// clang-format off
QVector<FieldRow> illnessRows()
{
    // Check rows carry their own caption, so addRows puts each box straight into the grid's label
    // column.
    return {
        {"DM",                               "DM",          E::Check},
        {"HT",                               "HT",          E::Check},
        {"MI",                               "MI",          E::Check},
        {"İnme",                             "INME",        E::Check},
        {"Peptik Ülser",                     "PEPTIKULSER", E::Check},
        {"CA",                               "CA",          E::Check},
        {"TBC",                              "TBC",         E::Check},
        {"ASTIM",                            "ASTIM",       E::Check},
        {"KOAH",                             "KOAH",        E::Check},
        {"TIROID",                           "TIROID",      E::Check},
        {"Böbrek Hastalıkları",              "BOBREKHAST",  E::Check},
        {"Cinsel Yolla Bulaşan Hastalıklar", "CINSYBHAST",  E::Check},
    };
}

// the texts of the health record are typed in upper case
QVector<FieldRow> medicalRows()
{
    return {
        {"Kronik Hastalıklar",         "KRONIKHASTALIK", E::Upper, 255},
        {"Düzenli Kullanılan İlaçlar", "DUZKULILAC",     E::Upper, 255},
        {"Alerjisi Olan İlaçlar",      "ILACALERJI",     E::Upper, 255},
        {"Cerrahi Girişimler",         "OPERASYONLAR",   E::Upper, 255},
        {"Kan Transfüzyonları",        "KANTRANSF",      E::Upper, 255},
        {"Hastane Yatışları",          "HASTYATIS",      E::Upper, 255},
        {"Grip Aşısı",                 "GRIPASI",        E::Upper, 255},
        {"Pnömokok Aşısı",             "PNOMOKOKASI",    E::Upper, 255},
    };
}

QVector<FieldRow> familyRows()
{
    // A row with a null label is placed beside the editor of the row before it, so each usage text
    // follows its yes/no box on the same line.
    return {
        {"Yakın Hastalıkları",       "YAKINHAST",  E::Upper, 255},
        {"Stres Durumları",          "STRES",      E::Upper, 255},
        {"Destek(Aile, Ar., vb)",    "DESTEK",     E::Upper, 255},
        {"Çevresel Risk Faktörleri", "CEVRERISKF", E::Upper, 255},
        {"Açıklama",                 "ACIKLAMA",   E::Upper, 255},
        {"Alkol Kullanımı",          "ALKOL",      E::Check},
        {nullptr,                    "ALKOLKUL",   E::Upper, 255},
        {"Sigara Kullanımı",         "SIGARA",     E::Check},
        {nullptr,                    "SIGARAKUL",  E::Upper, 255},
    };
}

QVector<FieldRow> sizeRows()
{
    return {
        {"Boy (cm)",     "BOY",     E::Line},
        {"Kilo (kg)",    "KILO",    E::Line},
        {"Kayıt Tarihi", "KTARIHI", E::Date},
    };
}

// the blood group is the member's own
QVector<FieldRow> bloodRows()
{
    static const QStringList groups = {
        QStringLiteral("A Rh+"), QStringLiteral("A Rh-"), QStringLiteral("B Rh+"),
        QStringLiteral("B Rh-"), QStringLiteral("0 Rh+"), QStringLiteral("0 Rh-"),
        QStringLiteral("AB Rh+"), QStringLiteral("AB Rh-")};
    // Length 50 is longer than every item, so each blood group is stored as its full text.
    return {
        {"Kan Grubu", "KANGRUBU", E::Choice, 50, groups},
    };
}
// clang-format on

} // namespace

OzgecmisPage::OzgecmisPage(TFUyeKart &card)
    : UyeKartPage(card, "TSOzgecmis", true)
{
    // No order is given, and like every attached table this one is filtered to the member.
    TDDSet *health = attachTable(QStringLiteral("tSaglik"), QStringLiteral("UYESAGLIK"), QString());
    auto *grid = new QGridLayout(body());

    auto *medical = new QGroupBox(QStringLiteral("Tıbbi Öykü"), body());
    medical->setObjectName(QStringLiteral("GBTibbi"));
    auto *ml = new QVBoxLayout(medical);
    auto *illnesses = new QGridLayout;
    ml->addLayout(illnesses);
    // Four check boxes go on each line, so the 12 illnesses take 3 lines.
    addRows(illnesses, illnessRows(), health, 4);
    auto *texts = new QGridLayout;
    ml->addLayout(texts);
    addRows(texts, medicalRows(), health);
    grid->addWidget(medical, 0, 0, 2, 1);

    grid->addWidget(
        rowGroup(QStringLiteral("Aile ve Psiko-Sosyal Öykü"), "GBAileOyku", familyRows(), health),
        0, 1);

    auto *size = new QGroupBox(body());
    size->setObjectName(QStringLiteral("GBBoyKilo"));
    auto *sl = new QGridLayout(size);
    int line = addRows(sl, sizeRows(), health);
    line = addRows(sl, bloodRows(), nullptr, 1, line);
    BSaglikKaydet = button("BSaglikKaydet", QStringLiteral("&Medikal Özgeçmişi Kaydet"), size);
    sl->addWidget(BSaglikKaydet, line, 0, 1, 2);
    grid->addWidget(size, 1, 1);
    // Row 2 is empty and takes the extra height, which keeps the groups at the top.
    grid->setRowStretch(2, 1);
    connect(BSaglikKaydet, &QPushButton::clicked, this, &OzgecmisPage::save);
}

void OzgecmisPage::newRow(TDDSet &row)
{
    row.setValue(QStringLiteral("KTARIHI"), QDateTime(sdm().context().today(), QTime(0, 0)));
}

void OzgecmisPage::save()
{
    TDDSet *health = table();
    // Without pending edits there is nothing to post, so the button does nothing.
    if (health->state() != TDDSet::State::Edit && health->state() != TDDSet::State::Insert)
        return;
    // An abort is dropped without a message, and any other failure is shown as an error.
    try {
        health->post();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}
