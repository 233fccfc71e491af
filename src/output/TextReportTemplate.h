#pragma once

#include <QString>
#include <QStringList>

// The parts of a text template that are read before any value is filled in: its kind (by
// name), the SQL line and the printer codes.
namespace TextReportTemplate {

enum class Kind {
    Form,   // ".RPF": one record
    List,   // ".LST": a list
    Report, // ".RPR": a stored report of the report catalogue
    Other,
};
Kind kindOf(const QString &name);

// The line that announces the SQL statement on the next line.
bool isSqlMarker(const QString &line);
// The statement as run: every "BUGUN" becomes today's literal, and the extra conditions (when
// any) go after every "WHERE " followed by " AND ".
QString prepareSql(QString sql, const QString &todayLiteral, const QString &extraWhere);

// Printer codes: the text from a "<" to the next ">" becomes blanks, and the characters it
// encodes (three digits each, blanks ignored) are put in front of them, so the visible text keeps
// its columns. `wrong` is set when a group was not a number (that code ends there).
QString expandPrinterCodes(const QString &line, bool *wrong = nullptr);

inline const char *wrongPrinterCodeText()
{
    return "Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı";
}

} // namespace TextReportTemplate
