#include "ui/cad/drawing_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace setout::ui {

using drawing::Point2;
using drawing::Primitive;

namespace {

const QColor kGround{33, 40, 48};
const QColor kCrosshair{200, 200, 200};
const QColor kMarker{255, 220, 0};
constexpr int kPickBox = 5;     // half the side of the box at the crosshair
constexpr int kMarkerSize = 7;  // half the side of a snap marker
constexpr double kSnapPixels = 10;
constexpr double kMinTextPixels = 4;  // smaller texts are left out of the picture
constexpr int kPanSettleMs = 60;

QRgb RgbOf(const drawing::Color& c) {
    const int32_t rgb = c.rgb != drawing::kNoTrueColor ? c.rgb : drawing::AciToRgb(c.aci);
    return qRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

struct Batch {
    std::vector<QLineF> lines;
    std::vector<QPointF> dots;
};

void DrawMarker(QPainter& p, Snap::Kind kind, QPointF at) {
    const double s = kMarkerSize;
    const QRectF square(at.x() - s, at.y() - s, 2 * s, 2 * s);
    switch (kind) {
    case Snap::Kind::End: p.drawRect(square); break;
    case Snap::Kind::Mid:
        p.drawPolygon(
            QPolygonF({QPointF(at.x(), at.y() - s), QPointF(at.x() + s, at.y() + s), QPointF(at.x() - s, at.y() + s)}));
        break;
    case Snap::Kind::Centre: p.drawEllipse(square); break;
    case Snap::Kind::Node:
        p.drawEllipse(square);
        p.drawLine(square.topLeft(), square.bottomRight());
        p.drawLine(square.topRight(), square.bottomLeft());
        break;
    case Snap::Kind::Insertion:
        p.drawRect(square);
        p.drawRect(square.adjusted(s / 2, s / 2, -s / 2, -s / 2));
        break;
    case Snap::Kind::Quadrant:
        p.drawPolygon(QPolygonF({QPointF(at.x(), at.y() - s), QPointF(at.x() + s, at.y()), QPointF(at.x(), at.y() + s),
                                 QPointF(at.x() - s, at.y())}));
        break;
    case Snap::Kind::Intersection:
        p.drawLine(square.topLeft(), square.bottomRight());
        p.drawLine(square.topRight(), square.bottomLeft());
        break;
    case Snap::Kind::Perpendicular:
        p.drawLine(square.bottomLeft(), square.bottomRight());
        p.drawLine(square.bottomLeft(), square.topLeft());
        p.drawPolyline(QPolygonF({QPointF(at.x() - s, at.y()), at, QPointF(at.x(), at.y() + s)}));
        break;
    case Snap::Kind::Tangent:
        // A circle with the line that touches it on top.
        p.drawEllipse(QPointF(at.x(), at.y() + s / 4), 0.75 * s, 0.75 * s);
        p.drawLine(QPointF(at.x() - s, at.y() - s / 2), QPointF(at.x() + s, at.y() - s / 2));
        break;
    case Snap::Kind::Nearest:
        p.drawLine(square.topLeft(), square.topRight());
        p.drawLine(square.topRight(), square.bottomLeft());
        p.drawLine(square.bottomLeft(), square.bottomRight());
        p.drawLine(square.bottomRight(), square.topLeft());
        break;
    }
}

}  // namespace

DrawingCanvas::DrawingCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DrawingCanvas"));
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kPanSettleMs);
    connect(settle_, &QTimer::timeout, this, &DrawingCanvas::viewChanged);
}

void DrawingCanvas::setScene(std::shared_ptr<const DrawingScene> scene, bool fit) {
    scene_ = std::move(scene);
    if (fit) zoomExtents();
    viewChanged();
}

void DrawingCanvas::setLayerVisible(std::vector<bool> visible) {
    layerVisible_ = std::move(visible);
    viewChanged();
}

void DrawingCanvas::zoomExtents() {
    fitPending_ = true;
    fit();
}

void DrawingCanvas::fit() {
    centre_ = {};
    scale_ = 1;
    if (scene_ && !scene_->flat().extents.empty) {
        const drawing::Extents& e = scene_->flat().extents;
        centre_ = {(e.min.x + e.max.x) / 2, (e.min.y + e.max.y) / 2};
        const double w = e.max.x - e.min.x, h = e.max.y - e.min.y;
        const double fx = w > 0 ? width() / w : 0, fy = h > 0 ? height() / h : 0;
        const double f = (fx > 0 && fy > 0) ? std::min(fx, fy) : std::max(fx, fy);
        if (f > 0) scale_ = f * 0.95;
    }
    viewChanged();
}

