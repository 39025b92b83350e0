#include "ui_test_support.h"

#include <QTimer>

namespace setout::ui {

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const RecordedMessage& m : log) out << m.text;
    return out;
}

void WithModal(QDialog& dialog, const std::function<void()>& inside, const std::function<void()>& trigger) {
    bool opened = false;
    QTimer timer;  // fires inside the dialog's own event loop
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        opened = dialog.isVisible() && dialog.isModal();
        inside();
        if (dialog.isVisible()) dialog.reject();
    });
    timer.start(0);
    trigger();
    timer.stop();
    EXPECT_TRUE(opened) << "the dialog was not shown modally";
}

std::string Cell(const TextGridModel& table, int col, int row) { return table.grid().cell(col, row); }

}  // namespace setout::ui

std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
