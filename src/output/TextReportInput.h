#pragma once

#include <QString>

class TDDSet;

// What a caller hands the text report engine for one run.
struct TextReportInput {
    // Template file name ("F401.rpr", "TFUYEKA.Lst", "TCIN.RPF") looked up in the "Tsr" folder
    // beside the program, or a full path.
    QString templateName;
    TDDSet *header = nullptr; // its current row fills placeholders on ordinary lines (may be null)
    TDDSet *band = nullptr;   // its rows fill the band line; null: the template's SQL line, if any
    QString title;            // the calling window's caption
    QString conditions;       // the query dialog's readable condition text ("" elsewhere)
    QString extraWhere;       // the query dialog's extra conditions for the template's SQL line
};
