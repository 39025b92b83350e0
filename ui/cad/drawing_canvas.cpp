/*
 * The drawing window's canvas maps world to screen through a centre point and a scale in pixels
 * per unit, with screen y pointing down. The drawn scene is cached in a picture that is marked
 * stale on any view or scene change, repainted whole when stale, and only shifted with its
 * uncovered strips repainted after a pan. Mouse moves keep the last cursor position and its snap,
 * which the setters re-evaluate, and a paint overlays the crosshair, pick box and snap marker on
 * the cached picture. The fit-pending flag keeps refitting on resize until the wheel, a pan or
 * setView moves the view.
 */
#include "ui/cad/drawing_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/cad/scene_painter.h"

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

// Moves the pixels of a 32-bit picture by (dx, dy); what moves out is lost,
// what is uncovered keeps its old pixels.
void ShiftPixels(QImage& picture, int dx, int dy) {
    const int w = picture.width(), h = picture.height();
    // Bytes of each row that stay in the picture; the caller keeps |dx| below the width and |dy|
    // below the height, or this count turns negative. With dx = 3 on a width of 100, 97 pixels are
    // copied from x 0 to x 3.
    const size_t bytes = static_cast<size_t>(w - std::abs(dx)) * 4;
    auto move = [&](int y) {
        const uchar* from = picture.constScanLine(y - dy) + std::max(-dx, 0) * 4;
        std::memmove(picture.scanLine(y) + std::max(dx, 0) * 4, from, bytes);
    };
    // Rows are copied away from the direction of travel, bottom up when moving down, so no source
    // row is overwritten before it is read; memmove handles the overlap within one row.
    if (dy > 0)
        for (int y = h - 1; y >= dy; --y) move(y);
    else
        for (int y = 0; y < h + dy; ++y) move(y);
}

// Each snap kind gets its own outline around `at`; with a half side of 7 pixels the square is 14
// pixels across.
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
    // The system cursor is hidden because paintEvent draws a crosshair in its place.
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole widget with the picture, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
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
    // Resizes keep calling fit until the wheel, a pan or setView clears this flag.
    fitPending_ = true;
    fit();
}

void DrawingCanvas::fit() {
    centre_ = {};
    scale_ = 1;
    // Example: extents 0..100 by 0..50 on a 400 by 300 canvas give fx 4 and fy 6, so the scale is
    // 4 times 0.95 = 3.8. A flat drawing, such as one vertical line, fits by its one non-zero
    // side; a single point keeps scale 1 centred on it.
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
    // The last cursor position is snapped again under the new setting so the marker shown stays
    // current.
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
    // A pan that was started by a press is dropped when picking starts or stops.
    panFrom_.reset();
}

QPointF DrawingCanvas::toScreen(const Point2& w) const {
    // Example: centre (10, 20), scale 2 on a 200 by 100 canvas puts world (15, 20) at screen (110,
    // 50); world y is subtracted because screen y grows downward.
    return {width() / 2.0 + (w.x - centre_.x) * scale_, height() / 2.0 - (w.y - centre_.y) * scale_};
}

Point2 DrawingCanvas::toWorld(const QPointF& s) const {
    return {centre_.x + (s.x() - width() / 2.0) / scale_, centre_.y - (s.y() - height() / 2.0) / scale_};
}

std::optional<Snap> DrawingCanvas::snapAt(const QPointF& screen) const {
    if (!snapOn_ || !scene_) return std::nullopt;
    // The aperture is 10 pixels turned into world units, so at scale 4 it reaches 2.5 units.
    return scene_->snapNear(toWorld(screen), kSnapPixels / scale_, layerVisible_, SnapQuery{snapKinds_, snapFrom_});
}

QImage DrawingCanvas::renderScene() const {
    QImage picture(size(), QImage::Format_RGB32);
    paintAfresh(picture);
    return picture;
}

void DrawingCanvas::paintAfresh(QImage& picture) const {
    picture.fill(kGround);
    if (scene_) PaintScene(*scene_, layerVisible_, {centre_, scale_}, picture, picture.rect());
}

