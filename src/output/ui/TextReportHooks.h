#pragma once

#include <QString>
#include <QVector>

#include "output/TextTemplates.h"

class TFSDM;
class TFStdAdo;

// Connects the list windows to the text report engine: printing a record (".Rpf") or the list
// (".Lst") through its template, and the list template built from the window's columns.
namespace TextReportHooks {

void install(TFSDM &sdm);

// The window's shown columns in their order, with their titles.
QVector<TextTemplates::ListColumn> shownColumns(TFStdAdo &form);

} // namespace TextReportHooks
