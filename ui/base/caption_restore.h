// Sets a calculate button's caption back to "计算" one tick of a 1000 ms
// timer after the calculation armed it. The window's Timer1Timer is Tick().
#pragma once

#include <QObject>

class QAbstractButton;
class QTimer;

namespace setout::ui {

class CaptionRestore : public QObject {
    Q_OBJECT

public:
    // The timer is created disabled, named "Timer1", as a child of `parent`.
    CaptionRestore(QAbstractButton* button, QObject* parent);

    QTimer* timer() const { return timer_; }
    int pendingTicks() const { return pending_; }

    // One pending tick; (re)starts the timer.
    void Arm();
    // Disables the timer; the caption is left as it is.
    void Stop();
    // One timer tick: counts the pending tick down and, at 0, puts the
    // caption back to "计算" and disables the timer.
    void Tick();

private:
    QAbstractButton* button_;
    QTimer* timer_;
    int pending_ = 0;
};

}  // namespace setout::ui
