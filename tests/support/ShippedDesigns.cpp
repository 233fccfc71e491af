/*
 * Lists the report designs shipped with the program, each with the SQL of its data slots built
 * from the test database. all first looks up sample keys: a member with a program valid today, a
 * priced reservation, its guest, the first booked day from today, and a staff member's day. It
 * then builds one Design per file: the file name, the caller label, the slots (name, description,
 * SQL), the slot and field known to hold data, and an optional slot and field to sum. income
 * builds the four income analysis designs.
 */
#include "ShippedDesigns.h"

#include "core/SqlDialect.h"
#include "members/ExercisePrograms.h"
#include "reservations/AgendaEdits.h"
#include "reservations/AgendaQuery.h"
#include "session/TFSDM.h"

#include <QSqlQuery>

namespace ShippedDesigns {

namespace {

// Returns a null QVariant when the query fails or finds no row. Its toLongLong is 0, so a missing
// sample gives key 0.
QVariant scalar(TFSDM &sdm, const QString &sql, int column = 0)
{
    QSqlQuery q = sdm.DB.query();
    if (!sdm.DB.exec(q, sql) || !q.next())
        return {};
    return q.value(column);
}

// The reservation form's rows: the table with the names of its service, place, staff member
// and device looked up.
QString reservationRows(const QString &where)
{
    // The LEFT JOINs keep reservations lacking a service, place, staff member or device; the
    // looked-up names are then NULL. The text passed in follows WHERE and may carry an ORDER BY.
    return QStringLiteral(
               "SELECT A.*,H.HIZMETADI AS LHIZMET,M.MEKANADI AS LMEKAN,G.GOREVLIADI AS LGOREVLI,"
               "L.ALETADI AS LALET FROM AJANDA A LEFT JOIN KRHIZMET H ON H.HIZMETID=A.HIZMETID "
               "LEFT JOIN KRMEKAN M ON M.MEKANID=A.MEKANID "
               "LEFT JOIN KRGOREVLI G ON G.GOREVLIID=A.GOREVLIID "
               "LEFT JOIN KRALET L ON L.ALETID=A.ALETID WHERE ")
        + where;
}

// The income analysis of one grouping column: the rows, the totals per group and the totals
// per month and group over UYEISLEM joined to UYEKART.
Design income(const QString &column, const QString &resultName,
              const QString &condition)
{
    // from ends with WHERE, so every caller must pass a condition.
    const QString from = QStringLiteral(
        " FROM UYEISLEM JOIN UYEKART ON UYEKART.UYEID=UYEISLEM.UYEID WHERE ");
    // Keeps the first 7 characters of the date as text, the "YYYY-MM" month that frDB3 groups by.
    const QString month = QStringLiteral("SUBSTR(CAST(UYEISLEM.TARIH AS VARCHAR(19)),1,7)");
    Design g;
    // The result name is put before the file name: "ISLEM" gives "ISLEMUYEGELIR1.FR3".
    g.file = resultName + QStringLiteral("UYEGELIR1.FR3");
    g.caller = QStringLiteral("Gelir Analizi (") + column + QLatin1Char(')');
    // All three slots share from and condition, so the rows, the group sums and the month sums
    // cover the same transactions.
    g.dataSlots = {
        {QStringLiteral("frDB"),
         QStringLiteral("ADI, SOYADI, KARTNO, TARIH, EVRAKNO, ACIKLAMA, ISLEM, GELIR, TAHSILAT, "
                        "YETKILI, UYEID of the account rows, ordered by the grouping column"),
         QStringLiteral("SELECT UYEKART.ADI,UYEKART.SOYADI,UYEKART.KARTNO,UYEISLEM.TARIH,"
                        "UYEISLEM.EVRAKNO,UYEISLEM.ACIKLAMA,UYEISLEM.ISLEM,UYEISLEM.GELIR,"
                        "UYEISLEM.TAHSILAT,UYEISLEM.YETKILI,UYEISLEM.UYEID")
             + from + condition + QStringLiteral(" ORDER BY ") + column
             + QStringLiteral(",UYEISLEM.TARIH,UYEISLEM.UYEISLEMID")},
        {QStringLiteral("frDB2"),
         resultName + QStringLiteral(", ADET, GELIR, TAHSILAT: the sums per group"),
         QStringLiteral("SELECT ") + column + QStringLiteral(" AS ") + resultName
             + QStringLiteral(",COUNT(*) AS ADET,SUM(COALESCE(UYEISLEM.GELIR,0)) AS GELIR,"
                              "SUM(COALESCE(UYEISLEM.TAHSILAT,0)) AS TAHSILAT")
             + from + condition + QStringLiteral(" GROUP BY ") + column
             + QStringLiteral(" ORDER BY ") + column},
        {QStringLiteral("frDB3"),
         QStringLiteral("AY (YYYY-MM), ") + resultName
             + QStringLiteral(", ADET, GELIR, TAHSILAT: the sums per month and group, by month"),
         QStringLiteral("SELECT ") + month + QStringLiteral(" AS AY,") + column
             + QStringLiteral(" AS ") + resultName
             + QStringLiteral(",COUNT(*) AS ADET,SUM(COALESCE(UYEISLEM.GELIR,0)) AS GELIR,"
                              "SUM(COALESCE(UYEISLEM.TAHSILAT,0)) AS TAHSILAT")
             + from + condition + QStringLiteral(" GROUP BY ") + month + QLatin1Char(',')
             + column + QStringLiteral(" ORDER BY ") + month + QLatin1Char(',') + column},
    };
    // The known field and the summed field both come from the detail rows.
    g.knownSlot = QStringLiteral("frDB");
    g.knownField = QStringLiteral("SOYADI");
    g.sumSlot = QStringLiteral("frDB");
    g.sumField = QStringLiteral("GELIR");
    return g;
}

} // namespace

QVector<Design> all(TFSDM &sdm)
{
    const SqlDialect &d = sdm.DB.dialect();
    // Dates are written as literals of the database's own dialect, relative to the context's today
    // rather than the clock.
    const QDate today = sdm.context().today();
    const QString todayLiteral = d.dateLiteral(today);

    // a member with a program valid today (such members have measurements too)
    const qint64 member
        = scalar(sdm, QStringLiteral("SELECT MIN(UYEID) FROM UYEEGZERSIZ WHERE BASLA<=")
                          + todayLiteral + QStringLiteral(" AND BITIR>=") + todayLiteral)
              .toLongLong();
    // With no matching program the member is 0 and every member query below finds no row.
    const QString memberId = QString::number(member);
    // The leading 0 is part of the literal: member 7 gives "UYEID=07", which the database reads as
    // the number 7.
    const QString memberRow = QStringLiteral("SELECT * FROM UYEKART WHERE UYEID=0") + memberId;

    // a priced reservation of a member, not cancelled
    const qint64 reservation
        = scalar(sdm, QStringLiteral("SELECT MIN(ID) FROM AJANDA WHERE HIZMETID IS NOT NULL "
                                     "AND UYEID IS NOT NULL AND UCRET>0 AND DURUM<9"))
              .toLongLong();
    // With no such reservation, the ID is 0, and the guest lookup then finds none either.
    const QString reservationId = QString::number(reservation);
    const qint64 guest
        = scalar(sdm, QStringLiteral("SELECT UYEID FROM AJANDA WHERE ID=") + reservationId)
              .toLongLong();
    // the first day from today on with bookings
    const QDate day = SqlDialect::parseDateTime(
                          scalar(sdm, QStringLiteral("SELECT MIN(START) FROM AJANDA WHERE START>=")
                                          + todayLiteral))
                          .date();
    // a staff member's day
    QSqlQuery q = sdm.DB.query();
    // Stays an invalid date, with staff 0, when no booking has a staff member and a service with
    // DURUM<9.
    QDate staffDay;
    qint64 staff = 0;
    if (sdm.DB.exec(q, QStringLiteral("SELECT START,GOREVLIID FROM AJANDA WHERE ID=(SELECT MIN(ID) "
                                      "FROM AJANDA WHERE GOREVLIID IS NOT NULL AND "
                                      "HIZMETID IS NOT NULL AND DURUM<9)"))
        && q.next()) {
        // Uses the lowest such booking ID, and that booking's start day and staff member.
        staffDay = SqlDialect::parseDateTime(q.value(0)).date();
        staff = q.value(1).toLongLong();
    }

    // plain leaves out optional bookings. optional keeps the defaults of AgendaQuery::Load.
    AgendaQuery::Load plain;
    plain.includeOptional = false;
    AgendaQuery::Load optional;
    const QString agenda = AgendaQuery::loadSql(d, plain, today);
    const QString agendaOptional = AgendaQuery::loadSql(d, optional, today);
    // These two strings are slot descriptions only; they are never run as SQL.
    const QString agendaContents = QStringLiteral(
        "the agenda's rows: SELECT * FROM AJANDA (or QAJANDA) with its load condition");
    const QString reservationContents = QStringLiteral(
        "the reservation form's rows: AJANDA columns with LHIZMET, LMEKAN, LGOREVLI, LALET");

    QVector<Design> out;
    // Both reservation forms read the same single reservation through reservationRows.
    out << Design{QStringLiteral("SPACheck.Fr3"),
                  QStringLiteral("Adisyonu Yazdır (reservation form)"),
                  {{QStringLiteral("frDB"), reservationContents + QStringLiteral("; a check per row"),
                    reservationRows(QStringLiteral("A.ID=") + reservationId)}},
                  QStringLiteral("frDB"), QStringLiteral("LHIZMET"), {}, {}, {}};
    out << Design{QStringLiteral("SPAFatura.Fr3"),
                  QStringLiteral("SPA Fatura Yaz"),
                  {{QStringLiteral("frDB"),
                    reservationContents + QStringLiteral("; an invoice per row"),
                    reservationRows(QStringLiteral("A.ID=") + reservationId)}},
                  QStringLiteral("frDB"), QStringLiteral("ADSOYAD"), {}, {}, {}};
    // Takes bookings that start on or after the day and finish before the next day's midnight,
    // then orders them by place and start.
    out << Design{QStringLiteral("UyeRez1.FR3"),
                  QStringLiteral("Günlük Liste Yazdır (agenda)"),
                  {{QStringLiteral("frDB"),
                    reservationContents + QStringLiteral(" of one day, ordered MEKANID,START"),
                    reservationRows(QStringLiteral("A.START>=") + d.dateLiteral(day)
                                    + QStringLiteral(" AND A.FINISH<")
                                    + d.dateLiteral(day.addDays(1))
                                    + QStringLiteral(" ORDER BY A.MEKANID,A.START"))}},
                  QStringLiteral("frDB"), QStringLiteral("ADSOYAD"), QStringLiteral("frDB"),
                  QStringLiteral("UCRET"), {}};
    // Reads every line of the sample guest with DURUM<9 from the view, in start order.
    out << Design{QStringLiteral("SPATopluAds.FR3"),
                  QStringLiteral("Adisyon Kes (SPA Adisyon)"),
                  {{QStringLiteral("frDB"),
                    QStringLiteral("SELECT * FROM vwAJANDA3 of the lines of one check"),
                    QStringLiteral("SELECT * FROM VWAJANDA3 WHERE UYEID=") + QString::number(guest)
                        + QStringLiteral(" AND DURUM<9 ORDER BY START")}},
                  QStringLiteral("frDB"), QStringLiteral("HIZMETADI"), QStringLiteral("frDB"),
                  QStringLiteral("UCRET"), {}};
    // The two cash reports differ only in their agenda SQL: SPAKASAOPS.FR3 also takes the optional
    // bookings.
    out << Design{QStringLiteral("SPAKASA.FR3"),
                  QStringLiteral("Kasa Raporu / Günlük Rapor (agenda)"),
                  {{QStringLiteral("frDB"), agendaContents, agenda}},
                  QStringLiteral("frDB"), QStringLiteral("ADSOYAD"), QStringLiteral("frDB"),
                  QStringLiteral("UCRET"), {}};
    out << Design{QStringLiteral("SPAKASAOPS.FR3"),
                  QStringLiteral("Kasa Raporu / Günlük Rapor, Opsiyonlular Dahil (agenda)"),
                  {{QStringLiteral("frDB"), agendaContents, agendaOptional}},
                  QStringLiteral("frDB"), QStringLiteral("ADSOYAD"), QStringLiteral("frDB"),
                  QStringLiteral("UCRET"), {}};
    // This design has slots frDB and frDB3 but no frDB2. Its day condition uses the staff member
    // and day found above.
    out << Design{QStringLiteral("HYetGunRand.FR3"),
                  QStringLiteral("Yetkili Günlük Raporu (agenda)"),
                  {{QStringLiteral("frDB"),
                    QStringLiteral("SELECT * FROM VWAJANDA3 of one resource's day, by START"),
                    QStringLiteral("SELECT * FROM VWAJANDA3 ")
                        + AgendaEdits::dayReportCondition(d, staffDay, {QStringLiteral("GOREVLIID")},
                                                          staff, true)},
                   {QStringLiteral("frDB3"), agendaContents, agendaOptional}},
                  QStringLiteral("frDB"), QStringLiteral("GOREVLIADI"), QStringLiteral("frDB"),
                  QStringLiteral("UCRET"), {}};
    // The card and its photos use the same zero-prefixed member key.
    out << Design{QStringLiteral("UYEKART.FR3"),
                  QStringLiteral("Kart Bas (member card)"),
                  {{QStringLiteral("frDB"),
                    QStringLiteral("the member card's row (UYEKART columns); a card per row"),
                    memberRow},
                   {QStringLiteral("frDB2"), QStringLiteral("the member's photos (UYEFOTO)"),
                    QStringLiteral("SELECT * FROM UYEFOTO WHERE UYEID=0") + memberId}},
                  QStringLiteral("frDB"), QStringLiteral("KARTNO"), {}, {}, {}};
    out << Design{QStringLiteral("UYEolcum.FR3"),
                  QStringLiteral("Ölçüm Gör / Fiziksel Gelişim Grafikleri"),
                  {{QStringLiteral("frDB"), QStringLiteral("the member's row (UYEKART columns)"),
                    memberRow},
                   {QStringLiteral("frDB2"), QStringLiteral("SELECT * FROM UYEOLCUM of the member"),
                    QStringLiteral("SELECT * FROM UYEOLCUM WHERE UYEID=0") + memberId}},
                  QStringLiteral("frDB"), QStringLiteral("SOYADI"), {}, {}, {}};
    // All program rows of the member, across every period, ordered by start and then by SIRA.
    out << Design{QStringLiteral("EgzProg.FR3"),
                  QStringLiteral("Programı YAZDIR (member card)"),
                  {{QStringLiteral("frDB"), QStringLiteral("the member card's row"), memberRow},
                   {QStringLiteral("frDB2"),
                    QStringLiteral("the card's program rows: UYEEGZERSIZ columns with EGZADI and "
                                   "EGZACIKLAMA"),
                    QStringLiteral("SELECT P.UYEEGZID,P.UYEID,P.EGZERSIZID,P.ADET,P.SEFER,"
                                   "P.ACIKLAMA,P.BASLA,P.BITIR,P.SIRA,E.ADI AS EGZADI,"
                                   "E.ACIKLAMA AS EGZACIKLAMA FROM UYEEGZERSIZ P LEFT JOIN "
                                   "EGZERSIZ E ON E.EGZERSIZID=P.EGZERSIZID WHERE P.UYEID=")
                        + memberId + QStringLiteral(" ORDER BY P.BASLA,P.SIRA")}},
                  QStringLiteral("frDB2"), QStringLiteral("EGZADI"), {}, {}, {}};
    // Only the rows that todayFilter of ExercisePrograms keeps for the member. COALESCE puts rows
    // without SIRA before numbered ones, and UYEEGZID breaks ties.
    out << Design{QStringLiteral("UyeEgzP.Fr3"),
                  QStringLiteral("Egzersiz Yaz (exercise program screen)"),
                  {{QStringLiteral("frDB"), QStringLiteral("the member's row (UYEKART columns)"),
                    memberRow},
                   {QStringLiteral("frDB2"),
                    QStringLiteral("today's program rows: UYEEGZERSIZ columns with EGZADI and "
                                   "EGZACIKLAMA"),
                    QStringLiteral(
                        "SELECT UYEEGZID,UYEID,EGZERSIZID,ADET,SEFER,ACIKLAMA,BASLA,BITIR,SIRA,"
                        "(SELECT E.ADI FROM EGZERSIZ E WHERE E.EGZERSIZID=UYEEGZERSIZ.EGZERSIZID) "
                        "AS EGZADI,(SELECT E.ACIKLAMA FROM EGZERSIZ E WHERE "
                        "E.EGZERSIZID=UYEEGZERSIZ.EGZERSIZID) AS EGZACIKLAMA FROM UYEEGZERSIZ WHERE ")
                        + ExercisePrograms(sdm).todayFilter(member)
                        + QStringLiteral(" ORDER BY COALESCE(SIRA,-2147483647),UYEEGZID")}},
                  QStringLiteral("frDB2"), QStringLiteral("EGZADI"), {}, {}, {}};
    // The known field is read from the member row in frDB2, while the sum is taken over the
    // account rows in frDB.
    out << Design{QStringLiteral("UYEFAT.FR3"),
                  QStringLiteral("Fatura Yaz (transaction entry), Fatura (bulk list)"),
                  {{QStringLiteral("frDB"), QStringLiteral("the account rows (UYEISLEM columns)"),
                    QStringLiteral("SELECT * FROM UYEISLEM WHERE UYEID=") + memberId
                        + QStringLiteral(" ORDER BY UYEISLEMID")},
                   {QStringLiteral("frDB2"),
                    QStringLiteral("SELECT * FROM UYEKART WHERE UYEID= the member"),
                    QStringLiteral("SELECT * FROM UYEKART WHERE UYEID=") + memberId}},
                  QStringLiteral("frDB2"), QStringLiteral("SOYADI"), QStringLiteral("frDB"),
                  QStringLiteral("GELIR"), {}};

    // The period runs from 400 days back through today, since TARIH must be earlier than tomorrow.
    const QString period = QStringLiteral("UYEISLEM.TARIH>=") + d.dateLiteral(today.addDays(-400))
        + QStringLiteral(" AND UYEISLEM.TARIH<") + d.dateLiteral(today.addDays(1))
        + QStringLiteral(" AND 1=1 AND 1=1");
    // Four income designs, each grouping by a different column; the result name is the column
    // without its table.
    out << income(QStringLiteral("UYEISLEM.TARIH"), QStringLiteral("TARIH"), period);
    out << income(QStringLiteral("UYEISLEM.ISLEM"), QStringLiteral("ISLEM"), period);
    out << income(QStringLiteral("UYEKART.SOYADI"), QStringLiteral("SOYADI"), period);
    out << income(QStringLiteral("UYEISLEM.YETKILI"), QStringLiteral("YETKILI"), period);

    // Members with UYEID up to 12, ordered by surname and then name.
    const QString members = QStringLiteral("SELECT * FROM UYEKART WHERE UYEID<=12 ORDER BY SOYADI,ADI");
    const QString memberList = QStringLiteral("a member list (UYEKART columns)");
    // The label and the two envelope designs share the same member list slot.
    for (const char *file : {"Etiket.FR3", "KZarf.FR3", "BZarf.FR3"})
        out << Design{QString::fromLatin1(file), QStringLiteral("report chooser of the member list"),
                      {{QStringLiteral("frDB"), memberList, members}},
                      QStringLiteral("frDB"), QStringLiteral("SOYADI"), {}, {}, {}};

    // Sablon.FR3 has no data slots and no known field; only its conversion source F404.rpr is set.
    Design sablon;
    sablon.file = QStringLiteral("Sablon.FR3");
    sablon.caller = QStringLiteral("the text-layout conversion");
    sablon.convertsReport = QStringLiteral("F404.rpr");
    out << sablon;
    return out;
}

} // namespace ShippedDesigns
