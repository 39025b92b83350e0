// The single vertical curve calculator: on the left one curve given by its
// grade-change point, grades and radius, with its elements and the
// elevations along it; on the right one straight grade. Each half lists its
// elevations into a workbook or, in single-point mode, tells the elevation
// of one station. It works without the vertical-curve table.
#pragma once

#include <QWidget>

#include <functional>

#include "automation/outputs/run_hooks.h"
#include "automation/spreadsheet/myExcel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace setout::ui {

class LinkLabel;
class SetoutApp;

class TFormshuquxian : public QWidget {
    Q_OBJECT

public:
    explicit TFormshuquxian(SetoutApp& app);

    // 纵坡为圆曲线或者抛物线: the curve half.
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;  // station of the grade-change point
    QLabel* Label2;
    QLineEdit* Edit2;  // its elevation
    QLabel* Label3;
    QLineEdit* Edit3;  // grade before, percent
    QLabel* Label4;
    QLineEdit* Edit4;  // grade after, percent
    QLabel* Label5;
    QLineEdit* Edit5;  // radius
    QLabel* Label6;
    QLineEdit* Edit6;      // step, or the wanted station
    QCheckBox* CheckBox1;  // single point
    QPushButton* Button1;  // 显示参数
    QPushButton* Button2;  // the list to a workbook
    QLabel* Label8;        // shape and ω
    QLabel* Label9;        // length
    QLabel* Label10;       // tangent length
    QLabel* Label11;       // external distance
    QLabel* Label21;       // start and end station
    QLabel* Label12;       // what the grade-change point is

    QProgressBar* Gauge1;  // between the halves

    // 单向直线坡: the straight-grade half.
    QGroupBox* GroupBox2;
    QLabel* Label13;
    QLineEdit* Edit7;  // start station
    QLabel* Label14;
    QLineEdit* Edit8;  // elevation at the start
    QLabel* Label15;
    QLineEdit* Edit9;  // grade, percent
    QLabel* Label16;
    QLineEdit* Edit10;  // end station
    QLabel* Label17;
    QLineEdit* Edit11;     // step, or the wanted station
    QCheckBox* CheckBox2;  // single point
    QPushButton* Button3;  // the list to a workbook

    QLabel* Label20;     // how to ask for one station
    LinkLabel* Label19;  // 帮助

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Label19Click();

private:
    void CreateCurveHalf();
    void CreateGradeHalf();
    // Runs one of the two lists with the gauge and the closing message;
    // the other list cannot start meanwhile.
    void RunList(const char* what, const std::function<RunOutcome(Spreadsheet&, const RunHooks&)>& list);
};

}  // namespace setout::ui
