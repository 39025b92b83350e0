// The intersection-point diagram: the road from Bp over JD1 and JD2 to Ep,
// each corner rounded by a curve that leaves the straight a tangent length
// before the intersection point, and the curve start at JD2 that the tool
// finds.
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "ui/widgets/picture_painting.h"
#include "ui/widgets/tool_pictures.h"

namespace setout::ui {

namespace {

QPointF Towards(QPointF from, QPointF to, double distance) {
    QPointF d = to - from;
    return from + d / std::hypot(d.x(), d.y()) * distance;
}

// Marks the tangent from `jd` to `end` with `name`, beside the straight on
// the side away from the curve.
void TangentLabel(QPainter& p, QPointF jd, QPointF end, QPointF otherEnd, const QString& name) {
    QPointF d = end - jd;
    QPointF normal = QPointF(-d.y(), d.x()) / std::hypot(d.x(), d.y());
    QPointF inside = otherEnd - jd;
    if (normal.x() * inside.x() + normal.y() * inside.y() > 0) normal = -normal;
    CentredText(p, (jd + end) / 2 + normal * 15, name);
}

}  // namespace

IntersectionDiagram::IntersectionDiagram() { MakePicture(this, 837, 367); }

void IntersectionDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    BeginPicture(p, *this);
    QFont f = font();
    f.setPixelSize(15);
    p.setFont(f);

    const QPointF bp(40, 320), jd1(250, 70), jd2(600, 300), ep(805, 95);
    const double t1 = 90, t2 = 110;
    const QPointF ts1 = Towards(jd1, bp, t1), te1 = Towards(jd1, jd2, t1);
    const QPointF start2 = Towards(jd2, jd1, t2), te2 = Towards(jd2, ep, t2);

    // The straights through the intersection points.
    p.setPen(QPen(kPictureGuide, 1.5, Qt::DashLine));
    p.drawPolyline(QPolygonF({bp, jd1, jd2, ep}));

    // The road: straights and the two curves.
    QPainterPath road(bp);
    road.lineTo(ts1);
    road.quadTo(jd1, te1);
    road.lineTo(start2);
    road.quadTo(jd2, te2);
    road.lineTo(ep);
    p.setPen(QPen(kPictureRoad, 3));
    p.drawPath(road);
    ArrowHead(p, te2, ep, 14);

    p.setPen(kPictureText);
    for (QPointF at : {bp, jd1, jd2, ep, ts1, te1, te2}) PointMark(p, at);
    CentredText(p, bp + QPointF(-8, 22), QStringLiteral("Bp"));
    CentredText(p, ep + QPointF(10, -18), QStringLiteral("Ep"));
    CentredText(p, jd1 + QPointF(0, -22), QStringLiteral("JD1(x1,y1)"));
    CentredText(p, jd2 + QPointF(0, 24), QStringLiteral("JD2(x2,y2)"));
    TangentLabel(p, jd1, ts1, te1, QStringLiteral("T1"));
    TangentLabel(p, jd1, te1, ts1, QStringLiteral("T1"));
    TangentLabel(p, jd2, start2, te2, QStringLiteral("T2"));
    TangentLabel(p, jd2, te2, start2, QStringLiteral("T2"));

    // Direction of travel, beside the first straight.
    const QPointF along = Towards(bp, jd1, 1) - bp, right(-along.y(), along.x());
    const QPointF from = bp + along * 45 - right * 24, to = from + along * 80;
    p.drawLine(from, to);
    ArrowHead(p, from, to);
    p.drawText(QPointF(from.x() + 40, from.y() + 8), QStringLiteral("线路前进方向"));

    // The sought curve start.
    p.setPen(QPen(kPictureMark, 2));
    PointMark(p, start2, 5);
    const QPointF caption(360, 335);
    const QPointF tail = caption + QPointF(50, -12), tip = Towards(start2, tail, 9);
    p.drawLine(tail, tip);
    ArrowHead(p, tail, tip, 12);
    CentredText(p, caption, QStringLiteral("所求曲线起点(Xn,Yn)：JD2前T2处"));

    p.setPen(kPictureText);
    p.drawText(QPointF(520, 30), QStringLiteral("实线：线路中线　虚线：交点连线"));
}

}  // namespace setout::ui
