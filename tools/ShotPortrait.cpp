/*
 * Paints a 300 by 360 head-and-shoulders figure (an ellipse head over a closed cubic curve that
 * meets the bottom edge) and encodes it in memory in the given format at quality 90.
 */
#include "ShotPortrait.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

QByteArray shotPortrait(const QColor &background, const QColor &figure, const char *format)
{
    QImage image(300, 360, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(figure);
    p.drawEllipse(QPointF(150, 135), 70, 80);
    QPainterPath shoulders;
    shoulders.moveTo(30, 360);
    shoulders.cubicTo(40, 250, 260, 250, 270, 360);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}
