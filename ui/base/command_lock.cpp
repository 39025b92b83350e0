#include "ui/base/command_lock.h"

#include <QVariant>

namespace setout::ui {

namespace {

constexpr const char* kLocks = "setoutLocks";
constexpr const char* kEnabledBefore = "setoutEnabledBeforeLock";

// The first lock remembers the control's own state and switches it off; the
// last unlock puts that state back.
template <typename Control, typename OwnState>
void Lock(Control* c, OwnState ownState) {
    int locks = c->property(kLocks).toInt();
    if (locks == 0) c->setProperty(kEnabledBefore, ownState(c));
    c->setProperty(kLocks, locks + 1);
    c->setEnabled(false);
}

template <typename Control>
void Unlock(Control* c) {
    int locks = c->property(kLocks).toInt() - 1;
    c->setProperty(kLocks, locks);
    if (locks == 0) c->setEnabled(c->property(kEnabledBefore).toBool());
}

// A widget's own setting, not the one inherited from its parent.
bool OwnWidgetState(QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
bool OwnActionState(QAction* a) { return a->isEnabled(); }

}  // namespace

CommandLock::CommandLock(std::initializer_list<QWidget*> widgets, std::initializer_list<QAction*> actions)
    : widgets_(widgets), actions_(actions) {
    for (QWidget* w : widgets_) Lock(w, OwnWidgetState);
    for (QAction* a : actions_) Lock(a, OwnActionState);
}

CommandLock::~CommandLock() {
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) Unlock(*it);
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) Unlock(*it);
}

}  // namespace setout::ui
