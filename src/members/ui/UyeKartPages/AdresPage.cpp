/*
 * Lays out the member card's address page on a grid built from the five row tables below. Home and
 * work addresses sit side by side, with e-mail and tax number under them, and the invoice address
 * spans both columns. The e-mail group gets a button beside its field that calls the card's
 * sendMail.
 */
#include "AdresPage.h"

#include "members/ui/TFUyeKart.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

using E = FieldEditor;

// clang-format off
QVector<FieldRow> homeRows()
{
    return {
        {"Adres",      "EVADRES", E::Line, 120},
        {"Posta Kodu", "EVPKODU", E::Line, 15},
        {"İlçe",       "EVILCE",  E::Line, 15},
        {"İl",         "EVIL",    E::Line, 15},
        {"Ülke",       "EVULKE",  E::Line, 15},
    };
}

QVector<FieldRow> workRows()
{
    // The work address has no country row, unlike the home rows.
    return {
        {"Adres",      "ISADRES", E::Line, 120},
        {"Posta Kodu", "ISPKODU", E::Line, 15},
        {"İlçe",       "ISILCE",  E::Line, 15},
        {"İl",         "ISIL",    E::Line, 15},
    };
}

QVector<FieldRow> mailRows()
{
    return {
        {"EMail", "EMAIL", E::Line, 40},
    };
}

QVector<FieldRow> taxRows()
{
    return {
        {"Vergi Kimlik No", "VERGIKNO", E::Line, 25},
    };
}

QVector<FieldRow> invoiceRows()
{
    return {
        {"Ünvan",         "FATUNVAN", E::Line, 100},
        {"Adres",         "FATADRES", E::Line, 100},
        {"Vergi Dairesi", "FATVD",    E::Line, 20},
        {"Vergi No",      "FATVDNO",  E::Line, 20},
    };
}
// clang-format on

} // namespace

AdresPage::AdresPage(TFUyeKart &card)
    : UyeKartPage(card, "TSAdres", true)
{
    auto *grid = new QGridLayout(body());
    grid->addWidget(rowGroup(QStringLiteral("Ev Adresi Bilgileri"), "GBEvAdres", homeRows()), 0, 0);
    grid->addWidget(rowGroup(QStringLiteral("İş Adresi Bilgileri"), "GBIsAdres", workRows()), 0, 1);
    QGroupBox *mail = rowGroup(QStringLiteral("Elektronik Posta"), "GBEMail", mailRows());
    BEMail = button("BEMail", QStringLiteral(" EMail "), mail);
    // cell("EMAIL") is looked up after rowGroup has built the mail rows, so the button lands in
    // the same row as the EMAIL editor.
    cell(QStringLiteral("EMAIL"))->addWidget(BEMail);
    grid->addWidget(mail, 1, 0);
    grid->addWidget(rowGroup(QStringLiteral("Vergi Kimlik No"), "GBVergi", taxRows()), 1, 1);
    // Row 2, column 0, one row high and two columns wide, so the invoice group runs under both
    // upper columns.
    grid->addWidget(rowGroup(QStringLiteral("Fatura Adresi Bilgileri"), "GBFatura", invoiceRows()),
                    2, 0, 1, 2);
    // The empty row 3 takes all spare height, which keeps the groups packed at the top.
    grid->setRowStretch(3, 1);
    connect(BEMail, &QPushButton::clicked, &card, &TFUyeKart::sendMail);
}
