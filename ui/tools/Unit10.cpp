/*
 * Builds the window that finds a curve start from two intersection points, and computes that
 * start. Button1, or Enter in Edit6, reads the six inputs and passes them to
 * IntersectionToElementStart. It shows the returned point's X, Y, station and azimuth in read-only
 * fields, with the azimuth also in degrees, minutes and seconds. The link label opens the diagram
 * window that the app holds.
 */
#include "ui/tools/Unit10.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/tools/survey_tools.h"
#include "ui/app/setout_app.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/tools/Unit11.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

// app_ is kept only to reach the diagram window from Label1Click.
TForm10::TForm10(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("交点转线元曲线起点参数"));
    MakeToolWindow(this, false);

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("JD1参数"));
    auto* jd1 = new QGridLayout(GroupBox1);
    Edit1 = AddFieldRow(jd1, "Edit1", QStringLiteral("X1="), "7355.431");
    Edit2 = AddFieldRow(jd1, "Edit2", QStringLiteral("Y1="), "6905.908");

    GroupBox2 = Named<QGroupBox>("GroupBox2", QStringLiteral("JD2参数"));
    auto* jd2 = new QGridLayout(GroupBox2);
    Edit3 = AddFieldRow(jd2, "Edit3", QStringLiteral("X2="), "8364.662");
    Edit4 = AddFieldRow(jd2, "Edit4", QStringLiteral("Y2="), "6418.178");
    Edit5 = AddFieldRow(jd2, "Edit5", QStringLiteral("JD2点里程"), "8505.991");
    // The station is typed as a plain number: K8+505.991 becomes 8505.991.
    Edit5->setToolTip(QStringLiteral("输入实数，例如K8+505.991，则输入8505.991"));
    Edit6 = AddFieldRow(jd2, "Edit6", QStringLiteral("T2切线长度"), "323.012");

    Button1 = Named<QPushButton>("Button1", QStringLiteral("计算"));
    Button1->setToolTip(QStringLiteral("填写完成JD1和JD2参数后，点击即可计算"));

    GroupBox3 = Named<QGroupBox>("GroupBox3", QStringLiteral("Xn、Yn的计算结果"));
    auto* result = new QGridLayout(GroupBox3);
    // Puts the label in column col and the read-only field in col + 1; with an empty label only
    // the field is placed, as for Edit11 under Edit10.
    auto output = [result](const QString& name, const QString& label, int row, int col) {
        auto* field = Named<QLineEdit>(name);
        MakeOutputBox(field);
        field->setMinimumWidth(110);
        if (!label.isEmpty()) result->addWidget(new QLabel(label), row, col, Qt::AlignRight);
        result->addWidget(field, row, col + 1);
        return field;
    };
    Edit7 = output("Edit7", QStringLiteral("Xn="), 0, 0);
    Edit8 = output("Edit8", QStringLiteral("Yn="), 0, 2);
    Edit9 = output("Edit9", QStringLiteral("XnYn里程="), 1, 0);
    Edit10 = output("Edit10", QStringLiteral("XnYn切线方位角="), 1, 2);
    // The unit label goes in column 4, to the right of Edit10 in column 3.
    result->addWidget(new QLabel(QStringLiteral("度")), 1, 4);
    Edit11 = output("Edit11", {}, 2, 2);

    Label1 = Named<LinkLabel>("Label1", QStringLiteral("交点转线元曲线起点示意图"));

    Memo1 = MakeNote("Memo1",
                     {"使用说明：", "       线元法计算的关键是第一段参数如何确定，而",
                      "本程序正是为解决此问题而编写。只要输入任意相", "邻交点参数即可计算出后一个交点曲线起点的四个",
                      "参数，将此四个参数拷贝到本程序的首页线元计算", "表格并填写其他的参数（其他参数根据图纸就非常",
                      "容易确定了)，确定了第一段曲线的所有参数，那么", "接下来行线元参数只要点击“文件”菜单下面的《辅",
                      "助填写平曲线部分要素》即可自动填写下一段线元", "的四个关键参数。若只有一个交点则把EP当JD1即可",
                      "也。", "         使用本程序解决不会用线元法计算坐标的测量",
                      "人员的难题，使用后就会发现线元法比交点法更简", "单，适用于任意线型的线路。详见下面示意图。"},
                     kNoteGreen);
    // Each note line stays on one line rather than wrapping.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* inputs = new QVBoxLayout;
    inputs->addWidget(GroupBox1);
    inputs->addWidget(GroupBox2);
    // Button1 sits at the right, under the JD2 group.
    inputs->addWidget(Button1, 0, Qt::AlignRight);
    inputs->addStretch(1);
    inputs->addWidget(Label1);
    auto* outputs = new QVBoxLayout;
    outputs->addWidget(GroupBox3);
    outputs->addWidget(Memo1, 1);
    auto* page = new QHBoxLayout(this);
    page->addLayout(inputs);
    page->addLayout(outputs, 1);
    FixClientSize(this, QSize(662, 415));
    CentreOnScreen(this);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm10::Button1Click));
    // Edit6 is the last input, so Enter there computes.
    ClickOnEnter(Edit6, Button1);
    connect(Label1, &LinkLabel::clicked, this, Guarded(this, &TForm10::Label1Click));
}

// Any failure, a field that is no number or JD1 on JD2, marks the four
// values invalid; the DMS text keeps what it showed.
void TForm10::Button1Click() {
    try {
        // The fields are read as arguments, so a field that fails to parse throws before any
        // result is shown.
        StationPoint p = IntersectionToElementStart(FieldNumber(Edit1), FieldNumber(Edit2), FieldNumber(Edit3),
                                                    FieldNumber(Edit4), FieldStation(Edit5), FieldNumber(Edit6));
        ShowNumber(Edit7, p.x);
        ShowNumber(Edit8, p.y);
        ShowNumber(Edit9, p.station);
        ShowNumber(Edit10, p.azimuth);
        // Edit11 is written last, only once the four numbers are shown.
        Edit11->setText(Text(DmsText(DegreesToDms(p.azimuth))));
    } catch (const std::exception&) {
        for (QLineEdit* output : {Edit7, Edit8, Edit9, Edit10}) output->setText(Text(msg::kResultInvalid));
        ShowMessage(Text(msg::kIntersectionInputError));
        return;
    }
    // Reached only when no exception was thrown.
    ShowMessage(Text(msg::kCalculationDone));
}

void TForm10::Label1Click() { ShowWindow(app_.form11()); }

}  // namespace setout::ui
