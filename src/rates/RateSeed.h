#pragma once

#include <QDate>

class TFSDM;

// Believable rates for a demonstration database: USD, EURO and GBP (added to DOVIZ when
// missing) on every day of a period, moving a little from day to day. Days that already hold
// a code keep their row.
namespace RateSeed {

// Writes the rates of the `days` days ending with `lastDay` in one transaction; returns the
// rows added.
int write(TFSDM &sdm, const QDate &lastDay, int days);

} // namespace RateSeed
