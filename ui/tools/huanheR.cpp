/*
 * Builds the transition-radius window. The inputs for Ls, A and one known end radius sit on the
 * left, and a fixed note of explanation sits on the right. The two radio buttons choose which end
 * radius is sought, and they change the label and color of the known-radius field. Button1Click
 * passes that choice as a RadiusMode to TransitionEndRadius. It then shows either the radius or
 * the infinite-radius message, depending on the result's infinite flag.
 */
#include "ui/tools/huanheR.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/messages.h"
#include "core/tools/survey_tools.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/widgets/labeled_edit.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// LabeledEdit keeps its caption as a separate widget in EditLabel, so the caption has to be added
// to the column above the field.
void AddLabeled(QBoxLayout* column, LabeledEdit* edit) {
    column->addWidget(edit->EditLabel);
    column->addWidget(edit);
}

}  // namespace

TforR::TforR(SetoutApp&) {
    setObjectName(QStringLiteral("forR"));
    setWindowTitle(QStringLiteral("完整及非完整缓和曲线半径计算工具"));
    MakeToolWindow(this, true);

    LabeledEdit1 = new LabeledEdit("LabeledEdit1", QStringLiteral("缓和曲线长Ls"), "384");
    LabeledEdit2 = new LabeledEdit("LabeledEdit2", QStringLiteral("缓和曲线参数A"), "240");
    RadioGroup1 = Named<QGroupBox>("RadioGroup1", QStringLiteral("求R大或者R小曲线半径"));
    RadioButton1 = Named<QRadioButton>("RadioButton1", QStringLiteral("求R大半径"));
    RadioButton2 = Named<QRadioButton>("RadioButton2", QStringLiteral("求R小半径"));
    // RadioButton1 starts checked to match LabeledEdit3's first label and its maroon color; the
    // two must change together if the default changes.
    RadioButton1->setChecked(true);
    auto* modes = new QVBoxLayout(RadioGroup1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    LabeledEdit3 = new LabeledEdit("LabeledEdit3", QStringLiteral("请输入R小半径"), "100");
    SetTextColor(LabeledEdit3->EditLabel, kMaroon);
    Button1 = Named<QPushButton>("Button1", QStringLiteral("计算"));
    LabeledEdit5 = new LabeledEdit("LabeledEdit5", QStringLiteral("结果显示"), QString());
    MakeOutputBox(LabeledEdit5);

    Memo1 = MakeNote(
        "Memo1",
        {"说明：", "本程序的计算原理是根据公式，", "Ls=A*A/R小 - A*A/R大。计算非", "完整、完整缓和曲线两端的半",
         "径，R小表示Ls小半径端，R大", "表示Ls大半径端。R小、Ls、", "A不可以为0，R大可以输入0，若",
         "R大=0则表示无穷大，此时曲线", "为完整的缓和曲线或者求出R大", "的绝对数值为非常大比如超过1",
         "亿，此时也可以视为完整缓和", "曲线。", "       本程序配合我的《新版Qelvane程序》，可以计算非完",
         "整缓和曲线两端半径参数，验证", "缓和曲线是否完整非常方便。"},
        kNoteGreen);

    auto* inputs = new QVBoxLayout;
    AddLabeled(inputs, LabeledEdit1);
    AddLabeled(inputs, LabeledEdit2);
    inputs->addWidget(RadioGroup1);
    AddLabeled(inputs, LabeledEdit3);
    inputs->addWidget(Button1);
    AddLabeled(inputs, LabeledEdit5);
    inputs->addStretch(1);
    auto* page = new QHBoxLayout(this);
    page->addLayout(inputs, 2);
    page->addWidget(Memo1, 3);
    FixClientSize(this, QSize(475, 312));
    CentreOnScreen(this);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TforR::Button1Click));
    // Enter in the known-radius field presses Button1.
    ClickOnEnter(LabeledEdit3, Button1);
    // The connection uses clicked and not toggled, so a setChecked made in code does not change
    // the label of LabeledEdit3.
    connect(RadioButton1, &QRadioButton::clicked, this, Guarded(this, &TforR::RadioButton1Click));
    connect(RadioButton2, &QRadioButton::clicked, this, Guarded(this, &TforR::RadioButton2Click));
}

// A field that is no number goes to the general error report; so does the
// zero divisor of finding R小, after the result's label has changed.
void TforR::Button1Click() {
    // The three fields are read before the try, so a field that is not a number leaves the method
    // without being caught here.
    double length = FieldNumber(LabeledEdit1), parameter = FieldNumber(LabeledEdit2);
    double known = FieldNumber(LabeledEdit3);
    bool findLarge = RadioButton1->isChecked();
    TransitionRadius r;
    try {
        // With the defaults Ls = 384, A = 240 and R小 = 100, A²/R小 = 576, so A²/R大 = 576 − 384 =
        // 192, which gives R大 = 57600 / 192 = 300.
        r = TransitionEndRadius(findLarge ? RadiusMode::FindLarge : RadiusMode::FindSmall, length, parameter, known);
    } catch (const SurveyError& e) {
        // After a SurveyError, the result field and its label keep what they held before.
        ShowMessage(Text(e.what()));
        return;
    } catch (const ArithmeticError&) {
        // The label is switched to R小 before the rethrow, while the value field keeps its old
        // text.
        LabeledEdit5->EditLabel->setText(QStringLiteral("R小半径为"));
        throw;
    }
    LabeledEdit5->EditLabel->setText(findLarge ? QStringLiteral("R大半径为") : QStringLiteral("R小半径为"));
    // r.infinite is checked first, so no number is shown when the result stands for an infinite
    // radius.
    if (r.infinite) LabeledEdit5->setText(Text(msg::kRadiusInfinite));
    else ShowNumber(LabeledEdit5, r.radius);
    ShowMessage(Text(msg::kCalculationDone));
}

// The colors mark which radius is being asked for: maroon for R小 and blue for R大. Switching does
// not clear the result field.
void TforR::RadioButton1Click() {
    LabeledEdit3->EditLabel->setText(QStringLiteral("请输入R小半径"));
    SetTextColor(LabeledEdit3->EditLabel, kMaroon);
}

void TforR::RadioButton2Click() {
    LabeledEdit3->EditLabel->setText(QStringLiteral("请输入R大半径"));
    SetTextColor(LabeledEdit3->EditLabel, kBlue);
}

}  // namespace setout::ui
