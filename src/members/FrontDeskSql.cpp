/*
 * Assembles the front desk's SELECT statements as text for callers to run; nothing here touches a
 * database. Balance columns are subqueries from Balances keyed by the outer query's member id
 * column. Date values go through the caller's SqlDialect, so the same text serves either engine.
 */
#include "FrontDeskSql.h"

#include "sales/Balances.h"
#include "core/SqlDialect.h"

namespace FrontDeskSql {

namespace {
// Passes the outer query's id column by name, so each row's subquery is correlated with that row's
// own member.
QString balance(const QString &memberIdExpr, Balances::MemberBalance kind)
{
    return Balances::memberBalanceSubquery(memberIdExpr, kind);
}
using Balance = Balances::MemberBalance;
} // namespace

QString visitorList()
{
    const QString id = QStringLiteral("UYEGELIS.UYEID");
    // Only the CIKISSAAT IS NULL test limits the list, so an open visit from an earlier day stays
    // on it until it is closed.
    return QStringLiteral("SELECT UYEGELISID, UYEID, TARIH, SAAT, TIP, MESAJ, ANAHTARNO, KNO, MID, BASLAMA, BITIS, "
                          "KARTNO, ODANO, ADISOYADI, CIKISSAAT, TEL, CEP, DTARIHI, EVLILIKT, VIPSTATU, ")
           + balance(id, Balance::Membership) + QStringLiteral(" AS UYELIKBORCU, ")
           + balance(id, Balance::Extra) + QStringLiteral(" AS EXTRABORCU, ")
           + balance(id, Balance::Total)
           + QStringLiteral(" AS TOPLAMBORCU FROM UYEGELIS WHERE CIKISSAAT IS NULL ORDER BY TARIH DESC, CIKISSAAT DESC");
}

QString importantDays(const SqlDialect &d, int choice, const QDateTime &now)
{
    QString sql = QStringLiteral("SELECT * FROM UYEKART ");
    // A date-time literal of now, not of midnight: under choice 0 a membership that ended earlier
    // today already counts as ended.
    const QString today = d.dateTimeLiteral(now);
    const QString month = QString::number(now.date().month());
    const QString day = QString::number(now.date().day());
    switch (choice) {
    case 0:
        sql += QStringLiteral(" WHERE UYEBITIS<") + today + QStringLiteral(" ORDER BY UYEBITIS");
        break;
    case 1:
        // e.g. now at 14:00 on the 10th lists ends from then up to, but not including, 14:00 on
        // the 17th, latest first.
        sql += QStringLiteral(" WHERE UYEBITIS>=") + today + QStringLiteral(" AND UYEBITIS<")
               + d.dateTimeLiteral(now.addDays(7)) + QStringLiteral(" ORDER BY UYEBITIS DESC");
        break;
    case 2:
        // Month and day are compared and the year is ignored; a birthday on 29 February matches
        // only in years that have that day.
        sql += QStringLiteral(" WHERE ") + d.monthOf(QStringLiteral("DTARIHI")) + QLatin1Char('=') + month
               + QStringLiteral(" AND ") + d.dayOfMonthOf(QStringLiteral("DTARIHI")) + QLatin1Char('=') + day;
        break;
    case 3:
        sql += QStringLiteral(" WHERE ") + d.monthOf(QStringLiteral("EVLILIKT")) + QLatin1Char('=') + month
               + QStringLiteral(" AND ") + d.dayOfMonthOf(QStringLiteral("EVLILIKT")) + QLatin1Char('=') + day;
        break;
    default:
        // Any other choice adds no condition, so every member is listed.
        break;
    }
    return sql;
}

QString memberLookup(const QString &condition)
{
    const QString id = QStringLiteral("UYEKART.UYEID");
    // The outer join keeps a member whose type is missing: UYETIPI is NULL then and GIRISSAYISI 0,
    // never NULL.
    return QStringLiteral("SELECT UYEKART.*, UYELIKTIP.UYELIKTIPI AS UYETIPI, "
                          "COALESCE(UYELIKTIP.GIRISSAYISI,0) AS GIRISSAYISI, 0 AS ONCEKIGELIS, ")
           + balance(id, Balance::Total) + QStringLiteral(" AS BORCU, ")
           + balance(id, Balance::Extra) + QStringLiteral(" AS EXTRABORCU ")
           + QStringLiteral("FROM UYEKART LEFT OUTER JOIN UYELIKTIP ON UYELIKTIP.UTIPID=UYEKART.UTIPID WHERE ")
           + condition;
}

QString visitedDays(const SqlDialect &d, qint64 memberId, const QDate &from, const QDate &to)
{
    // DISTINCT counts each TARIH value once, e.g. two visits on the 3rd and one on the 5th give 2.
    return QStringLiteral("SELECT COUNT(*) AS ONCEKIGELIS FROM (SELECT DISTINCT TARIH FROM UYEGELIS WHERE UYEGELIS.UYEID=")
           + QString::number(memberId) + QStringLiteral(" AND TARIH>=") + d.dateLiteral(from)
           + QStringLiteral(" AND TARIH<=") + d.dateLiteral(to) + QStringLiteral(") TBL");
}

} // namespace FrontDeskSql
