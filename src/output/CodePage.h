#pragma once

#include <QByteArray>
#include <QString>

// Text in a single-byte code page (the CSV files' Windows code page, the character printers'
// DOS code page). A character the code page lacks becomes "?", so one odd letter never breaks
// a file or a print job.
namespace CodePage {
// Whether the name (such as "windows-1254", "IBM857") is known here.
bool isKnown(const QString &name);
// Throws EException with a Turkish message when the code page is unknown.
QByteArray encode(const QString &text, const QString &name);
} // namespace CodePage
