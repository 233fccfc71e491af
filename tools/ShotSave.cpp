/*
 * Shows the window, processes pending events so its layout takes effect, grabs it and writes a
 * PNG, reporting the outcome on stdout.
 */
#include "ShotSave.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

bool saveShot(QWidget &window, const QString &path)
{
    window.show();
    QApplication::processEvents();
    const QPixmap shot = window.grab();
    const bool ok = !shot.isNull() && shot.save(path, "PNG");
    if (shot.isNull())
        std::fprintf(stderr, "empty picture of %s\n", qPrintable(window.objectName()));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}
