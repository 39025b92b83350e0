// Controls switched off for the life of a command and given back their own
// state afterwards, on every exit. Nested uses restore in turn, so a control
// that an outer command switched off stays off until that command ends.
#pragma once

#include <QWidget>

#include <utility>
#include <vector>

namespace setout::ui {

class DisabledWhile {
public:
    explicit DisabledWhile(std::vector<QWidget*> widgets) {
        for (QWidget* w : widgets) {
            // The widget's own setting, not the one inherited from a parent.
            was_.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
            w->setEnabled(false);
        }
    }
    ~DisabledWhile() {
        for (auto it = was_.rbegin(); it != was_.rend(); ++it) it->first->setEnabled(it->second);
    }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    std::vector<std::pair<QWidget*, bool>> was_;
};

}  // namespace setout::ui
