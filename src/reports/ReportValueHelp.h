#pragma once

#include <QString>

class TMorvaniDB;
class ReportFile;

// The value help of the query dialog's value boxes: the nearest value of a field in the
// report's result above (or below) what was typed, with the row's name column when it has one.
class ReportValueHelp
{
public:
    struct Found
    {
        bool found = false;
        QString value;
        QString name; // ADI or NAME of the row, "" when the result has neither
        QString error;
    };

    // The field must be a column of the report's result (so typed text never names SQL); the
    // typed value reaches SQL through the literal builders.
    static Found nearest(TMorvaniDB &db, const ReportFile &report, const QString &field,
                         const QString &typed, bool upward);
};
