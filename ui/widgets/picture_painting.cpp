/*
 * Drawing steps shared by the tool pictures; those that fill use the pen colour and restore the
 * painter afterwards.
 */
#include "ui/widgets/picture_painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>

#include <cmath>

namespace setout::ui {

void MakePicture(QWidget* picture, int width, int height) {
    picture->setFixedSize(width, height);
    // Qt then skips erasing the background, which BeginPicture's full fill makes unneeded.
    picture->setAttribute(Qt::WA_OpaquePaintEvent);
}

void BeginPicture(QPainter& p, const QWidget& picture) {
    p.fillRect(picture.rect(), kPictureBackground);
    p.setRenderHint(QPainter::Antialiasing);
}

void ArrowHead(QPainter& p, QPointF from, QPointF tip, double size) {
    QPointF d = tip - from;
    double length = std::hypot(d.x(), d.y());
    // A zero-length direction has no heading, so nothing is drawn.
    if (length == 0) return;
    QPointF along = d / length * size;
    // Each side reaches 0.45 of the size across: size 10 gives a head 10 long and 9 wide.
    QPointF across(-along.y() * 0.45, along.x() * 0.45);
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({tip, tip - along + across, tip - along - across}));
    p.restore();
}

void CentredText(QPainter& p, QPointF centre, const QString& text) {
    QRectF box = QFontMetricsF(p.font()).boundingRect(text);
    box.moveCenter(centre);
    p.drawText(box, Qt::AlignCenter, text);
}

void PointMark(QPainter& p, QPointF at, double radius) {
    p.save();
    p.setBrush(p.pen().color());
    p.drawEllipse(at, radius, radius);
    p.restore();
}

}  // namespace setout::ui
