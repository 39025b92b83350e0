// The pictures of the survey tool windows, painted by our own code on a
// dark background: the labelled triangle of the cosine-rule tool, the
// intersection-point diagram and the structure diagram.
#pragma once

#include <QWidget>

namespace setout::ui {

// Vertices A lower left, B at the top, C lower right; side a from B to C,
// b from A to C, c from A to B; white on black.
class TrianglePicture : public QWidget {
public:
    TrianglePicture();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The road from Bp over JD1 and JD2 to Ep, the tangent lengths T1 and T2,
// the two curves and the sought curve start (Xn, Yn) T2 before JD2.
class IntersectionDiagram : public QWidget {
public:
    IntersectionDiagram();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A structure crossing the road: the road and its tangent at O with the
// azimuth α, the body with its dashed axis at the angle β, the half-widths
// d/2, the wall lengths d1 to d4 and the corners 1 to 4.
class StructureDiagram : public QWidget {
public:
    StructureDiagram();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace setout::ui
