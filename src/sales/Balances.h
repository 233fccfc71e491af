#pragma once

#include <QString>
#include <optional>

class TDDSet;
class TMorvaniDB;

// Balances: a member's balance is derived from the account rows (UYEISLEM), never stored, and
// the general services total the debit and credit columns of any data set or table and write
// a balance with its side. Positive means the member owes (debit, "Borç", side B), negative
// that the member is in credit ("Alacak", side A).
//
// Table, column names and conditions given to these services come from program code, never
// from what a user typed: they are put into the statement as written. Values are summed as
// numbers; an empty amount counts as 0, and a value that is no number stops the sum with an
// EException.
//
// While the central data module is deleting items (TFSDM::DeletingItems), the data set
// services return 0 (the texts stay empty) without walking the rows.
namespace Balances {

// --- number texts, Turkish whatever the machine's locale
// "1.234,50"
QString numberText(double value, int decimals);
// "1.234,50 TL"
QString currencyText(double value, int decimals);
// The absolute value in the number format followed by " (B)" when positive, " (A)" when
// negative and " (-)" when zero at the given decimals (written as 0).
QString signedAmountText(double amount, int decimals);

// --- data set totals: a closed data set is opened and closed again; the current row stays
// Sum of the debit column minus sum of the credit column (no credit column: 0) over all rows.
double BakiyeHesapla(TDDSet &ds, const QString &debitField, const QString &creditField = {});
// "Borç :" debit "  Alacak :" credit "  Bakiye :" balance, amounts in the currency format.
QString BABHesapla(TDDSet &ds, const QString &debitField, const QString &creditField);
// Sum of the debit column over the rows whose DEPTTUR is not "A" (every row when the data set
// has no such column) minus the sum of the credit column over all rows.
double BorcHesapla(TDDSet &ds, const QString &debitField, const QString &creditField = {});
// "Bakiye : " + BorcHesapla in the currency format.
QString BorcHesapla2(TDDSet &ds, const QString &debitField, const QString &creditField = {});

// --- table totals
// "SELECT SUM(debit) AS TUTAR FROM table condition" minus the same for the credit column; an
// empty column name contributes 0, as does a sum over no rows. `condition` is the statement's
// tail ("WHERE UYEID=5"). Throws EException when a statement fails.
double SQLBakiyeHesapla(TMorvaniDB &db, const QString &table, const QString &debitField,
                        const QString &creditField, const QString &condition);
// The absolute balance with 2 decimals followed by " (B)" when positive, " (A)" when negative,
// " " when zero.
QString SQLBakiyeHesaplaBA(TMorvaniDB &db, const QString &table, const QString &debitField,
                           const QString &creditField, const QString &condition);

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
