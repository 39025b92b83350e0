/*
 * Sets a button's caption back to "计算" on the next tick of a one-second timer once Arm has set one
 * pending tick, then stops the timer.
 */
#include "ui/base/caption_restore.h"

#include <QAbstractButton>
#include <QTimer>

namespace setout::ui {

CaptionRestore::CaptionRestore(QAbstractButton* button, QObject* parent)
    : QObject(parent), button_(button), timer_(new QTimer(parent)) {
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &CaptionRestore::Tick);
}

void CaptionRestore::Arm() {
    pending_ = 1;
    timer_->start();
}

void CaptionRestore::Stop() { timer_->stop(); }

void CaptionRestore::Tick() {
    // A tick with nothing pending keeps the count at 0 instead of going negative, and still
    // restores the caption and stops the timer.
    if (pending_ > 0) --pending_;
    if (pending_ == 0) {
        button_->setText(QStringLiteral("计算"));
        timer_->stop();
    }
}

}  // namespace setout::ui
