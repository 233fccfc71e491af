#pragma once

#include "AgendaEdits.h"
#include "AgendaQuery.h"

#include <QDate>
#include <QString>

class SqlDialect;
class TDDSet;
class TFSDM;

// The agenda's designed reports without its window: the day list of reservations
// ("UyeRez1.FR3"), the cash report over the rows the agenda shows ("SPAKASA.FR3", or
// "SPAKASAOPS.FR3" with the optional bookings), and a resource's day ("HYetGunRand.FR3") for
// the chosen event, found by the display mode's resource column of that event.
//
//   AgendaReports(sdm).printCash(window.loadOptions());
class AgendaReports
{
public:
    static const QString DayListReport; // "UyeRez1.FR3"
    static const QString CashReport; // "SPAKASA.FR3"
    static const QString CashReportOptional; // "SPAKASAOPS.FR3"
    static const QString ResourceDayReport; // "HYetGunRand.FR3"

    explicit AgendaReports(TFSDM &sdm);

    // "Günlük Liste Yazdır": the reservations from the day's start that end before the next
    // day, by place and start, with the names of their service, place, staff and device
    // (LHIZMET, LMEKAN, LGOREVLI, LALET) as the reservation list shows them.
    static QString dayListSql(const SqlDialect &d, const QDate &day);
    // The agenda's rows as it loads them, by start.
    static QString agendaSql(const SqlDialect &d, const AgendaQuery::Load &load,
                             const QDate &today);
    static QString cashReportName(bool includeOptional);

    bool printDayList(const QDate &day);
    // "Kasa Raporu" and "Günlük Rapor": the agenda's rows in "frDB".
    bool printCash(const AgendaQuery::Load &load);
    // "Yetkili Günlük Raporu": the day of the event's resource in "frDB", the event itself
    // (VWAJANDA3) in "frDB2" and the agenda's rows in "frDB3". Shows NoEventChosen when no
    // event is chosen or it is gone.
    bool printResourceDay(const AgendaEdits::Event &event, const AgendaQuery::Load &load);

private:
    void openSql(TDDSet &rows, const QString &sql);

    TFSDM &m_sdm;
};
