/*
 * Builds the SQL that derives member balances from the UYEISLEM rows and reads them for one
 * member. memberBalanceSubquery picks a filter on ISLEMTIPI for each kind, memberBalanceColumns
 * joins four such scalar sub-selects into select-list terms, memberBalances runs those terms as
 * one SELECT with the id as a literal and turns NULL columns into empty optionals, and balanceText
 * formats one value for display.
 */
#include "Balances.h"

#include "core/EException.h"
#include "core/MorvaniDB.h"
#include "forms/DataSetTotals.h"

#include <QSqlQuery>
#include <cmath>

namespace Balances {

QString memberBalanceSubquery(const QString &memberIdExpr, MemberBalance kind)
{
    // Stays empty for Total, so that sub-select filters on the member id alone; the other kinds
    // end in " AND " so the id condition can follow.
    QString where;
    switch (kind) {
    case MemberBalance::Total:
        break;
    case MemberBalance::Membership:
        where = QStringLiteral("COALESCE(ISLEMTIPI,0)<>0 AND ");
        break;
    case MemberBalance::Extra:
        where = QStringLiteral("COALESCE(ISLEMTIPI,0)=0 AND ");
        break;
    }
    return QStringLiteral("(SELECT SUM(COALESCE(GELIR,0))-SUM(COALESCE(TAHSILAT,0)) FROM UYEISLEM WHERE ") + where
           + QStringLiteral("UYEISLEM.UYEID=") + memberIdExpr + QLatin1Char(')');
}

QString memberBalanceColumns(const QString &memberIdExpr)
{
    return memberBalanceSubquery(memberIdExpr, MemberBalance::Total) + QStringLiteral(" AS TOPLAMBORCU,")
           + memberBalanceSubquery(memberIdExpr, MemberBalance::Membership) + QStringLiteral(" AS UYELIKBORCU,")
           + memberBalanceSubquery(memberIdExpr, MemberBalance::Extra) + QStringLiteral(" AS EXTRABORCU,")
           + QStringLiteral("(SELECT SUM(COALESCE(BONUS,0)) FROM UYEISLEM WHERE UYEISLEM.UYEID=") + memberIdExpr
           + QStringLiteral(") AS BBONUS");
}

MemberBalances memberBalances(TMorvaniDB &db, qint64 memberId)
{
    QSqlQuery q = db.query();
    // The columns come back in the order memberBalanceColumns writes them: 0 total, 1 membership,
    // 2 extra, 3 bonus.
    const QString sql = QStringLiteral("SELECT ") + memberBalanceColumns(QString::number(memberId));
    if (!db.exec(q, sql))
        throw EException(db.lastError().text());
    MemberBalances b;
    // Without a result row all four values stay empty.
    if (!q.next())
        return b;
    auto valueOf = [&q](int i) -> std::optional<double> {
        // SUM over no matching rows is NULL, and that NULL becomes an empty optional rather than
        // 0.
        if (q.value(i).isNull())
            return std::nullopt;
        return q.value(i).toDouble();
    };
    b.total = valueOf(0);
    b.membership = valueOf(1);
    b.extra = valueOf(2);
    b.bonus = valueOf(3);
    return b;
}

QString balanceText(const std::optional<double> &value)
{
    if (!value)
        return {};
    // a settled account may keep a float rest: written as 0
    return DataSetTotals::numberText(DataSetTotals::isZeroAt(*value, 2) ? 0.0 : *value, 2);
}

} // namespace Balances
