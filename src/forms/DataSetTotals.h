#pragma once

#include <QString>

class TDDSet;
class TMorvaniDB;

// Debit and credit totals of any data set or table, and the number texts they are shown in.
// Positive balances are debit ("Borç", side B), negative credit ("Alacak", side A).
//
// Table, column names and conditions given to these services come from program code, never
// from what a user typed: they are put into the statement as written. Values are summed as
// numbers; an empty amount counts as 0, and a value that is no number stops the sum with an
// EException.
//
// The data set totals walk every row: a window whose rows the central data module is deleting
// (TFSDM::DeletingItems) does not call them until it is done.
namespace DataSetTotals {

// --- number texts, Turkish whatever the machine's locale
// "1.234,50"
QString numberText(double value, int decimals);
// Whether an amount is zero when written with the given decimals (a float rest is).
bool isZeroAt(double amount, int decimals);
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

} // namespace DataSetTotals
