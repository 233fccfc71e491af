/*
 * Prints the agenda's designed reports from plain SQL. Each print method opens one or more data
 * sets on the session's database through openSql and hands them to DesignedReports under a fixed
 * report file name. The SQL builders are static, so they work without a session, and the cash
 * report picks its file by whether optional bookings are included. If opening fails with
 * EException, the method shows the message and returns false without running the report; otherwise
 * it returns the report runner's result.
 */
#include "AgendaReports.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "core/SqlDialect.h"
#include "reports/DesignedReports.h"
#include "session/TFSDM.h"

const QString AgendaReports::DayListReport = QStringLiteral("UyeRez1.FR3");
const QString AgendaReports::CashReport = QStringLiteral("SPAKASA.FR3");
const QString AgendaReports::CashReportOptional = QStringLiteral("SPAKASAOPS.FR3");
const QString AgendaReports::ResourceDayReport = QStringLiteral("HYetGunRand.FR3");

AgendaReports::AgendaReports(TFSDM &sdm)
    : m_sdm(sdm)
{
}

// The day is a half-open range: for day D a row counts when START >= D and FINISH < D+1, so a row
// that runs past midnight is left out of both days.
QString AgendaReports::dayListSql(const SqlDialect &d, const QDate &day)
{
    return QStringLiteral(
               "SELECT A.*,H.HIZMETADI AS LHIZMET,M.MEKANADI AS LMEKAN,G.GOREVLIADI AS LGOREVLI,"
               "L.ALETADI AS LALET FROM AJANDA A "
               "LEFT OUTER JOIN KRHIZMET H ON H.HIZMETID=A.HIZMETID "
               "LEFT OUTER JOIN KRMEKAN M ON M.MEKANID=A.MEKANID "
               "LEFT OUTER JOIN KRGOREVLI G ON G.GOREVLIID=A.GOREVLIID "
               "LEFT OUTER JOIN KRALET L ON L.ALETID=A.ALETID WHERE A.START>=")
        + d.dateLiteral(day) + QStringLiteral(" AND A.FINISH<") + d.dateLiteral(day.addDays(1))
        + QStringLiteral(" ORDER BY A.MEKANID,A.START,A.ID");
}

QString AgendaReports::agendaSql(const SqlDialect &d, const AgendaQuery::Load &load,
                                 const QDate &today)
{
    // Appends its own ORDER BY to the load query's text, so that text must end where an ORDER BY
    // can follow.
    return AgendaQuery::loadSql(d, load, today) + QStringLiteral(" ORDER BY START,ID");
}

QString AgendaReports::cashReportName(bool includeOptional)
{
    return includeOptional ? CashReportOptional : CashReport;
}

void AgendaReports::openSql(TDDSet &rows, const QString &sql)
{
    // Callers wrap this in a try block that catches EException, so a failing step here ends their
    // print before the report runs.
    rows.setConnection(&m_sdm.DB);
    rows.setCommandText(sql);
    rows.open();
}

bool AgendaReports::printDayList(const QDate &day)
{
    TDDSet list(nullptr, QStringLiteral("qGunlukListe"));
    try {
        openSql(list, dayListSql(m_sdm.DB.dialect(), day));
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    return DesignedReports::runOneSource(m_sdm, DayListReport, &list);
}

bool AgendaReports::printCash(const AgendaQuery::Load &load)
{
    TDDSet agenda(nullptr, QStringLiteral("qAjanda"));
    try {
        openSql(agenda, agendaSql(m_sdm.DB.dialect(), load, m_sdm.context().today()));
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    DesignedReports::Request request;
    request.name = cashReportName(load.includeOptional);
    request.sources = {&agenda};
    return DesignedReports::run(m_sdm, request);
}

bool AgendaReports::printResourceDay(const AgendaEdits::Event &event, const AgendaQuery::Load &load)
{
    const SqlDialect &d = m_sdm.DB.dialect();
    TDDSet day(nullptr, QStringLiteral("qYetkiliGun"));
    TDDSet chosen(nullptr, QStringLiteral("qSeciliRezervasyon"));
    TDDSet agenda(nullptr, QStringLiteral("qAjanda"));
    // The three opens share one try block: a failure in any of them shows the message and skips
    // the report, even when earlier ones opened.
    try {
        // the rows that hold the event's resource in the mode's column, not RESID
        openSql(day, AgendaEdits(m_sdm).dayReportSql(event, load.includeOptional));
        openSql(chosen,
                QStringLiteral("SELECT * FROM VWAJANDA3 WHERE ID=") + QString::number(event.id));
        openSql(agenda, agendaSql(d, load, m_sdm.context().today()));
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
    DesignedReports::Request request;
    request.name = ResourceDayReport;
    request.sources = {&day, &chosen, &agenda};
    return DesignedReports::run(m_sdm, request);
}