void DrawingCanvas::setView(const Point2& centre, double scale) {
    fitPending_ = false;
    centre_ = centre;
    scale_ = std::clamp(scale, 1e-12, 1e12);
    viewChanged();
}

void DrawingCanvas::setSnapOn(bool on) {
    snapOn_ = on;
    if (cursor_) trackCursor(*cursor_);
    update();
}

void DrawingCanvas::setSnapKinds(SnapKinds kinds) {
    snapKinds_ = kinds;
    if (cursor_) trackCursor(*cursor_);
    update();
}

void DrawingCanvas::setSnapFrom(std::optional<Point2> from) {
    snapFrom_ = from;
    if (cursor_) trackCursor(*cursor_);
    update();
}

void DrawingCanvas::setPicking(bool picking) {
    picking_ = picking;
    panFrom_.reset();
}

QPointF DrawingCanvas::toScreen(const Point2& w) const {
    return {width() / 2.0 + (w.x - centre_.x) * scale_, height() / 2.0 - (w.y - centre_.y) * scale_};
}

Point2 DrawingCanvas::toWorld(const QPointF& s) const {
    return {centre_.x + (s.x() - width() / 2.0) / scale_, centre_.y - (s.y() - height() / 2.0) / scale_};
}

std::optional<Snap> DrawingCanvas::snapAt(const QPointF& screen) const {
    if (!snapOn_ || !scene_) return std::nullopt;
    return scene_->snapNear(toWorld(screen), kSnapPixels / scale_, layerVisible_, SnapQuery{snapKinds_, snapFrom_});
}

QPixmap DrawingCanvas::renderScene() const {
    QPixmap picture(size());
    picture.fill(kGround);
    if (!scene_) return picture;
    QPainter p(&picture);
    const Point2 a = toWorld(QPointF(0, height())), b = toWorld(QPointF(width(), 0));
    const std::vector<uint32_t> shown = scene_->primitivesIn({a.x, a.y, b.x, b.y});
    const auto& primitives = scene_->flat().primitives;
    const auto& boxes = scene_->boxes();
    auto visible = [&](int32_t layer) {
        return layer < 0 || static_cast<size_t>(layer) >= layerVisible_.size() || layerVisible_[layer];
    };

    // toScreen, inline: it runs for every point on screen.
    const double hw = width() / 2.0, hh = height() / 2.0, cx = centre_.x, cy = centre_.y, s = scale_;
    auto screen = [=](const Point2& w) { return QPointF(hw + (w.x - cx) * s, hh - (w.y - cy) * s); };

    std::unordered_map<QRgb, Batch> batches;
    std::vector<uint32_t> texts, fills;
    const WorldBox view{a.x, a.y, b.x, b.y};
    for (uint32_t i : shown) {
        const Primitive& prim = primitives[i];
        if (!visible(prim.layer) || prim.points.empty()) continue;
        if (prim.kind == Primitive::Kind::Text) {
            if (prim.height * scale_ >= kMinTextPixels) texts.push_back(i);
            continue;
        }
        if (drawing::Unbounded(prim)) {
            if (const auto part = ClipUnbounded(prim, view))
                batches[RgbOf(prim.color)].lines.emplace_back(screen(part->first), screen(part->second));
            continue;
        }
        const WorldBox& box = boxes[i];
        const double pixels = std::max(box.x1 - box.x0, box.y1 - box.y0) * scale_;
        if (prim.kind == Primitive::Kind::Fill) {
            // One too small to see is the dot of its boundary.
            if (pixels >= 1.5) fills.push_back(i);
            continue;
        }
        Batch& batch = batches[RgbOf(prim.color)];
        if (prim.kind == Primitive::Kind::Point || pixels < 1.5) {
            batch.dots.push_back(screen(prim.points.front()));
            continue;
        }
        // A small curve needs no more points than about twice its size in
        // pixels; points closer than a pixel to the last one drawn are
        // passed over.
        const size_t n = prim.points.size();
        const size_t stride = std::max<size_t>(1, n / std::max<size_t>(4, static_cast<size_t>(pixels * 2)));
        QPointF last = screen(prim.points.front());
        const QPointF first = last;
        for (size_t k = stride; k < n + stride - 1; k += stride) {
            const size_t at = std::min(k, n - 1);
            const QPointF next = screen(prim.points[at]);
            if (at + 1 < n && std::abs(next.x() - last.x()) < 1 && std::abs(next.y() - last.y()) < 1) continue;
            batch.lines.emplace_back(last, next);
            last = next;
        }
        if (prim.closed && prim.points.size() > 2) batch.lines.emplace_back(last, first);
    }
    // Fills lie under the lines and texts; rings inside rings are holes.
    // Points closer than a pixel to the last one taken are passed over.
    p.setPen(Qt::NoPen);
    for (uint32_t i : fills) {
        const Primitive& prim = primitives[i];
        QPainterPath area;
        area.setFillRule(Qt::OddEvenFill);
        size_t ring = 0;
        QPointF last;
        for (size_t k = 0; k < prim.points.size(); ++k) {
            const bool starts = k == 0 || (ring < prim.rings.size() && prim.rings[ring] == k);
            const QPointF at = screen(prim.points[k]);
            if (starts) {
                if (k > 0) {
                    area.closeSubpath();
                    ++ring;
                }
                area.moveTo(at);
            } else if (std::abs(at.x() - last.x()) >= 1 || std::abs(at.y() - last.y()) >= 1) {
                area.lineTo(at);
            } else {
                continue;
            }
            last = at;
        }
        area.closeSubpath();
        p.fillPath(area, QColor(RgbOf(prim.color)));
    }
    for (const auto& [rgb, batch] : batches) {
        p.setPen(QPen(QColor(rgb), 0));
        if (!batch.lines.empty()) p.drawLines(batch.lines.data(), static_cast<int>(batch.lines.size()));
        if (!batch.dots.empty()) p.drawPoints(batch.dots.data(), static_cast<int>(batch.dots.size()));
    }
    for (uint32_t i : texts) {
        const Primitive& prim = primitives[i];
        p.setPen(QColor(RgbOf(prim.color)));
        QFont font = p.font();
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(prim.height * scale_))));
        p.setFont(font);
        p.save();
        p.translate(toScreen(prim.points.front()));
        p.rotate(-prim.rotation);
        const QStringList lines = QString::fromStdString(prim.text).split('\n');
        const double step = prim.height * scale_ * 5 / 3;
        for (int k = 0; k < lines.size(); ++k) p.drawText(QPointF(0, k * step), lines[k]);
        p.restore();
    }
    return picture;
}

