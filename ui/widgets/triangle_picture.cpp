// The cosine-rule tool's triangle.
#include <QPainter>

#include "ui/widgets/picture_painting.h"
#include "ui/widgets/tool_pictures.h"

namespace setout::ui {

// Paints the cosine-rule triangle: a black fill, a white two-pixel outline through three fixed
// points, bold upright vertex letters, then italic side letters placed by offsets from those
// points.
TrianglePicture::TrianglePicture() { MakePicture(this, 230, 160); }

void TrianglePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    // A and C share y = 132, so side b is horizontal, and B at y = 26 is the apex above it.
    const QPointF a(28, 132), b(128, 26), c(206, 132);
    p.setPen(QPen(Qt::white, 2));
    p.drawPolygon(QPolygonF({a, b, c}));
    // Starts from the widget's own font and changes only its size and style, so the family follows
    // the widget.
    QFont f = font();
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    CentredText(p, a + QPointF(-12, 10), QStringLiteral("A"));
    CentredText(p, b + QPointF(0, -14), QStringLiteral("B"));
    CentredText(p, c + QPointF(12, 10), QStringLiteral("C"));
    f.setBold(false);
    f.setItalic(true);
    p.setFont(f);
    // Each side's letter sits outside the side, opposite its vertex.
    CentredText(p, (b + c) / 2 + QPointF(14, -6), QStringLiteral("a"));
    CentredText(p, (a + c) / 2 + QPointF(0, 14), QStringLiteral("b"));
    CentredText(p, (a + b) / 2 + QPointF(-14, -6), QStringLiteral("c"));
}

}  // namespace setout::ui
