/*
 * Builds the four off-time lists from one constructor that derives the table, id column, sort
 * order and name look-up from the resource kind; each subclass only sets its component name and
 * window title. Fields and columns are declared through the ResourceLists helpers. The grid shows
 * the resource name, the start and end dates, the times and a note. The two id fields get hidden
 * columns, and BSAAT and SSAAT are marked as time-of-day columns.
 */
#include "reservations/ui/OffTimeWindows.h"

#include "core/DDSet.h"
#include "reservations/ui/ResourceLists.h"

using namespace ResourceLists;

namespace {

// Caption of the name look-up column for each kind. An enum value outside the four cases returns
// an empty string.
QString nameLabel(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Place: return QStringLiteral("Mekan Adı");
    case ResourceKind::Service: return QStringLiteral("Hizmet Adı");
    case ResourceKind::Device: return QStringLiteral("Alet Adı");
    case ResourceKind::Staff: return QStringLiteral("Görevli Adı");
    }
    return {};
}

} // namespace

TFResourceOff::TFResourceOff(TFSDM &sdm, ResourceKind kind, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    const QString table = ResourceKinds::offTable(kind);
    const QString key = ResourceKinds::keyColumn(kind);
    // The off table's id column is GOREVLIOFFID for staff; every other kind uses
    // ResourceKinds::word followed by OFFID.
    const QString offKey = (kind == ResourceKind::Staff ? QStringLiteral("GOREVLI") : ResourceKinds::word(kind))
                           + QStringLiteral("OFFID");
    // The look-up column is named by putting L before the name column, the same pattern as LTGUNU
    // and LGMEKAN in ResourceLists.
    const QString name = QStringLiteral("L") + ResourceKinds::nameColumn(kind);
    tDBG->eTableName = table;
    // Newest periods come first by start date, and the off id orders periods that start on the
    // same day.
    tDBG->eOrder = QStringLiteral("BTARIH DESC,") + offKey;
    field(*this, offKey, FieldKind::Integer);
    field(*this, key, FieldKind::Integer);
    dateField(*this, QStringLiteral("BTARIH"), QStringLiteral("Başlangıç Tarihi"));
    timeField(*this, QStringLiteral("BSAAT"), QStringLiteral("Başlangıç Saati"));
    dateField(*this, QStringLiteral("STARIH"), QStringLiteral("Bitiş Tarihi"));
    timeField(*this, QStringLiteral("SSAAT"), QStringLiteral("Bitiş Saati"));
    field(*this, QStringLiteral("ACIKLAMA"), FieldKind::String, 100, QStringLiteral("Açıklama"));
    // Resolves the row's key through the kind's main table to its name column. The tuple follows
    // the order used by the other look-ups: local key, table, table key, shown column.
    addLookupField(name, {key, ResourceKinds::table(kind), key, ResourceKinds::nameColumn(kind)});
    tDBG->setDisplayLabel(name, nameLabel(kind));
    // Must follow every field declaration, because columns only sees fields declared so far. The
    // two id fields end up as hidden columns.
    columns(*this, {name, "BTARIH", "STARIH", "BSAAT", "SSAAT", "ACIKLAMA"}, {"BSAAT", "SSAAT"});
}

// Each subclass fixes the kind; everything else comes from TFResourceOff.
TFMekanOff::TFMekanOff(TFSDM &sdm, QWidget *parent)
    : TFResourceOff(sdm, ResourceKind::Place, parent)
{
    setObjectName(QStringLiteral("FMekanOff"));
    setWindowTitle(QStringLiteral("Mekanların Kapalı Olduğu Tarihler"));
}

TFGrvlOff::TFGrvlOff(TFSDM &sdm, QWidget *parent)
    : TFResourceOff(sdm, ResourceKind::Staff, parent)
{
    setObjectName(QStringLiteral("FGrvlOff"));
    setWindowTitle(QStringLiteral("Görevlilerin İzinli Olduğu Tarihler"));
}

TFHizmetOff::TFHizmetOff(TFSDM &sdm, QWidget *parent)
    : TFResourceOff(sdm, ResourceKind::Service, parent)
{
    setObjectName(QStringLiteral("FHizmetOff"));
    setWindowTitle(QStringLiteral("Hizmetlerin Verilmediği Tarihler"));
}

TFAletOff::TFAletOff(TFSDM &sdm, QWidget *parent)
    : TFResourceOff(sdm, ResourceKind::Device, parent)
{
    setObjectName(QStringLiteral("FAletOff"));
    setWindowTitle(QStringLiteral("Aletlerin Kullanılmadığı Tarihler"));
}
