// The application's general error report. Every handler that the user can
// start runs inside RunGuarded: an error that escapes it is shown with its
// own text in a modal box with OK, and whatever the handler changed before
// the failing step stays. Qt itself never sees an exception.
//
// Handlers are plain member functions that may throw; the guard sits where
// Qt calls them (the slot made by Guarded, the key filter of OnKeyDown, and
// GuardedApplication::notify for event overrides). A window that drives
// another window's handler calls it directly, so an error there ends the
// driving command too, as it would for the user's own click.
#pragma once

#include <QApplication>

#include <functional>

class QAbstractButton;
class QWidget;

namespace setout::ui {

// Runs `handler`; any exception becomes the general error report. Returns
// false when the handler failed.
bool RunGuarded(const std::function<void()>& handler);

// A slot that runs obj->handler() inside the guard, e.g.
//   connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm1::Button3Click));
// The signal's arguments are dropped.
template <class Obj>
auto Guarded(Obj* obj, void (Obj::*handler)()) {
    return [obj, handler] { RunGuarded([obj, handler] { (obj->*handler)(); }); };
}

// Calls handler(key) inside the guard for every key pressed in `target`
// (Qt key codes); the key still goes on to the target.
void OnKeyDown(QWidget* target, std::function<void(int key)> handler);

// Return and the keypad's Enter: the key code 13 of the table windows.
bool IsEnterKey(int key);

// Enter in `field` clicks `button` while it is enabled: a window's
// calculation runs from its last input as from its button.
void ClickOnEnter(QWidget* field, QAbstractButton* button);

// The QApplication of the program: it runs every event delivery inside the
// guard, so that an error escaping an event override is reported too.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace setout::ui
