#pragma once

#include "reservations/ReservationPricing.h"

#include <QDate>
#include <QStringList>
#include <QTime>

class AgendaSelection;
class TDDSet;
class TFSDM;

// The rules of a reservation row (AJANDA) while it is being entered: the defaults of a new
// row and what it takes from the open agenda, the day and time boxes that edit START and
// FINISH, the service's duration, the member's name and contact, the shown values and the
// member's history.
class ReservationRules
{
public:
    static const QString PlaceBusy;    // "Seçilen Bu Saatlerde Mekan Doludur"
    static const QString StaffBusy;    // "Seçilen Bu Saatlerde Görevli Doludur"
    static const QString NoHistory;    // "Üye Geçmişi Yok !"
    static const QString PaymentRoomCredit; // "ODA KREDI"
    static constexpr int NewRowColour = 0x00ffff;
    static constexpr int HistoryLines = 15;

    // The editing surface of START and FINISH: a day and two times of day.
    struct TimeBoxes {
        QDate day;
        QTime start;
        QTime end;
    };

    ReservationRules(TFSDM &sdm, ReservationPricing::RateLookup rate);

    ReservationPricing &pricing() { return m_pricing; }

    // A new row: ODEMES "ODA KREDI", TYPE 0, DURUM 0, LABELCOLOR 0x00ffff.
    static void applyNewRowDefaults(TDDSet &row);
    // A new row opened while an agenda is open: START and FINISH at the selection's start, the
    // service selector, the resource under the selection (refused with PlaceBusy / StaffBusy
    // when a reservation holds it then), then the place, staff and device selectors. Nothing
    // without an agenda.
    void applyAgenda(TDDSet &row, const AgendaSelection *agenda);

    // The boxes as START and FINISH give them.
    static TimeBoxes boxesOf(const TDDSet &row);
    // START := day + start time, FINISH := day + end time (the row put in edit when browsing).
    static void applyBoxes(TDDSet &row, const TimeBoxes &boxes);

    // HIZMETID set: "Fiyat Oku", then the end time := start + the service's duration + the
    // preparation minutes and START/FINISH from the boxes. A service without a duration leaves
    // the end time alone. Returns whether the end time was set.
    bool serviceChosen(TDDSet &row, TimeBoxes &boxes);
    // "Rezervasyon"/"Hazirlanma Süreci" as minutes (0 when it is not a number).
    int preparationMinutes();

    // UYEID set: ADSOYAD, IRTTEL and MESSAGE from the member's card.
    void memberChosen(TDDSet &row);

    // The VAT contained in UCRET at "Hotel"/"SPA FAT KDV Oran".
    double vatOf(const TDDSet &row);
    // UCRET − ODEME.
    static double remainingOf(const TDDSet &row);

    // The member's last reservations (by member or by the guest name), newest first: the
    // start as text, a space, the caption. Empty when there are none.
    QStringList history(qint64 memberId, const QString &guestName);

private:
    TFSDM &m_sdm;
    ReservationPricing m_pricing;
};
