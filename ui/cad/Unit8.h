// The drawing assistant: reads a run of X, Y pairs from the open sheet and
// draws them into the drawing as a chain of lines, with a remark text at
// every point when asked. A topmost window; the main window docks against
// its right edge when the user moves it.
#pragma once

#include <QWidget>

#include "automation/cad/drawing_assistant.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace setout::ui {

class SetoutApp;

class TForm8 : public QWidget {
    Q_OBJECT

public:
    explicit TForm8(SetoutApp& app);

    QGroupBox* GroupBox2;  // settings
    QLabel* Label1;
    QSpinBox* SpinEdit1;  // origin X
    QLabel* Label2;
    QSpinBox* SpinEdit2;  // origin Y
    QLabel* Label3;
    QLabel* Label4;
    QSpinBox* SpinEdit3;  // start row
    QLabel* Label5;
    QSpinBox* SpinEdit4;  // start column
    QLabel* Label6;
    QSpinBox* SpinEdit5;   // count
    QCheckBox* CheckBox1;  // automatic count
    QCheckBox* CheckBox2;  // start position from the active cell
    QGroupBox* GroupBox3;  // remarks
    QLabel* Label7;        // remark row once taken
    QLabel* Label8;        // remark column once taken
    QLabel* Label9;
    QSpinBox* SpinEdit6;   // text height
    QCheckBox* CheckBox3;  // remarks from the active cell
    QPushButton* Button1;  // draws
    QProgressBar* Gauge1;
    QGroupBox* GroupBox1;
    QPlainTextEdit* Memo1;
    QPushButton* SheetButton;  // shows the sheet window

    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void Button1Click();

    // The remark position taken by CheckBox3.
    CellAddress remarkCell() const { return remarkCell_; }
    // Move notifications received since creation.
    int moveCount() const { return moves_; }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    AssistantHooks Hooks();
    // Shows the sheet window without taking the focus and reads its file
    // again when it changed: before every read of the sheet.
    void ReadSheet();
    int SearchCount();
    void SheetReloaded();
    void TakeActiveCell();

    SetoutApp& app_;
    CellAddress remarkCell_;
    int moves_ = 0;
    bool drawing_ = false;
    bool searching_ = false;
    bool reactivate_ = false;
};

}  // namespace setout::ui