void DrawingCanvas::panBy(const QPoint& pixels) {
    // Dragging 10 pixels right at scale 2 moves the centre 5 units left; the shift is added up
    // rather than marking the cache stale, so picture can reuse pixels.
    centre_ = {centre_.x - pixels.x() / scale_, centre_.y + pixels.y() / scale_};
    fitPending_ = false;
    cacheShift_ += pixels;
    update();
}

const QImage& DrawingCanvas::picture() {
    // A shift of a whole width or height leaves nothing to reuse, and ShiftPixels needs a smaller
    // one, so those cases repaint everything like a stale or resized cache.
    if (!cacheValid_ || cache_.size() != size() || std::abs(cacheShift_.x()) >= width() ||
        std::abs(cacheShift_.y()) >= height()) {
        if (cache_.size() != size()) cache_ = QImage(size(), QImage::Format_RGB32);
        paintAfresh(cache_);
        cacheValid_ = true;
    } else if (!cacheShift_.isNull()) {
        // What the pan uncovered: a column the whole height and a row beside it.
        const int dx = cacheShift_.x(), dy = cacheShift_.y();
        ShiftPixels(cache_, dx, dy);
        // Example: dx 20 and dy -10 on 200 by 100 give a column at x 0..19 over the full height
        // and a row at x 20..199, y 90..99; the row leaves out the column so the corner is painted
        // once.
        const QRect column(dx > 0 ? 0 : width() + dx, 0, std::abs(dx), height());
        const QRect row(dx > 0 ? dx : 0, dy > 0 ? 0 : height() + dy, width() - std::abs(dx), std::abs(dy));
        for (const QRect& strip : {column, row}) {
            if (strip.isEmpty()) continue;
            {
                // The painter is scoped so it ends before PaintScene draws into the same image,
                // since a paint device takes one active painter at a time.
                QPainter p(&cache_);
                p.fillRect(strip, kGround);
            }
            if (scene_) PaintScene(*scene_, layerVisible_, {centre_, scale_}, cache_, strip);
        }
    }
    // The shift is consumed here in every branch, so the next call starts from a picture matching
    // the current view.
    cacheShift_ = {};
    return cache_;
}

void DrawingCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture());
    if (!cursor_) return;
    const QPointF c = *cursor_;
    // Pen width 0 is Qt's cosmetic one-pixel line.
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
    // A notch reports 120, so each notch zooms by 1.2; two notches up give 240 and a factor of
    // 1.44.
    scale_ *= std::pow(1.2, event->angleDelta().y() / 120.0);
    scale_ = std::clamp(scale_, 1e-12, 1e12);
    // The centre is solved from the world point under the cursor so that point stays under it
    // after the zoom.
    centre_ = {w.x - (at.x() - width() / 2.0) / scale_, w.y + (at.y() - height() / 2.0) / scale_};
    viewChanged();
    trackCursor(at);
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event) {
    // A left click while picking emits the snapped point, or the raw world point without a snap,
    // and starts no pan.
    if (event->button() == Qt::LeftButton && picking_) {
        const std::optional<Snap> s = snapAt(event->position());
        const Point2 w = s ? s->p : toWorld(event->position());
        emit picked(w.x, w.y);
        return;
    }
    if (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton) {
        panFrom_ = event->position().toPoint();
    }
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (panFrom_) {
        // Each move pans by the distance since the previous move, then makes the current position
        // the new start.
        panBy(event->position().toPoint() - *panFrom_);
        panFrom_ = event->position().toPoint();
    }
    trackCursor(event->position());
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent*) { panFrom_.reset(); }

void DrawingCanvas::leaveEvent(QEvent*) {
    cursor_.reset();
    snap_.reset();
    update();
}

void DrawingCanvas::viewChanged() {
    cacheValid_ = false;
    update();
}

void DrawingCanvas::trackCursor(const QPointF& screen) {
    cursor_ = screen;
    // No snap is searched or shown while dragging a pan.
    snap_ = panFrom_ ? std::nullopt : snapAt(screen);
    const Point2 w = toWorld(screen);
    emit cursorMoved(w.x, w.y);
    update();
}

}  // namespace setout::ui
