#pragma once

#include <QString>
#include <optional>

class TMorvaniDB;

// Member balances: a member's balance is derived from the account rows (UYEISLEM), never
// stored. Positive means the member owes (debit, "Borç"), negative that the member is in credit
// ("Alacak"). The general debit and credit totals of any data set are in forms/DataSetTotals.
namespace Balances {

// --- member balances (sums over the member's UYEISLEM rows; no value without any row)
struct MemberBalances
{
    std::optional<double> total;      // TOPLAMBORCU: GELIR minus TAHSILAT over all rows
    std::optional<double> membership; // UYELIKBORCU: rows whose ISLEMTIPI is not 0
    std::optional<double> extra;      // EXTRABORCU: rows whose ISLEMTIPI is 0 or empty
    std::optional<double> bonus;      // BBONUS: sum of BONUS
};
enum class MemberBalance {
    Total,      // every row: income minus collections
    Membership, // rows whose ISLEMTIPI is not 0
    Extra,      // rows whose ISLEMTIPI is 0 or empty
};
// A scalar sub-select giving one balance of the member whose id is `memberIdExpr` (a column of
// the outer statement); NULL when the member has no row of that kind.
QString memberBalanceSubquery(const QString &memberIdExpr, MemberBalance kind);
// The select-list terms a statement reading members adds to get the balances of the member
// whose id is `memberIdExpr` (a column of that statement): TOPLAMBORCU, UYELIKBORCU,
// EXTRABORCU, BBONUS; each NULL for a member without account rows.
QString memberBalanceColumns(const QString &memberIdExpr);
MemberBalances memberBalances(TMorvaniDB &db, qint64 memberId);
// A balance as shown: the number format with 2 decimals, blank when there is none.
QString balanceText(const std::optional<double> &value);

} // namespace Balances
