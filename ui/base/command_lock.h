// Controls switched off for the life of a command and given back their own
// state afterwards, on every exit. Locks count per control, so commands that
// overlap (a batch letting events run while another command starts and
// ends) never leave a control off, nor turn on one that was off before the
// first of them began.
#pragma once

#include <QAction>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace setout::ui {

class CommandLock {
public:
    CommandLock(std::initializer_list<QWidget*> widgets, std::initializer_list<QAction*> actions = {});
    ~CommandLock();
    CommandLock(const CommandLock&) = delete;
    CommandLock& operator=(const CommandLock&) = delete;

private:
    std::vector<QWidget*> widgets_;
    std::vector<QAction*> actions_;
};

}  // namespace setout::ui
