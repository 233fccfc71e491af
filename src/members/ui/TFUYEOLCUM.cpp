/*
 * Sets up the standard list and record window over UYEOLCUM, a member's dated measurement rows.
 * One static list of measure columns drives both the grid columns and the line editors, with a
 * parallel list of display labels. A new row is filled by ExercisePrograms for the window's
 * member, and openFor opens the window modally, filtered to that member.
 */
#include "members/ui/TFUYEOLCUM.h"

#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "members/ExercisePrograms.h"
#include "members/ui/TFEgzProg.h"

#include <QDateEdit>
#include <QLineEdit>

const QStringList &TFUYEOLCUM::measureColumns()
{
    // Built once, on first use. Its order sets the grid columns, the editors and the measures
    // list, and labels in the constructor is indexed in parallel with it.
    static const QStringList columns
        = {QStringLiteral("AGIRLIK"),    QStringLiteral("OMUZ"),
           QStringLiteral("GOGUS"),      QStringLiteral("BEL"),
           QStringLiteral("KALCA"),      QStringLiteral("UYLUK"),
           QStringLiteral("BICEPS"),     QStringLiteral("BODYFATY"),
           QStringLiteral("SIVIORANIY"), QStringLiteral("ICORGYAGY"),
           QStringLiteral("KASKUTLESI"), QStringLiteral("KEMIKKUTLESI"),
           QStringLiteral("KALORIIHT"),  QStringLiteral("FIZAKTIDERECESI")};
    return columns;
}

TFUYEOLCUM::TFUYEOLCUM(TFSDM &sdm, qint64 memberId, QWidget *parent)
    : TFStdDev(sdm, parent)
    , m_member(memberId)
{
    setObjectName(QStringLiteral("FUYEOLCUM"));
    setWindowTitle(QStringLiteral("Üye Ölçüm Tablosu"));
    tDBG->eTableName = QStringLiteral("UYEOLCUM");
    // Rows are sorted by date, and rows on the same date by their id.
    tDBG->eOrder = QStringLiteral("TARIH,UYEOLCUMID");
    // Must keep the same count (14) and order as measureColumns, because labels[i] is read for
    // each index of that list.
    const QStringList labels = {QStringLiteral("AGIRLIK"),     QStringLiteral("OMUZ"),
                                QStringLiteral("GOGUS"),       QStringLiteral("BEL"),
                                QStringLiteral("KALCA"),       QStringLiteral("UYLUK"),
                                QStringLiteral("BICEPS"),      QStringLiteral("BODYFATY"),
                                QStringLiteral("SIVI ORANIY"), QStringLiteral("IC ORG YAGY"),
                                QStringLiteral("KAS KUTLESI"), QStringLiteral("KEMIK KUTLESI"),
                                QStringLiteral("KALORI IHT"),  QStringLiteral("FIZ AKTI DERECESI")};

    addColumn(QStringLiteral("UYEOLCUMID"), QStringLiteral("No"), 40, false);
    addColumn(QStringLiteral("UYEID"), QStringLiteral("Üye No"), 40, false);
    addColumn(QStringLiteral("TARIH"), QStringLiteral("TARIH"), 90);
    for (int i = 0; i < measureColumns().size(); ++i)
        addColumn(measureColumns()[i], labels[i], 70);

    dtTarih = new QDateEdit;
    dtTarih->setObjectName(QStringLiteral("dtTarih"));
    dtTarih->setCalendarPopup(true);
    dtTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    addRecordField(QStringLiteral("TARIH"), dtTarih, QStringLiteral("TARIH"));
    for (int i = 0; i < measureColumns().size(); ++i) {
        auto *edit = new QLineEdit;
        // Each editor is named "E" plus its column, for example "EAGIRLIK".
        edit->setObjectName(QStringLiteral("E") + measureColumns()[i]);
        addRecordField(labels[i], edit, measureColumns()[i]);
        // Appending in loop order keeps measures[i] matched to measureColumns()[i].
        measures << edit;
    }
}

void TFUYEOLCUM::onNewRecord(TDDSet &ds)
{
    // the member of the list, else the one on the program screen
    const qint64 member = m_member > 0 ? m_member : TFEgzProg::shownMember();
    ExercisePrograms(sdm()).newMeasurement(ds, member);
}

int TFUYEOLCUM::openFor(TFSDM &sdm, qint64 memberId)
{
    // Opens as a modal list under the key "UYEOLCUM", with the filter built by appending the id to
    // "UYEID=0"; for id 42 that gives "UYEID=042".
    return FormOpener::open(
        sdm, QStringLiteral("UYEOLCUM"), [&sdm, memberId] { return new TFUYEOLCUM(sdm, memberId); },
        FormOpener::List, true, QStringLiteral("UYEID=0") + QString::number(memberId));
}
