/*
 * Builds the identity page of the member card from static row tables, where each table function
 * returns label, field, editor kind, length and choices. addRows and rowGroup in the base page
 * turn those rows into bound editors laid out on a grid. The page attaches no table of its own, so
 * every editor is bound with no data set given. The lookup button goes on the line after the
 * identity rows and is turned off whenever commands are refreshed.
 */
#include "KimlikPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

using E = FieldEditor;

// clang-format off
QVector<FieldRow> identityRows()
{
    // A Choice row of length 1 stores only the first character of the chosen text, so "NÜFUS" is
    // saved as "N" and "PASAPORT" as "P".
    static const QStringList kinds = {QStringLiteral("NÜFUS"), QStringLiteral("EHLİYET"),
                                      QStringLiteral("PASAPORT"), QStringLiteral("KURUM"),
                                      QStringLiteral("DİĞER")};
    // registry texts are typed in upper case
    return {
        {"Kimlik Türü",    "KIMLIKTURU",     E::Choice, 1, kinds},
        {"Ehliyet No",     "EHLIYET",        E::Upper,  50},
        {"Pasaport No",    "PASAPORT",       E::Upper,  20},
        {"Seri No",        "SERINO",         E::Upper,  3},
        {"Cüzdan No",      "CUZDANNO",       E::Upper,  15},
        {"Uyruk",          "UYRUKKODU",      E::Upper,  3},
        {"Baba Adı",       "BABAADI",        E::Upper,  25},
        {"Anne Adı",       "ANNEADI",        E::Upper,  25},
        {"İl",             "KILI",           E::Upper,  15},
        {"İlçe",           "KILCE",          E::Upper,  20},
        {"Mahalle/Köy",    "KMAHALLEKOY",    E::Upper,  20},
        {"Cilt No",        "KCILTNO",        E::Upper,  8},
        {"Aile Sıra No",   "KAILESIRANO",    E::Upper,  8},
        {"Sıra No",        "KSIRANO",        E::Upper,  8},
        {"Verildiği Yer",  "KVERILDIGIYER",  E::Upper,  15},
        {"Veriliş Nedeni", "KVERILISNEDENI", E::Upper,  15},
        {"Kayıt No",       "KKAYITNO",       E::Upper,  10},
        {"Veriliş Tarihi", "KVERILISTARIHI", E::Date},
    };
}

QVector<FieldRow> blackListRows()
{
    return {
        {"Black List", "BLACKLIST", E::Check},
        {"BL Nedeni ", "BLNEDENI",  E::Upper, 100},
    };
}

QVector<FieldRow> vipRows()
{
    return {
        {"Vip",      "VIP",     E::Check},
        {"Vip Notu", "VIPNOTU", E::Upper, 100},
    };
}

QVector<FieldRow> otherRows()
{
    return {
        {"Önceki Soyadı", "ONCEKISOYADI", E::Upper, 25},
        {"Anahtar No",    "ANAHTARNO",    E::Upper, 15},
    };
}

QVector<FieldRow> referenceRows()
{
    return {
        {"Referans 1", "REF1",    E::Upper, 50},
        {"Tel",        "REF1TEL", E::Upper, 20},
        {"Referans 2", "REF2",    E::Upper, 50},
        {"Tel",        "REF2TEL", E::Upper, 20},
    };
}

QVector<FieldRow> noteRows()
{
    return {
        {"", "NOTLAR", E::Line, 255},
    };
}
// clang-format on

} // namespace

KimlikPage::KimlikPage(TFUyeKart &card)
    : UyeKartPage(card, "TSKimlik", true)
{
    auto *grid = new QGridLayout(body());
    auto *id = new QGroupBox(QStringLiteral("Kimlik Bilgileri"), body());
    id->setObjectName(QStringLiteral("GBKimlik"));
    auto *k = new QGridLayout(id);
    const int line = addRows(k, identityRows(), nullptr, 2);
    BTCBul = button("BTCBul", QStringLiteral("T.C. Kimlik No &Bul"), id);
    // Column 3 is the editor column of the second pair, so the button sits under the right-hand
    // editors.
    k->addWidget(BTCBul, line, 3);
    grid->addWidget(id, 0, 0, 4, 1);
    grid->addWidget(rowGroup(QStringLiteral("Kara Liste "), "GBKaraListe", blackListRows()), 0, 1);
    grid->addWidget(rowGroup(QStringLiteral("VIP Bilgileri"), "GBVip", vipRows()), 1, 1);
    grid->addWidget(rowGroup(QStringLiteral("Diğer Bilgiler"), "GBDiger", otherRows()), 2, 1);
    grid->addWidget(rowGroup(QStringLiteral("Referanslar"), "GBReferans", referenceRows()), 3, 1);
    // The notes group spans both columns below the others, and row 5 is left empty so it takes the
    // extra height.
    grid->addWidget(rowGroup(QStringLiteral("Genel Notlar"), "GBGenelNot", noteRows()), 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
}

void KimlikPage::refreshCommands(bool, bool)
{
    // Both arguments are ignored, so the button is disabled on every refresh whatever the card's
    // state.
    BTCBul->setEnabled(false);
}
