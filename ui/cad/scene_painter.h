// Painting a drawing scene into a picture: the primitives in view in their
// colours, fills under the lines and readable texts on top. What is smaller
// than a pixel and a half is one dot, set straight into the picture, so that
// a view of a whole drawing of a million entities costs a pass over their
// sketches rather than a million shapes; the rest are lines batched by colour.
#pragma once

#include <QImage>
#include <QRect>

#include <vector>

#include "ui/cad/drawing_scene.h"

namespace setout::ui {

// `centre` in the middle of the picture, at `scale` pixels per unit.
struct SceneView {
    drawing::Point2 centre;
    double scale = 1;
};

// Paints into `area` of `picture` (32 bits a pixel, opaque, its ground there
// already) what a picture of the whole view shows there; the rest of the
// picture stays as it is.
void PaintScene(const DrawingScene& scene, const std::vector<bool>& layerVisible, const SceneView& view,
                QImage& picture, const QRect& area);

}  // namespace setout::ui
