#pragma once

#include "core/FieldKind.h"

#include <QString>
#include <QStringList>

class SqlDialect;
class TDDSet;
class TMorvaniDB;

// The tab strip under a list grid, shared by the standard list forms: its captions and the
// condition of a chosen tab. The window only shows the captions and reloads on a change.
namespace TabStrip {

// "&0 HEPSI" followed by "&" n " " value for each row of the tab query (first column, n from
// 1), or by the fixed captions when there is no query; empty when there is no tab field. The
// query is the administrator's (form settings), not a user's input. When it fails, `error`
// gets the database's text and the strip holds the all tab only.
QStringList captions(TMorvaniDB *db, const QString &tabField, const QString &tabSql,
                     const QStringList &fixedCaptions, QString *error);

// Kind of the tab field in the list's data set; a field named TARIH that the data set lacks
// is read as a date.
FieldKind fieldKind(const TDDSet &dataSet, const QString &tabField);

// The tab filter of a chosen caption over the list's data set ("" for the all tab).
QString filter(const QString &tabCaption, const QString &tabField, const TDDSet &dataSet,
               const SqlDialect &d);

} // namespace TabStrip
