/*
 * Builds and runs the SQL behind members' exercise programs and measurements on the session's
 * database connection, with no window of its own. findMember settles which member a screen works
 * on. openToday and todayFilter fetch that member's rows valid on the program clock's day. add
 * writes a chosen exercise once parseCount has turned the typed counts into whole numbers. The
 * catalogue helpers (groups, groupFilter, standardCount, exerciseName) feed the chooser, and
 * newCardRow and newMeasurement fill default values into rows of data sets the caller holds.
 */
#include "ExercisePrograms.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "sales/SalesService.h"
#include "session/TFSDM.h"

const QString ExercisePrograms::NoMember = QStringLiteral("Üye Seçiniz !");
const QString ExercisePrograms::NoMemberForEntry = QStringLiteral("Önce Üye Seçiniz !");
const QString ExercisePrograms::NoMemberForMeasures = QStringLiteral("Önce Üye Seçiniz.");
const QString ExercisePrograms::Added = QStringLiteral(" Eklendi...");
const QString ExercisePrograms::BadCount = QStringLiteral(" tam sayı olmalıdır : ");
const QString ExercisePrograms::ChooserCaption = QStringLiteral("Egzersiz Program Seç");

namespace {

const int MaxCount = 9999;

// Midnight of the day, so BASLA, BITIR and TARIH hold whole days that compare with the date
// literals todayFilter uses.
QDateTime dayOf(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

ExercisePrograms::ExercisePrograms(TFSDM &sdm)
    : m_sdm(sdm)
{
}

qint64 ExercisePrograms::findMember(qint64 chosenId, const QString &key, const QString &card)
{
    // An explicit choice wins outright; key and card are not consulted then.
    if (chosenId > 0)
        return chosenId;
    SalesService members(m_sdm);
    // A given key decides alone: when it matches nobody the result is 0 and the card is not tried.
    if (!key.isEmpty())
        return members.memberByKey(key).value_or(0);
    // The lookup refuses only when neither key nor card is given; an unknown card also returns 0.
    if (card.isEmpty())
        throw EException(m_sdm.services().tr(NoMember));
    return members.memberByCard(card).value_or(0);
}

QString ExercisePrograms::todayFilter(qint64 memberId) const
{
    const SqlDialect &d = m_sdm.DB.dialect();
    // Today comes from the session context's clock, not the machine's, so this filter and the
    // program date shown elsewhere agree.
    const QString today = d.dateLiteral(m_sdm.context().today());
    return QStringLiteral("UYEID=0") + QString::number(memberId) + QStringLiteral(" AND BASLA<=")
        + today + QStringLiteral(" AND BITIR>=") + today;
}

void ExercisePrograms::openToday(TDDSet &rows, qint64 memberId) const
{
    // Closed first so the table, columns, filter and order set below take effect on the next open.
    rows.close();
    rows.setConnection(&m_sdm.DB);
    rows.eTableName = QStringLiteral("UYEEGZERSIZ");
    // The two subqueries bring in the catalogue's name and description as EGZADI and EGZACIKLAMA
    // without a join, so the data set stays on UYEEGZERSIZ alone.
    rows.eColumns = QStringLiteral(
        "UYEEGZID,UYEID,EGZERSIZID,ADET,SEFER,ACIKLAMA,BASLA,BITIR,SIRA,"
        "(SELECT E.ADI FROM EGZERSIZ E WHERE E.EGZERSIZID=UYEEGZERSIZ.EGZERSIZID) AS EGZADI,"
        "(SELECT E.ACIKLAMA FROM EGZERSIZ E WHERE E.EGZERSIZID=UYEEGZERSIZ.EGZERSIZID) AS "
        "EGZACIKLAMA");
    rows.eFilter = todayFilter(memberId);
    // both engines put rows without a position first, in the order they were added
    rows.eOrder = QStringLiteral("COALESCE(SIRA,-2147483647),UYEEGZID");
    rows.open();
}

int ExercisePrograms::parseCount(const QString &text, const QString &label) const
{
    // Blanks around the number are dropped before any test; an empty or all-blank field means 0.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    // digits only: no sign, no blanks, nothing the number parser would also take
    bool digits = true;
    // e.g. "12" passes; "+5" and "-3" parse but fail here because of the sign; "12000" passes this
    // loop but exceeds MaxCount; a digit string too long for an int fails toInt. Each of these
    // throws with the label and the text as typed.
    for (const QChar c : t)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok || !digits || n > MaxCount)
        throw EException(label + m_sdm.services().tr(BadCount) + text);
    return n;
}

bool ExercisePrograms::add(const Entry &e)
{
    // Both counts are parsed before the database is touched, so a bad count writes nothing.
    const int count = parseCount(e.count, QStringLiteral("Adet"));
    const int sets = parseCount(e.sets, QStringLiteral("Set"));
    TMorvaniDB &db = m_sdm.DB;
    const SqlDialect &d = db.dialect();
    const QString member = QString::number(e.member);
    const QString exercise = QString::number(e.exercise);
    const QString start = d.dateLiteral(e.start);
    // A row with the same member, exercise and start day counts as present whatever its counts or
    // end day; an absent or NULL result means none.
    const QVariant found
        = db.scalar(QStringLiteral("SELECT UYEEGZID FROM UYEEGZERSIZ WHERE UYEID=") + member
                    + QStringLiteral(" AND EGZERSIZID=") + exercise + QStringLiteral(" AND BASLA=")
                    + start + SqlDialect::limit(1));
    if (found.isValid() && !found.isNull())
        return false;
    // Only whole numbers from parseCount and date literals enter the statement; ACIKLAMA and SIRA
    // are left unset, so the new row sorts among the rows without a position.
    db.execOrThrow(
        QStringLiteral("INSERT INTO UYEEGZERSIZ (UYEID,EGZERSIZID,ADET,SEFER,BASLA,BITIR) "
                       "VALUES (")
        + member + QLatin1Char(',') + exercise + QLatin1Char(',') + QString::number(count)
        + QLatin1Char(',') + QString::number(sets) + QLatin1Char(',') + start + QLatin1Char(',')
        + d.dateLiteral(e.end) + QLatin1Char(')'));
    return true;
}

QStringList ExercisePrograms::groups() const
{
    TMorvaniDB &db = m_sdm.DB;
    QSqlQuery q = db.query();
    // A failing query becomes EDatabaseError with the connection's error text and class; an empty
    // catalogue gives an empty list.
    if (!db.exec(q, QStringLiteral("SELECT DISTINCT GRUBU FROM EGZERSIZ ORDER BY GRUBU")))
        throw EDatabaseError(db.lastError().text(), db.lastErrorClass());
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString ExercisePrograms::groupFilter(const QString &group)
{
    // The group goes through SqlDialect::quote, so any text the list shows can be passed back as
    // it stands.
    return QStringLiteral("GRUBU=") + SqlDialect::quote(group);
}

int ExercisePrograms::standardCount(qint64 exercise) const
{
    const QString v
        = m_sdm.SQLLookup(QStringLiteral("SELECT STDADET FROM EGZERSIZ WHERE EGZERSIZID=0")
                          + QString::number(exercise));
    bool ok = false;
    // A missing exercise, an empty STDADET or a non-numeric value all give 0.
    const int n = v.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString ExercisePrograms::exerciseName(qint64 exercise) const
{
    // Empty when the exercise does not exist.
    return m_sdm.DB
        .scalar(QStringLiteral("SELECT ADI FROM EGZERSIZ WHERE EGZERSIZID=")
                + QString::number(exercise))
        .toString();
}

QString ExercisePrograms::deleteRefusal() const
{
    const CoreServices &cs = m_sdm.services();
    // Only the fixed parts are translated; the user group from the session context goes in as it
    // is.
    return cs.tr(QStringLiteral("Egzersiz Program Seç formunda ")) + m_sdm.context().userGroup
        + cs.tr(QStringLiteral(" Kodlu grubununuzun silme yetkisi yok ; Silemez siniz !"));
}

void ExercisePrograms::newCardRow(TDDSet &row, qint64 memberId) const
{
    const QDate today = m_sdm.context().today();
    row.setValue(QStringLiteral("UYEID"), memberId);
    row.setValue(QStringLiteral("BASLA"), dayOf(today));
    // e.g. a row opened on the 1st of a month runs to the 16th, and todayFilter includes both
    // days.
    row.setValue(QStringLiteral("BITIR"), dayOf(today.addDays(CardDays)));
}

void ExercisePrograms::newMeasurement(TDDSet &row, qint64 memberId) const
{
    row.setValue(QStringLiteral("UYEID"), memberId);
    // The measurement is dated the program clock's day at midnight.
    row.setValue(QStringLiteral("TARIH"), dayOf(m_sdm.context().today()));
}
