/*
 * Prints the member's designed reports. Each print method opens one data set with that report's
 * SQL, then run opens the member's UYEKART row and hands both to DesignedReports, the member row
 * first. A failure to open is shown as an error and the method returns false; an id of zero or
 * below returns false with no message. printToday takes its rows from ExercisePrograms and prints
 * without asking when the "Egzersiz" setting says so.
 */
#include "members/MemberReports.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "core/SqlDialect.h"
#include "members/ExercisePrograms.h"
#include "reports/DesignedReports.h"
#include "session/TFSDM.h"

const QString MemberReports::CardReport = QStringLiteral("UYEKART.FR3");
const QString MemberReports::ProgramReport = QStringLiteral("EgzProg.FR3");
const QString MemberReports::TodayReport = QStringLiteral("UyeEgzP.Fr3");
const QString MemberReports::MeasuresReport = QStringLiteral("UYEolcum.FR3");
const QString MemberReports::DirectSection = QStringLiteral("Egzersiz");
const QString MemberReports::DirectKey = QStringLiteral("Egz Direk Yaziciya Gonder");

namespace {

QString idOf(qint64 memberId)
{
    // The id is written with a leading zero, so 42 gives "042" and 0 gives "00".
    return QStringLiteral("0") + QString::number(memberId);
}

} // namespace

MemberReports::MemberReports(TFSDM &sdm)
    : m_sdm(sdm)
{
}

QString MemberReports::memberSql(qint64 memberId)
{
    return QStringLiteral("SELECT * FROM UYEKART WHERE UYEID=") + idOf(memberId);
}

QString MemberReports::photoSql(qint64 memberId)
{
    // Only the newest photo row is fetched, highest HFOTOID first, matching the row MemberPhotos
    // treats as the member's photo.
    return QStringLiteral("SELECT * FROM UYEFOTO WHERE UYEID=") + idOf(memberId)
        + QStringLiteral(" ORDER BY HFOTOID DESC") + SqlDialect::limit(1);
}

QString MemberReports::programSql(qint64 memberId)
{
    // The left outer join keeps program rows whose exercise is missing from EGZERSIZ; their EGZADI
    // and EGZACIKLAMA come back null.
    return QStringLiteral("SELECT P.*,E.ADI AS EGZADI,E.ACIKLAMA AS EGZACIKLAMA FROM UYEEGZERSIZ P "
                          "LEFT OUTER JOIN EGZERSIZ E ON E.EGZERSIZID=P.EGZERSIZID WHERE P.UYEID=")
        + idOf(memberId) + QStringLiteral(" ORDER BY P.BASLA,P.SIRA,P.UYEEGZID");
}

QString MemberReports::measuresSql(qint64 memberId)
{
    return QStringLiteral("SELECT * FROM UYEOLCUM WHERE UYEID=") + idOf(memberId)
        + QStringLiteral(" ORDER BY TARIH,UYEOLCUMID");
}

void MemberReports::openSql(TDDSet &rows, const QString &sql)
{
    // The data set is bound to the session database before the command text is set and the query
    // opened.
    rows.setConnection(&m_sdm.DB);
    rows.setCommandText(sql);
    rows.open();
}

bool MemberReports::run(const QString &name, qint64 memberId, TDDSet &rows, bool direct)
{
    // The member row is opened for every report; when that fails, the report's own rows are
    // already open, but nothing is printed and false comes back.
    TDDSet member(nullptr, QStringLiteral("qUyeRapor"));
    try {
        openSql(member, memberSql(memberId));
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    DesignedReports::Request request;
    request.name = name;
    request.sources = {&member, &rows};
    request.printWithoutAsking = direct;
    return DesignedReports::run(m_sdm, request);
}

bool MemberReports::printCard(qint64 memberId)
{
    if (memberId <= 0)
        return false;
    TDDSet photo(nullptr, QStringLiteral("qUyeFoto"));
    try {
        openSql(photo, photoSql(memberId));
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    return run(CardReport, memberId, photo);
}

bool MemberReports::printProgram(qint64 memberId)
{
    if (memberId <= 0)
        return false;
    TDDSet program(nullptr, QStringLiteral("qUyeProgram"));
    try {
        openSql(program, programSql(memberId));
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    return run(ProgramReport, memberId, program);
}

bool MemberReports::printToday(qint64 memberId)
{
    if (memberId <= 0)
        return false;
    TDDSet program(nullptr, QStringLiteral("qUyeProgramBugun"));
    try {
        ExercisePrograms(m_sdm).openToday(program, memberId);
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    const bool direct
        = m_sdm.ConfigRead(DirectSection, DirectKey, QStringLiteral("0")) == QLatin1String("1");
    return run(TodayReport, memberId, program, direct);
}

bool MemberReports::printMeasures(qint64 memberId)
{
    if (memberId <= 0)
        return false;
    TDDSet measures(nullptr, QStringLiteral("qUyeOlcum"));
    try {
        openSql(measures, measuresSql(memberId));
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    return run(MeasuresReport, memberId, measures);
}
