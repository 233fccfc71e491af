#pragma once

#include <QString>

class TDDSet;
class TMorvaniDB;

// A report's statement run into a data set with the report time-out ("Raporlar"/"Zaman Asimi
// Suresi"): the engine stops a statement that runs longer (the dialect of the connection
// knows how), and the connection's own time-out is back in force for the next statement.
class ReportQuery
{
public:
    enum class Outcome { Done, TimedOut, Failed };

    // Opens the statement (old-style SQL made runnable for the engine) in the data set.
    // seconds <= 0: no limit.
    static Outcome run(TMorvaniDB &db, TDDSet &ds, const QString &sql, int seconds, QString *error);

    // "Sorgu ... saniyede tamamlanamadı ..." for a time-out of that many seconds.
    static QString timedOutMessage(int seconds);
};
