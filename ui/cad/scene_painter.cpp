#include "ui/cad/scene_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace setout::ui {

using drawing::Point2;
using drawing::Primitive;

namespace {

constexpr double kMinTextPixels = 4;  // smaller texts are left out of the picture
constexpr double kDotPixels = 1.5;    // smaller primitives are a dot; smaller fills are left out

void AddFill(QPainter& p, const Primitive& prim, double pixels, QRgb colour, auto&& screen) {
    // Rings inside rings are holes. As with lines, a small ring needs no
    // more points than about twice the fill's size in pixels, and points
    // closer than a pixel to the last one taken are passed over.
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    const size_t most = static_cast<size_t>(std::clamp(pixels * 2, 4.0, 1e9));
    for (size_t ring = 0; ring <= prim.rings.size(); ++ring) {
        const size_t from = ring == 0 ? 0 : prim.rings[ring - 1];
        const size_t to = ring < prim.rings.size() ? prim.rings[ring] : prim.points.size();
        if (from >= to || to > prim.points.size()) continue;
        const size_t stride = std::max<size_t>(1, (to - from) / most);
        QPointF last = screen(prim.points[from]);
        area.moveTo(last);
        for (size_t k = from + stride; k < to + stride - 1; k += stride) {
            const QPointF at = screen(prim.points[std::min(k, to - 1)]);
            if (std::abs(at.x() - last.x()) < 1 && std::abs(at.y() - last.y()) < 1) continue;
            area.lineTo(at);
            last = at;
        }
        area.closeSubpath();
    }
    p.fillPath(area, QColor(colour));
}

// A polyline as lines: a small curve needs no more points than about twice
// its size in pixels, and points closer than a pixel to the last one drawn
// are passed over.
void AddLines(const Primitive& prim, double pixels, std::vector<QLineF>& lines, auto&& screen) {
    const size_t n = prim.points.size();
    const size_t stride = std::max<size_t>(1, n / static_cast<size_t>(std::clamp(pixels * 2, 4.0, 1e9)));
    QPointF last = screen(prim.points.front());
    const QPointF first = last;
    for (size_t k = stride; k < n + stride - 1; k += stride) {
        const size_t at = std::min(k, n - 1);
        const QPointF next = screen(prim.points[at]);
        if (at + 1 < n && std::abs(next.x() - last.x()) < 1 && std::abs(next.y() - last.y()) < 1) continue;
        lines.emplace_back(last, next);
        last = next;
    }
    if (prim.closed && n > 2) lines.emplace_back(last, first);
}

void AddText(QPainter& p, const Primitive& prim, QRgb colour, double scale, QPointF at) {
    p.setPen(QColor(colour));
    QFont font = p.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(prim.height * scale))));
    p.setFont(font);
    p.save();
    p.translate(at);
    p.rotate(-prim.rotation);
    const QStringList lines = QString::fromStdString(prim.text).split('\n');
    const double step = prim.height * scale * 5 / 3;
    for (int k = 0; k < lines.size(); ++k) p.drawText(QPointF(0, k * step), lines[k]);
    p.restore();
}

}  // namespace

