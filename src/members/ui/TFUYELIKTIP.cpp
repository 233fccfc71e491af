/*
 * Sets up the standard list and record window over the UYELIKTIP table: the selected columns, the
 * grid columns and an editor bound to each editable column. pickType opens the same window as a
 * picker and returns the picked UTIPID, and install registers a factory that opens it on request.
 */
#include "members/ui/TFUYELIKTIP.h"

#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"

#include <QIntValidator>
#include <QLineEdit>

namespace {

QLineEdit *numberEdit()
{
    auto *edit = new QLineEdit;
    // Accepts whole numbers from 0 to 999999 only, and no negatives; the validator is parented to
    // the edit, so it goes with it.
    edit->setValidator(new QIntValidator(0, 999999, edit));
    return edit;
}

} // namespace

TFUYELIKTIP::TFUYELIKTIP(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FUYELIKTIP"));
    setWindowTitle(QStringLiteral("Üyelik Tip Tanımları"));
    tDBG->eTableName = QStringLiteral("UYELIKTIP");
    // The record editors below bind to these columns; UTIPID is read for the grid and the picker.
    tDBG->eColumns = QStringLiteral("UTIPID,UYELIKTIPI,ACIKLAMA,SURESI,BEDELI,GIRISSAYISI");
    tDBG->eOrder = QStringLiteral("UTIPID");

    // UTIPID is passed false for shown, like the hidden columns of the other lists here.
    addColumn(QStringLiteral("UTIPID"), QStringLiteral("No"), 40, false);
    addColumn(QStringLiteral("UYELIKTIPI"), QStringLiteral("Üyelik Tipi"), 150);
    addColumn(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 250);
    addColumn(QStringLiteral("SURESI"), QStringLiteral("Süresi"), 60);
    addColumn(QStringLiteral("BEDELI"), QStringLiteral("Bedeli"), 70);
    addColumn(QStringLiteral("GIRISSAYISI"), QStringLiteral("Giriş Sınırı"), 70);

    edUyelikTipi = new QLineEdit;
    edUyelikTipi->setObjectName(QStringLiteral("edUyelikTipi"));
    edUyelikTipi->setMaxLength(20);
    addRecordField(QStringLiteral("Üyelik Tipi"), edUyelikTipi, QStringLiteral("UYELIKTIPI"));
    edAciklama = new QLineEdit;
    edAciklama->setObjectName(QStringLiteral("edAciklama"));
    edAciklama->setMaxLength(100);
    addRecordField(QStringLiteral("Açıklama"), edAciklama, QStringLiteral("ACIKLAMA"));
    edSuresi = numberEdit();
    edSuresi->setObjectName(QStringLiteral("edSuresi"));
    addRecordField(QStringLiteral("Süresi"), edSuresi, QStringLiteral("SURESI"));
    edBedeli = numberEdit();
    edBedeli->setObjectName(QStringLiteral("edBedeli"));
    addRecordField(QStringLiteral("Bedeli"), edBedeli, QStringLiteral("BEDELI"));
    edGirisSayisi = numberEdit();
    edGirisSayisi->setObjectName(QStringLiteral("edGirisSayisi"));
    // The tooltip says that 0 or an empty value means unlimited entries.
    edGirisSayisi->setToolTip(QStringLiteral("0 veya boş: sınırsız giriş"));
    addRecordField(QStringLiteral("Giriş Sınırı"), edGirisSayisi, QStringLiteral("GIRISSAYISI"));
}

std::optional<qint64> TFUYELIKTIP::pickType(TFSDM &sdm, const QString &filter)
{
    QVariant picked;
    // Only a Picked result with a valid, non-null value gives a type; cancelling or picking an
    // empty key gives none.
    if (FormOpener::pick<TFUYELIKTIP>(sdm, &picked, filter) != FormOpener::Picked || picked.isNull()
        || !picked.isValid())
        return std::nullopt;
    return picked.toLongLong();
}

void TFUYELIKTIP::install(TFSDM &sdm)
{
    // The factory captures sdm by reference, so sdm must outlive the registry entry.
    FormRegistry::add(QStringLiteral("UYELIKTIP"), [&sdm](const FormRegistry::Request &r) {
        return FormOpener::open<TFUYELIKTIP>(sdm, r.mode, r.modal, r.filter);
    });
}
