// The inverse-station window: station, side and offset of a point against
// the main window's table, the centre-line point there and its elevation.
// The tunnel windows drive it as well: they fill its two inputs, run
// Calculate and read its result boxes, which keep the last calculation.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace setout::ui {

class CaptionRestore;
class SetoutApp;

// How one calculation ended; the result boxes tell the rest.
enum class InverseOutcome {
    Found,
    NotFound,    // the five result boxes read "点不在线路范围内"
    EmptyTable,  // "线路要素表数据缺失，请补充完整" was shown, no box changed
};

class TForm3 : public QWidget {
    Q_OBJECT

public:
    explicit TForm3(SetoutApp& app);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;  // X
    QLabel* Label2;
    QLineEdit* Edit2;  // Y
    QLabel* Label3;    // heading of the results
    QLabel* Label4;
    QLineEdit* Edit3;  // station
    QLabel* Label5;
    QLineEdit* Edit4;  // "左边距=…" / "右边距=…"
    QLabel* Label6;
    QLineEdit* Edit5;  // centre-line X
    QLabel* Label7;
    QLineEdit* Edit6;  // centre-line Y
    QLabel* Label8;
    QLineEdit* Edit7;  // elevation
    QPushButton* Button1;
    QProgressBar* Gauge1;  // shown while a calculation runs
    QTimer* Timer1;        // puts "计算" back one tick after a calculation

    // The calculation of Button1 on the main table and the profile table as
    // they are at the call. Raises ConversionError for an X or Y that is no
    // number (nothing changed then) and for a bad cell of the table. The
    // busy caption and the bar are put back on every exit. Esc pressed in
    // this window while the search runs stops it: the five result boxes
    // read "已取消" and Cancelled is raised.
    InverseOutcome Calculate();

    // Calculate; a cancelled search ends quietly.
    void Button1Click();
    void Timer1Timer();

private:
    void EndCalculation(bool completed);

    SetoutApp& app_;
    CaptionRestore* restore_;
};

}  // namespace setout::ui
