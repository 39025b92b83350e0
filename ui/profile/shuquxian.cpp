/*
 * Builds the single vertical-curve and single-grade window and writes their lists to workbooks.
 * Two framed halves of labelled inputs sit either side of a vertical gauge, and the curve half can
 * also show its elements in five labels. Each export reads its fields as text, and the spacing box
 * stands for the station when its single-point box is checked. The fields go to a list runner
 * inside RunList, which holds both export buttons, opens the workbook and reports the outcome.
 */
#include "ui/profile/shuquxian.h"
#include "ui/base/command_lock.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "automation/outputs/single_curve_output.h"
#include "automation/spreadsheet/workbook_files.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// K3+030 may be typed as 3030 or as K3+030.
const QString kStationHint = QStringLiteral("K3+030,则输 3030 或 K3+030");
// A grade is the number before the percent sign, positive uphill and negative downhill.
const QString kGradeHint = QStringLiteral("上坡为正,下坡为负,如5%,则输 5,-4%,则输 -4");
const QString kSinglePointHint = QStringLiteral("选中可单点计算");

// One input of a half: its label in column 0 and its box in column 1 of
// `row`.
QLineEdit* AddInput(QGridLayout* grid, int row, QLabel*& label, const QString& labelName, const QString& caption,
                    const QString& boxName, const QString& text, const QString& hint = {}) {
    // The label is returned through the reference so that the caller's member is set, and the box
    // is the return value.
    label = Named<QLabel>(labelName, caption);
    auto* box = Named<QLineEdit>(boxName, text);
    box->setToolTip(hint);
    box->setFixedWidth(72);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

std::string Field(const QLineEdit* box) { return StdText(box->text()); }

// The spacing box holds the station itself for a single point.
std::string SpacingOrStation(const QLineEdit* box, const QCheckBox* singlePoint) {
    // Checked, the text is read as a station such as K3+030; unchecked, it is taken as typed, as a
    // spacing such as 10.
    return singlePoint->isChecked() ? StationFieldText(box) : Field(box);
}

}  // namespace

// The SetoutApp argument is unnamed and not used.
TFormshuquxian::TFormshuquxian(SetoutApp&) {
    setObjectName(QStringLiteral("Formshuquxian"));
    setWindowTitle(QStringLiteral("竖曲线高程计算v4.0"));
    MakeToolWindow(this, false);

    CreateCurveHalf();
    CreateGradeHalf();
    // The gauge stands upright between the two frames, and both lists report progress on it.
    Gauge1 = MakeListGauge(Qt::Vertical);
    Label20 = Named<QLabel>("Label20", QStringLiteral("单点计算时请在 \"批量计算间距\" 输入所求里程"));
    Label19 = Named<LinkLabel>("Label19", QStringLiteral("帮助"));

    auto* halves = new QHBoxLayout;
    halves->addWidget(GroupBox1);
    halves->addWidget(Gauge1);
    halves->addWidget(GroupBox2);
    auto* notes = new QHBoxLayout;
    notes->addWidget(Label20);
    notes->addStretch(1);
    notes->addWidget(Label19);
    auto* page = new QVBoxLayout(this);
    page->addLayout(halves, 1);
    page->addLayout(notes);
    FixClientSize(this, QSize(498, 345));
    CentreOnScreen(this);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TFormshuquxian::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TFormshuquxian::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TFormshuquxian::Button3Click));
    // The help link shows only a short message.
    connect(Label19, &LinkLabel::clicked, this, Guarded(this, &TFormshuquxian::Label19Click));
}

void TFormshuquxian::CreateCurveHalf() {
    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("纵坡为圆曲线或者抛物线"));
    auto* grid = new QGridLayout(GroupBox1);
    // The defaults make one sample curve: grade change at 3030 with elevation 427.68, grades of 5
    // and -4 percent, radius 2000 and a point every 10.
    Edit1 = AddInput(grid, 0, Label1, "Label1", QStringLiteral("变坡点里程"), "Edit1", "3030", kStationHint);
    Edit2 = AddInput(grid, 1, Label2, "Label2", QStringLiteral("变坡点高程"), "Edit2", "427.68");
    Edit3 = AddInput(grid, 2, Label3, "Label3", QStringLiteral("前坡坡度i1%"), "Edit3", "5", kGradeHint);
    Edit4 = AddInput(grid, 3, Label4, "Label4", QStringLiteral("后坡坡度 i2%"), "Edit4", "-4", kGradeHint);
    Edit5 = AddInput(grid, 4, Label5, "Label5", QStringLiteral("曲线半径R"), "Edit5", "2000");
    Edit6 = AddInput(grid, 5, Label6, "Label6", QStringLiteral("批量计算间距"), "Edit6", "10");

    CheckBox1 = Named<QCheckBox>("CheckBox1", QStringLiteral("单点计算"));
    CheckBox1->setToolTip(kSinglePointHint);
    // The single-point box sits beside the spacing box whose meaning it changes.
    grid->addWidget(CheckBox1, 5, 2);
    Button1 = Named<QPushButton>("Button1", QStringLiteral("显示参数"));
    Button2 = Named<QPushButton>("Button2", QStringLiteral("输出到Excel"));
    grid->addWidget(Button1, 6, 0, 1, 2);
    grid->addWidget(Button2, 6, 2);

    // The elements under the buttons, the start and end stations across the
    // whole frame, so that long stations fit.
    Label8 = Named<QLabel>("Label8", QStringLiteral("1、坡型"));
    Label9 = Named<QLabel>("Label9", QStringLiteral("2、曲线长"));
    Label10 = Named<QLabel>("Label10", QStringLiteral("3、切线长"));
    Label11 = Named<QLabel>("Label11", QStringLiteral("4、外距"));
    Label21 = Named<QLabel>("Label21", QStringLiteral("5、曲线里程区间"));
    grid->addWidget(Label8, 7, 0, 1, 2);
    grid->addWidget(Label9, 7, 2);
    grid->addWidget(Label10, 8, 0, 1, 2);
    grid->addWidget(Label11, 8, 2);
    grid->addWidget(Label21, 9, 0, 1, 3);
    Label12 = Named<QLabel>("Label12", QStringLiteral("变坡点指切线交点,高程里程也是指此点。"));
    grid->addWidget(Label12, 10, 0, 1, 3);
    // The empty row below takes any extra height, which keeps the filled rows at the top.
    grid->setRowStretch(11, 1);
}

