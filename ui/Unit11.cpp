/*
 * Builds a fixed-size, margin-free window that holds only the intersection diagram picture,
 * without a help button and centred on the screen.
 */
#include "Unit11.h"

#include <QVBoxLayout>

#include "tool_pictures.h"
#include "widget_style.h"

namespace setout::ui {

TForm11::TForm11(SetoutApp&) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("交点转线元曲线起点示意图"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Image1 = Named<IntersectionDiagram>("Image1");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(Image1);
    page->setSizeConstraint(QLayout::SetFixedSize);
    CentreOnScreen(this);
}

}  // namespace setout::ui
