#pragma once

#include <QString>

// Amounts written in Turkish words, run together as cheques and invoices print them
// ("BinİkiYüzElli"), for the text reports.
namespace AmountInWords {

// The whole part of a number in words; empty for 0 and below. Up to 999 trillion.
QString number(double value);
// Lira and kuruş: the whole part + "TL" + "-" + the kuruş (rounded; 100 carries to the lira)
// + "KR" ("OnİkiTL-ElliKR").
QString money(double amount);

} // namespace AmountInWords
