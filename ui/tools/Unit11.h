// The diagram explaining the intersection-point tool: how JD1, JD2, the
// tangent lengths and the sought curve start lie on the road.
#pragma once

#include <QDialog>

namespace setout::ui {

class IntersectionDiagram;
class SetoutApp;

class TForm11 : public QDialog {
    Q_OBJECT

public:
    explicit TForm11(SetoutApp& app);

    IntersectionDiagram* Image1;
};

}  // namespace setout::ui
