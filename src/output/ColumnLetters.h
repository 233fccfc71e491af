#pragma once

#include <QString>

// A spreadsheet column number (1 = "A") as its letters. Only two letters are ever written:
// every number past 702 gives "ZZ", and 0 or less gives "A".
namespace ColumnLetters {
QString of(int column);
}