void PaintScene(const DrawingScene& scene, const std::vector<bool>& layerVisible, const SceneView& view,
                QImage& picture, const QRect& area) {
    const double hw = picture.width() / 2.0, hh = picture.height() / 2.0;
    const double cx = view.centre.x, cy = view.centre.y, s = view.scale;
    auto screen = [=](const Point2& w) { return QPointF(hw + (w.x - cx) * s, hh - (w.y - cy) * s); };
    auto world = [=](double x, double y) { return Point2{cx + (x - hw) / s, cy - (y - hh) / s}; };
    // Rays and xlines are cut to the whole picture whatever the area, so
    // that an area paints them as the whole picture does; what is sought
    // for the area reaches a pixel beyond it, for what rounds into it.
    const Point2 a = world(0, picture.height()), b = world(picture.width(), 0);
    const WorldBox whole{a.x, a.y, b.x, b.y};
    const Point2 lo = world(area.left() - 1, area.bottom() + 2), hi = world(area.right() + 2, area.top() - 1);
    const WorldBox box{lo.x, lo.y, hi.x, hi.y};

    // A batch of lines for each colour of a visible style.
    const std::vector<SketchStyle>& styles = scene.styles();
    std::vector<int> batchOf(styles.size(), -1);  // hidden: -1
    std::vector<QRgb> colours;
    for (size_t k = 0; k < styles.size(); ++k) {
        const int32_t layer = styles[k].layer;
        if (layer >= 0 && static_cast<size_t>(layer) < layerVisible.size() && !layerVisible[layer]) continue;
        const QRgb rgb = 0xFF000000u | static_cast<QRgb>(styles[k].rgb);
        const auto at = std::find(colours.begin(), colours.end(), rgb);
        batchOf[k] = static_cast<int>(at - colours.begin());
        if (at == colours.end()) colours.push_back(rgb);
    }
    std::vector<std::vector<QLineF>> lines(colours.size());
    // The colour of the styles that are a dot when small (visible polylines
    // and points), 0 for the others.
    std::vector<QRgb> dotColour(styles.size(), 0);
    for (size_t k = 0; k < styles.size(); ++k)
        if (batchOf[k] >= 0 &&
            (styles[k].kind == Primitive::Kind::Polyline || styles[k].kind == Primitive::Kind::Point))
            dotColour[k] = colours[batchOf[k]];

    const auto& primitives = scene.flat().primitives;
    const auto& sketches = scene.sketches();
    const auto& boxes = scene.boxes();
    QPainter p(&picture);
    p.setClipRect(area);
    p.setPen(Qt::NoPen);
    for (uint32_t i : scene.fills()) {
        const Sketch& sk = sketches[i];
        const int batch = batchOf[sk.style];
        if (batch < 0 || !(sk.size * s >= kDotPixels) || !boxes[i].intersects(box)) continue;
        AddFill(p, primitives[i], sk.size * s, colours[batch], screen);
    }
    p.end();

    // Dots go straight into the picture, over the fills, where the painter
    // would put a point: the pixel its position rounds to (x + 0.5 cut to
    // an integer, which is its floor within the picture).
    uchar* const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const double left = area.left(), right = area.x() + area.width(), top = area.top(),
                 bottom = area.y() + area.height();
    auto put = [&](double x, double y, QRgb rgb) {
        if (x >= left && x < right && y >= top && y < bottom)
            reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride)[static_cast<int>(x)] = rgb;
    };
    std::vector<uint32_t> texts;
    auto take = [&](uint32_t i) {
        const Sketch& sk = sketches[i];
        const int batch = batchOf[sk.style];
        if (batch < 0 || std::isnan(sk.size)) return;
        const double pixels = sk.size * s;
        switch (styles[sk.style].kind) {
        case Primitive::Kind::Fill: return;
        case Primitive::Kind::Text:
            if (pixels >= kMinTextPixels) texts.push_back(i);
            return;
        case Primitive::Kind::Ray:
        case Primitive::Kind::XLine:
            if (const auto part = ClipUnbounded(primitives[i], whole))
                lines[batch].emplace_back(screen(part->first), screen(part->second));
            return;
        case Primitive::Kind::Point:
        case Primitive::Kind::Polyline:
            if (pixels >= kDotPixels) {
                AddLines(primitives[i], pixels, lines[batch], screen);
            } else {
                const QPointF at = screen(primitives[i].points.front());
                put(at.x() + 0.5, at.y() + 0.5, colours[batch]);
            }
            return;
        }
    };
    // Most primitives of a whole view are dots: they take the short way,
    // from the sketches' positions while those are off by less than a
    // sixteenth of a pixel.
    const bool sketchesFit = scene.sketchError() * s < 1.0 / 16;
    const float dotBelow = static_cast<float>(kDotPixels / s);
    const double ox = hw + (scene.sketchOrigin().x - cx) * s + 0.5, oy = hh - (scene.sketchOrigin().y - cy) * s + 0.5;
    auto paint = [&](uint32_t i) {
        const Sketch& sk = sketches[i];
        const QRgb rgb = dotColour[sk.style];
        if (rgb != 0 && sketchesFit && sk.size < dotBelow) put(ox + sk.x * s, oy - sk.y * s, rgb);
        else take(i);
    };
    if (scene.holdsAll(box)) {
        for (uint32_t i = 0; i < sketches.size(); ++i) paint(i);
    } else {
        for (uint32_t i : scene.primitivesIn(box)) paint(i);
    }

    p.begin(&picture);
    p.setClipRect(area);
    for (size_t c = 0; c < colours.size(); ++c) {
        if (lines[c].empty()) continue;
        p.setPen(QPen(QColor(colours[c]), 0));
        p.drawLines(lines[c].data(), static_cast<int>(lines[c].size()));
    }
    for (uint32_t i : texts)
        AddText(p, primitives[i], colours[batchOf[sketches[i].style]], s, screen(primitives[i].points.front()));
}

}  // namespace setout::ui