void TFormshuquxian::CreateGradeHalf() {
    GroupBox2 = Named<QGroupBox>("GroupBox2", QStringLiteral("单向直线坡"));
    auto* grid = new QGridLayout(GroupBox2);
    Edit7 = AddInput(grid, 0, Label13, "Label13", QStringLiteral("直线起点里程"), "Edit7", "3030", kStationHint);
    Edit8 = AddInput(grid, 1, Label14, "Label14", QStringLiteral("直线起点高程"), "Edit8", "427.68");
    Edit9 = AddInput(grid, 2, Label15, "Label15", QStringLiteral("直线斜率i%"), "Edit9", "5", kGradeHint);
    // The end station has no hint, but Button3Click still reads it as a station field.
    Edit10 = AddInput(grid, 3, Label16, "Label16", QStringLiteral("直线结束里程"), "Edit10", "4030");
    Edit11 = AddInput(grid, 4, Label17, "Label17", QStringLiteral("批量计算间距"), "Edit11", "10");
    CheckBox2 = Named<QCheckBox>("CheckBox2", QStringLiteral("单点计算"));
    CheckBox2->setToolTip(kSinglePointHint);
    grid->addWidget(CheckBox2, 5, 0, 1, 2);
    Button3 = Named<QPushButton>("Button3", QStringLiteral("输出到Excel"));
    grid->addWidget(Button3, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
}

// 显示参数: the curve's elements from its station, grades and radius.
void TFormshuquxian::Button1Click() {
    // Six fields go in, including the spacing box's text, and five captions come back in the order
    // of the labels: grade type, curve length, tangent length, external distance and station
    // range.
    const std::array<std::string, 5> captions =
        CurveElementCaptions({StationFieldText(Edit1), Field(Edit2), Field(Edit3), Field(Edit4), Field(Edit5),
                              SpacingOrStation(Edit6, CheckBox1)});
    const std::array<QLabel*, 5> labels{Label8, Label9, Label10, Label11, Label21};
    for (size_t i = 0; i < labels.size(); ++i) labels[i]->setText(Text(captions[i]));
}

void TFormshuquxian::Button2Click() {
    // The captions are refreshed first, so the labels show the curve being listed; anything
    // Button1Click raises stops the list before a workbook is opened.
    Button1Click();
    // The last member tells the runner whether the sixth field is a spacing or one station.
    const SingleCurveFields fields{StationFieldText(Edit1),
                                   Field(Edit2),
                                   Field(Edit3),
                                   Field(Edit4),
                                   Field(Edit5),
                                   SpacingOrStation(Edit6, CheckBox1),
                                   CheckBox1->isChecked()};
    // The lambda captures fields by reference; RunList calls it before it returns, so fields is
    // still alive when the lambda runs.
    RunList(workbook_name::kCurveList,
            [&](Spreadsheet& sheet, const RunHooks& hooks) { return RunSingleCurveList(fields, sheet, hooks); });
}

void TFormshuquxian::Button3Click() {
    const GradeLineFields fields{StationFieldText(Edit7),
                                 Field(Edit8),
                                 Field(Edit9),
                                 StationFieldText(Edit10),
                                 SpacingOrStation(Edit11, CheckBox2),
                                 CheckBox2->isChecked()};
    RunList(workbook_name::kGradeList,
            [&](Spreadsheet& sheet, const RunHooks& hooks) { return RunGradeLineList(fields, sheet, hooks); });
}

void TFormshuquxian::RunList(const char* what, const std::function<RunOutcome(Spreadsheet&, const RunHooks&)>& list) {
    // Both export buttons are held for either list.
    CommandLock busy({Button2, Button3});
    // Write failures are reported in a titled error box.
    Spreadsheet sheet = CommandSpreadsheet(this, what, WriteFailureBox::TitledError);
    // Unlike the profile window's list, these hooks are given no cancel button.
    const RunOutcome outcome = list(sheet, WindowRunHooks(Gauge1, false));
    // A closing box titled 提示 and owned by this window follows only a completed list; otherwise an
    // empty ClosingBox is passed.
    TellOutcome(outcome, outcome.completed ? ClosingBox{this, QStringLiteral("提示")} : ClosingBox{});
}

void TFormshuquxian::Label19Click() { ShowMessage(QStringLiteral("请参考相关资料")); }

}  // namespace setout::ui
