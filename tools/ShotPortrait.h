#pragma once

#include <QByteArray>
#include <QColor>

// A plain portrait placeholder for the pictures of members: head and shoulders in `figure` on
// `background`, encoded as `format` ("PNG", "JPG").
QByteArray shotPortrait(const QColor &background, const QColor &figure, const char *format);
