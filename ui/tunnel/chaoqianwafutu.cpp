#include "ui/tunnel/chaoqianwafutu.h"

#include <QPainter>

#include <cmath>
#include <numbers>

#include "core/alignment/alignment.h"
#include "core/formats/samples.h"
#include "ui/widgets/picture_painting.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

constexpr int kWidth = 411;
constexpr int kHeight = 364;
// Section metres to pixels, and where O sits in the picture.
constexpr double kScale = 17.5;
const QPointF kOrigin(205, 219);

// Section coordinates (x up, y across to the right) in the picture.
QPointF OnPicture(double x, double y) { return kOrigin + QPointF(y * kScale, -x * kScale); }

// The point `inset` metres to the left of the element at `station`, which
// is inside the tunnel for an outline that runs counter-clockwise.
QPointF Beside(const Tinput& element, double station, double inset) {
    StationPoint p = PointOnElement(element, station);
    double left = (p.azimuth - 90) * std::numbers::pi / 180;
    return OnPicture(p.x + inset * std::cos(left), p.y + inset * std::sin(left));
}

QPolygonF Trace(const Tinput& element, double from, double to, double inset) {
    QPolygonF line;
    constexpr int kSteps = 40;
    for (int i = 0; i <= kSteps; ++i) line << Beside(element, from + (to - from) * i / kSteps, inset);
    return line;
}

}  // namespace

SectionFramePicture::SectionFramePicture() {
    MakePicture(this, kWidth, kHeight);
    // Feet, walls and crown of the sample outline, in its own order.
    const QColor colors[] = {Qt::magenta, Qt::green, Qt::red, Qt::green, Qt::magenta};
    TextGrid section = SampleSection();
    for (int row = 1; row <= CountElementRows(section); ++row) {
        Tinput element = ReadElementRow(section, row);
        outline_.push_back({Trace(element, element.startStation, element.endStation, 0), colors[(row - 1) % 5]});
    }
    Tinput rightWall = ReadElementRow(section, 2);
    travel_ = Trace(rightWall, rightWall.startStation + 2.5, rightWall.endStation - 3, 1.4);
}

void SectionFramePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    BeginPicture(p, *this);
    QFont f = font();
    f.setPixelSize(13);
    p.setFont(f);

    // The axes: the design centre line up, the design elevation line right.
    p.setPen(QPen(kPictureGuide, 1.5));
    const QPointF xFoot = OnPicture(-6.9, 0), xTip = OnPicture(10.6, 0);
    const QPointF yFoot = OnPicture(0, -10.4), yTip = OnPicture(0, 10.4);
    p.drawLine(xFoot, xTip);
    ArrowHead(p, xFoot, xTip);
    p.drawLine(yFoot, yTip);
    ArrowHead(p, yFoot, yTip);
    p.setPen(kPictureText);
    CentredText(p, xTip + QPointF(20, 4), QStringLiteral("X轴"));
    CentredText(p, yTip + QPointF(-16, -14), QStringLiteral("Y轴"));
    CentredText(p, OnPicture(-3.2, 0) + QPointF(38, 0), QStringLiteral("设计中心线"));
    CentredText(p, OnPicture(0, 4.6) + QPointF(0, 12), QStringLiteral("设计标高线"));
    CentredText(p, kOrigin + QPointF(-9, 10), QStringLiteral("O"));

    for (const Stroke& s : outline_) {
        p.setPen(QPen(s.color, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(s.points);
    }
    p.setPen(kPictureText);
    CentredText(p, outline_.front().points.front() + QPointF(14, 16), QStringLiteral("线路起点"));
    CentredText(p, outline_.back().points.back() + QPointF(-14, 16), QStringLiteral("线路终点"));

    // Counter-clockwise: from the start up the right wall.
    p.setPen(QPen(kPictureRoad, 2));
    p.drawPolyline(travel_);
    ArrowHead(p, travel_[travel_.size() - 2], travel_.back());
    p.setPen(kPictureRoad);
    CentredText(p, OnPicture(2.6, 4.4), QStringLiteral("线路走向"));

    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kPictureText);
    CentredText(p, QPointF(kWidth / 2.0, 16), QStringLiteral("隧道断面转平曲线建立坐标示意图"));
}

Tsuidaofutu::Tsuidaofutu(SetoutApp&) {
    setObjectName(QStringLiteral("suidaofutu"));
    setWindowTitle(QStringLiteral("自定义坐标系示意图"));
    MakeToolWindow(this, false);
    Image1 = Named<SectionFramePicture>("Image1");
    HoldPicture(this, Image1);
}

}  // namespace setout::ui
