// The drawing area of the drawing window: the drawing on a dark ground in
// its colours, zoomed with the wheel about the cursor, panned with the
// middle button (and the left one when no pick waits), a crosshair, and
// object snap with its marker. What is drawn is kept in a picture and only
// painted again when the view or the drawing changes; moving the cursor
// repaints the crosshair and the marker alone; a pan shifts the picture and
// paints only the strips it uncovers.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "ui/cad/drawing_scene.h"

namespace setout::ui {

class DrawingCanvas : public QWidget {
    Q_OBJECT

public:
    explicit DrawingCanvas(QWidget* parent = nullptr);

    // A new scene (nullptr: nothing to show); the view stays unless `fit`.
    void setScene(std::shared_ptr<const DrawingScene> scene, bool fit);
    const DrawingScene* scene() const { return scene_.get(); }
    void setLayerVisible(std::vector<bool> visible);
    const std::vector<bool>& layerVisible() const { return layerVisible_; }

    void zoomExtents();
    // `centre` in the middle of the canvas at `scale` pixels per unit.
    void setView(const drawing::Point2& centre, double scale);
    double scale() const { return scale_; }
    void setSnapOn(bool on);
    bool snapOn() const { return snapOn_; }
    // The kinds of snap looked for while snap is on.
    void setSnapKinds(SnapKinds kinds);
    SnapKinds snapKinds() const { return snapKinds_; }
    // The point picked before, for perpendicular and tangent snaps.
    void setSnapFrom(std::optional<drawing::Point2> from);
    // While picking, a left click gives the picked point instead of panning.
    void setPicking(bool picking);

    // World and window positions under the current view.
    QPointF toScreen(const drawing::Point2& world) const;
    drawing::Point2 toWorld(const QPointF& screen) const;
    // The snap shown for the cursor at `screen`, if any.
    std::optional<Snap> snapAt(const QPointF& screen) const;
    std::optional<Snap> shownSnap() const { return snap_; }

    // Moves the view by `pixels` on the screen, as a drag of the mouse does.
    void panBy(const QPoint& pixels);
    // Paints the drawing into a picture of the canvas's size; what a frame
    // costs (the benchmark calls it).
    QImage renderScene() const;
    // The picture the canvas shows, brought up to date: painted afresh after
    // a change of the view or the drawing, or shifted after a pan.
    const QImage& picture();

signals:
    // The world point under the cursor, for the status bar.
    void cursorMoved(double x, double y);
    // A left click while picking: the snapped point when a marker shows.
    void picked(double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void viewChanged();
    void fit();
    void trackCursor(const QPointF& screen);
    void paintAfresh(QImage& picture) const;

    std::shared_ptr<const DrawingScene> scene_;
    std::vector<bool> layerVisible_;
    drawing::Point2 centre_;   // world point at the middle of the canvas
    double scale_ = 1;         // pixels per drawing unit
    bool fitPending_ = false;  // fit again on resize until the user moves the view
    bool snapOn_ = true;
    SnapKinds snapKinds_ = kAllSnapKinds;
    std::optional<drawing::Point2> snapFrom_;
    bool picking_ = false;

    QImage cache_;
    bool cacheValid_ = false;
    QPoint cacheShift_;  // how far a pan moved the view since the picture was brought up to date
    std::optional<QPointF> cursor_;
    std::optional<Snap> snap_;
    std::optional<QPoint> panFrom_;
};

}  // namespace setout::ui
