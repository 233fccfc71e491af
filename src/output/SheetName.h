#pragma once

#include <QString>

// A title made a worksheet name: every character of ,\/*[]?():"' removed, cut to 30
// characters. Blanks stay. Also the base name of the exported file.
namespace SheetName {
QString of(const QString &title);
}
