/*
 * Builds the diagram dialog: an IntersectionDiagram handed to HoldPicture, with the context-help
 * title button removed.
 */
#include "ui/tools/Unit11.h"

#include "ui/widgets/tool_pictures.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

TForm11::TForm11(SetoutApp&) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("交点转线元曲线起点示意图"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Image1 = Named<IntersectionDiagram>("Image1");
    HoldPicture(this, Image1);
}

}  // namespace setout::ui
