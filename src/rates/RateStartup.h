#pragma once

#include <QDate>
#include <QString>
#include <QVector>

class TFSDM;

// What the rates need once the company database is open: one row per day and currency
// (a unique index, made once), the main currency's rate of the day held, and the currency
// list's seed when it is opened empty.
namespace RateStartup {

// Runs the steps below in order; called by start-up after the data modules are made.
void run(TFSDM &sdm);

struct Duplicate
{
    QDate day;
    QString code;
    int rows = 0;
};
// The (day, code) pairs that have more than one rate row.
QVector<Duplicate> duplicates(TFSDM &sdm);
// The message naming them.
QString duplicatesMessage(const QVector<Duplicate> &found);

// The one-time step of the unique index on DOVIZISL (TARIH, KODU). A database that holds
// duplicate rows keeps them: they are reported (error report) and the step is left for the
// next start. True when the index is there.
bool ensureUniqueDayIndex(TFSDM &sdm);

// The currency list data set (tDoviz) fills the empty table when it opens without a condition.
void installCurrencySeed(TFSDM &sdm);

} // namespace RateStartup
