// The picture of the section frame: how a tunnel outline becomes an
// alignment in a plane frame of the section itself.
#pragma once

#include <QColor>
#include <QPolygonF>
#include <QWidget>

#include <vector>

namespace setout::ui {

class SetoutApp;

// The sample outline on a dark ground (crown red, walls green, wall feet
// magenta), the X axis up along the design centre line and the Y axis right
// along the design elevation line crossing at O, the outline's start at the
// bottom right, its end at the bottom left and the counter-clockwise
// direction of travel up the right wall.
class SectionFramePicture : public QWidget {
public:
    SectionFramePicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Stroke {
        QPolygonF points;
        QColor color;
    };
    std::vector<Stroke> outline_;
    QPolygonF travel_;  // the arrow beside the right wall
};

class Tsuidaofutu : public QWidget {
    Q_OBJECT

public:
    explicit Tsuidaofutu(SetoutApp& app);

    SectionFramePicture* Image1;
};

}  // namespace setout::ui
