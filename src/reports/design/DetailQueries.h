#pragma once

#include <QStringList>

class ReportDesign;
class TDDSet;
class TMorvaniDB;

// The detail data of a design: the statement of its variable "SQLD" opened into the data set of
// slot "frDB2" and that of "SQLD2" into "frDB3". Their rows follow the master row through the
// design's "MFIELD" and "DFIELD" when the report is laid out.
namespace DetailQueries {

struct Result
{
    bool first = false; // "SQLD" opened
    bool second = false; // "SQLD2" opened
    // The link messages ("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?" …) and the
    // errors of the statements; the report runs on without what failed.
    QStringList messages;
};

Result open(const ReportDesign &design, TMorvaniDB &db, int seconds, TDDSet &first, TDDSet &second);

} // namespace DetailQueries
