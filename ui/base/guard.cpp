/*
 * Keeps exceptions from reaching Qt. RunGuarded catches anything a handler throws and shows it as
 * an error report. The key filter and GuardedApplication send key handlers and every event
 * delivery through it.
 */
#include "ui/base/guard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

#include <exception>
#include <utility>

#include "ui/base/message_boxes.h"

namespace setout::ui {

bool RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("未知错误"));
    }
    return false;
}

namespace {

class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QWidget* target, std::function<void(int)> handler) : QObject(target), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses on the widget the filter was made for reach the handler; returning
        // false lets the key go on to that widget.
        if (watched == parent() && event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            RunGuarded([this, key] { handler_(key); });
        }
        return false;
    }

private:
    std::function<void(int)> handler_;
};

}  // namespace

void OnKeyDown(QWidget* target, std::function<void(int key)> handler) {
    // The filter is made a child of the target, so it is destroyed along with it.
    target->installEventFilter(new KeyDownFilter(target, std::move(handler)));
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

void ClickOnEnter(QWidget* field, QAbstractButton* button) {
    OnKeyDown(field, [button](int key) {
        if (IsEnterKey(key) && button->isEnabled()) button->click();
    });
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // When the delivery throws, the error is reported and the event counts as not handled.
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace setout::ui
