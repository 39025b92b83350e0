// The structure diagram: the road runs up the picture, forward being up;
// the structure crosses it at O with its axis turned β clockwise from the
// forward tangent. Corners 1 and 3 end the forward (upper) wall, 2 and 4
// the rear (lower) one; 1 and 2 lie left of the road.
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "ui/widgets/picture_painting.h"
#include "ui/widgets/tool_pictures.h"

namespace setout::ui {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// An arc of `radius` around `centre` from the direction `from` (degrees
// clockwise from up) turning clockwise through `sweep` degrees.
void ClockwiseArc(QPainter& p, QPointF centre, double radius, double from, double sweep) {
    QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts sixteenths of a degree anticlockwise from three o'clock.
    p.drawArc(box, static_cast<int>((90 - from) * 16), static_cast<int>(-sweep * 16));
}

QPointF Direction(double degreesFromUp) {
    return {std::sin(degreesFromUp * kDegree), -std::cos(degreesFromUp * kDegree)};
}

}  // namespace

StructureDiagram::StructureDiagram() { MakePicture(this, 462, 360); }

void StructureDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    BeginPicture(p, *this);
    QFont f = font();
    f.setPixelSize(14);
    p.setFont(f);

    const QPointF o(215, 170);
    const double beta = 65, h = 34, s = h / std::sin(beta * kDegree);
    const QPointF right = Direction(beta), forwardSide = Direction(beta - 90);
    const QPointF a = o + QPointF(0, -s), b = o + QPointF(0, s);
    const double d1 = 120, d2 = 120, d3 = 150, d4 = 150;
    const QPointF c1 = a - right * d1, c2 = b - right * d2, c3 = a + right * d3, c4 = b + right * d4;

    // The tangent at O and, near its top, the azimuth α from north.
    p.setPen(QPen(kPictureGuide, 1.5));
    p.drawLine(QPointF(o.x(), 22), QPointF(o.x(), 300));
    p.setPen(kPictureText);
    CentredText(p, QPointF(o.x() - 18, 292), QStringLiteral("切线"));
    const QPointF t(o.x(), 52), north = t + Direction(-35) * 42;
    p.setPen(QPen(kPictureText, 1, Qt::DashLine));
    p.drawLine(t, north);
    p.setPen(kPictureText);
    CentredText(p, north + QPointF(-6, -4), QStringLiteral("N"));
    ClockwiseArc(p, t, 24, -35, 35);
    CentredText(p, t + Direction(-17) * 34, QStringLiteral("α"));

    // The road, bending away from its tangent on both sides of O.
    QPainterPath road;
    for (double y = 300; y >= 20; y -= 4) {
        QPointF at(o.x() + 0.0018 * (y - o.y()) * (y - o.y()), y);
        if (road.elementCount() == 0) road.moveTo(at);
        else road.lineTo(at);
    }
    p.setPen(QPen(kPictureRoad, 3));
    p.drawPath(road);
    ArrowHead(p, road.pointAtPercent(0.97), road.currentPosition(), 14);
    CentredText(p, road.currentPosition() + QPointF(62, 6), QStringLiteral("线路前进方向"));

    // The structure's body and its dashed axis.
    p.setPen(QPen(kPictureMark, 2));
    p.drawPolygon(QPolygonF({c1, c3, c4, c2}));
    p.setPen(QPen(kPictureMark, 1.5, Qt::DashLine));
    p.drawLine(o - right * 140, o + right * 170);

    p.setPen(kPictureText);
    PointMark(p, o);
    CentredText(p, o + QPointF(-14, 10), QStringLiteral("O"));
    ClockwiseArc(p, o, 20, 0, beta);
    CentredText(p, o + Direction(beta / 2) * 31, QStringLiteral("β"));

    // The half-widths, square to the axis near its right end.
    const QPointF axisPoint = o + right * 112;
    for (double side : {1.0, -1.0}) {
        QPointF wall = axisPoint + forwardSide * (h * side);
        p.drawLine(axisPoint, wall);
        ArrowHead(p, axisPoint, wall, 7);
        CentredText(p, (axisPoint + wall) / 2 + right * 20, QStringLiteral("d/2"));
    }

    // The wall lengths from the tangent line, and the corner numbers.
    CentredText(p, (a + c1) / 2 + forwardSide * 14, QStringLiteral("d1"));
    CentredText(p, (a + c3) / 2 + forwardSide * 14, QStringLiteral("d3"));
    CentredText(p, (b + c2) / 2 - forwardSide * 14, QStringLiteral("d2"));
    CentredText(p, (b + c4) / 2 - forwardSide * 14, QStringLiteral("d4"));
    f.setBold(true);
    p.setFont(f);
    CentredText(p, c1 + QPointF(-12, -4), QStringLiteral("1"));
    CentredText(p, c2 + QPointF(-12, 8), QStringLiteral("2"));
    CentredText(p, c3 + QPointF(10, -8), QStringLiteral("3"));
    CentredText(p, c4 + QPointF(12, 6), QStringLiteral("4"));

    f.setBold(false);
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QPointF(12, 322), QStringLiteral("α：结构物与线路交点O处的线路切线方位角"));
    p.drawText(QPointF(12, 344), QStringLiteral("β：结构物轴线与切线的右夹角　d/2：涵身正截面半涵宽"));
}

}  // namespace setout::ui
