#pragma once

#include <QString>

class QWidget;

// Shows the window, lets it lay itself out, and writes what it shows as a PNG; prints
// "wrote <path>" or "FAILED <path>". The window stays shown.
bool saveShot(QWidget &window, const QString &path);
