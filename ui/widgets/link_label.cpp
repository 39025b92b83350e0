/*
 * A link-styled label whose clicked signal fires only when a left-button release lands inside it,
 * so pressing and then dragging off the label does not click.
 */
#include "ui/widgets/link_label.h"

#include <QMouseEvent>

#include "ui/widgets/widget_style.h"

namespace setout::ui {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    SetTextColor(this, kBlue);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace setout::ui