void DrawingCanvas::paintEvent(QPaintEvent*) {
    if (!cacheValid_ || cache_.size() != size()) {
        cache_ = renderScene();
        cacheValid_ = true;
        cacheShift_ = {};
    }
    QPainter p(this);
    if (!cacheShift_.isNull()) p.fillRect(rect(), kGround);
    p.drawPixmap(cacheShift_, cache_);
    if (!cursor_) return;
    const QPointF c = *cursor_;
    p.setPen(QPen(kCrosshair, 0));
    p.drawLine(QPointF(0, c.y()), QPointF(width(), c.y()));
    p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), height()));
    p.drawRect(QRectF(c.x() - kPickBox, c.y() - kPickBox, 2 * kPickBox, 2 * kPickBox));
    if (snap_) {
        p.setPen(QPen(kMarker, 2));
        DrawMarker(p, snap_->kind, toScreen(snap_->p));
    }
}

void DrawingCanvas::resizeEvent(QResizeEvent*) {
    if (fitPending_) fit();
    else viewChanged();
}

void DrawingCanvas::wheelEvent(QWheelEvent* event) {
    const QPointF at = event->position();
    const Point2 w = toWorld(at);
    fitPending_ = false;
    scale_ *= std::pow(1.2, event->angleDelta().y() / 120.0);
    scale_ = std::clamp(scale_, 1e-12, 1e12);
    centre_ = {w.x - (at.x() - width() / 2.0) / scale_, w.y + (at.y() - height() / 2.0) / scale_};
    viewChanged();
    trackCursor(at);
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && picking_) {
        const std::optional<Snap> s = snapAt(event->position());
        const Point2 w = s ? s->p : toWorld(event->position());
        emit picked(w.x, w.y);
        return;
    }
    if (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton) {
        panFrom_ = event->position().toPoint();
        panMoved_ = false;
    }
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (panFrom_) {
        const QPoint d = event->position().toPoint() - *panFrom_;
        centre_ = {centre_.x - d.x() / scale_, centre_.y + d.y() / scale_};
        fitPending_ = false;
        panFrom_ = event->position().toPoint();
        panMoved_ = true;
        cacheShift_ += d;
        settle_->start();
    }
    trackCursor(event->position());
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent*) {
    if (panFrom_ && panMoved_) viewChanged();
    panFrom_.reset();
}

void DrawingCanvas::leaveEvent(QEvent*) {
    cursor_.reset();
    snap_.reset();
    update();
}

void DrawingCanvas::viewChanged() {
    settle_->stop();
    cacheValid_ = false;
    update();
}

void DrawingCanvas::trackCursor(const QPointF& screen) {
    cursor_ = screen;
    snap_ = panFrom_ ? std::nullopt : snapAt(screen);
    const Point2 w = toWorld(screen);
    emit cursorMoved(w.x, w.y);
    update();
}

}  // namespace setout::ui
