/*
 * Defines the catalogue window for the EGZERSIZ table on the standard list-and-record base. It
 * sets up five list columns and four edit fields bound to columns, and registers a callback that
 * opens the window by name. The FOTO column is left out of both; pictures are set in the exercise
 * chooser.
 */
#include "members/ui/TFEgzersiz.h"

#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"

#include <QIntValidator>
#include <QLineEdit>

namespace {

// Builds an unparented, named line edit that accepts at most length characters.
QLineEdit *textEdit(const char *name, int length)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(length);
    return edit;
}

} // namespace

TFEgzersiz::TFEgzersiz(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FEgzersiz"));
    setWindowTitle(QStringLiteral("Egzersiz Tanımları"));
    tDBG->eTableName = QStringLiteral("EGZERSIZ");
    // the pictures stay out of the list; the chooser shows them one at a time
    tDBG->eColumns = QStringLiteral("EGZERSIZID,GRUBU,ADI,ACIKLAMA,STDADET");
    // The list is sorted by group, then by name inside each group.
    tDBG->eOrder = QStringLiteral("GRUBU,ADI");

    addColumn(QStringLiteral("EGZERSIZID"), QStringLiteral("No"), 40);
    addColumn(QStringLiteral("GRUBU"), QStringLiteral("Grubu"), 120);
    addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 180);
    addColumn(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 320);
    addColumn(QStringLiteral("STDADET"), QStringLiteral("Std. Adet"), 60);

    edGrubu = textEdit("edGrubu", 50);
    addRecordField(QStringLiteral("Grubu"), edGrubu, QStringLiteral("GRUBU"));
    edAdi = textEdit("edAdi", 100);
    addRecordField(QStringLiteral("Adı"), edAdi, QStringLiteral("ADI"));
    edAciklama = textEdit("edAciklama", 255);
    addRecordField(QStringLiteral("Açıklama"), edAciklama, QStringLiteral("ACIKLAMA"));
    edStdAdet = textEdit("edStdAdet", 4);
    // The standard count accepts whole numbers from 0 to 9999, which fits its four-character
    // limit.
    edStdAdet->setValidator(new QIntValidator(0, 9999, edStdAdet));
    addRecordField(QStringLiteral("Std. Adet"), edStdAdet, QStringLiteral("STDADET"));
}

void TFEgzersiz::install(TFSDM &sdm)
{
    // The callback captures sdm by reference, so the data module must outlive the registry entry.
    FormRegistry::add(QStringLiteral("EGZERSIZ"), [&sdm](const FormRegistry::Request &r) {
        return FormOpener::open<TFEgzersiz>(sdm, r.mode, r.modal, r.filter);
    });
}
