/*
 * Implements the manual tunnel check: finding the base point of a measured point's section and
 * converting the measured point into the section's own plane frame. BasePointFromMeasured drives
 * the inverse-station window by writing Xa and Ya into its input boxes, calling Calculate, and
 * copying the centre-line point, the elevation and the side back into this window.
 * ConvertToSection then reads the six coordinate boxes and the side box and writes Xn and Yn. The
 * one-key window calls these two in that order through the same boxes, so the boxes act as state
 * shared between the windows. A CaptionRestore bound to Button1 shows 已经计算 after a conversion, and
 * Timer1 puts 计算 back.
 */
#include "ui/tunnel/chaoqianwa.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/errors.h"
#include "core/messages.h"
#include "core/tools/tunnel_section.h"
#include "ui/alignment/Unit3.h"
#include "ui/app/setout_app.h"
#include "ui/base/caption_restore.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/tunnel/chaoqianwafutu.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// The side box items and the test in ConvertToSection use these same strings, so setCurrentText
// picks an item only on an exact match.
const QString kLeftSide = QStringLiteral("左侧");
const QString kRightSide = QStringLiteral("右侧");

// Wraps the shared labelled field with a minimum width of 120 pixels.
QLineEdit* AddField(QGridLayout* grid, QLabel* label, const QString& name, const QString& text) {
    QLineEdit* field = AddLabelledField(grid, label, name, text);
    field->setMinimumWidth(120);
    return field;
}

}  // namespace

Tsuidao::Tsuidao(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("suidao"));
    setWindowTitle(QStringLiteral("隧道超欠挖坐标转换自定义坐标工具"));
    MakeToolWindow(this, false);
    CreateControls();
    restore_ = new CaptionRestore(Button1, this);
    Timer1 = restore_->timer();
    FixClientSize(this, QSize(600, 430));
    CentreOnScreen(this);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &Tsuidao::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &Tsuidao::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &Tsuidao::Button3Click));
    connect(Label10, &LinkLabel::clicked, this, Guarded(this, &Tsuidao::Label10Click));
}

void Tsuidao::CreateControls() {
    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("隧道某里程断面基准点三维坐标"));
    auto* base = new QGridLayout(GroupBox1);
    Label1 = Named<QLabel>("Label1", QStringLiteral("X0"));
    Edit1 = AddField(base, Label1, "Edit1", QStringLiteral("404485.530"));
    Label2 = Named<QLabel>("Label2", QStringLiteral("Y0"));
    Edit2 = AddField(base, Label2, "Edit2", QStringLiteral("598090.754"));
    Label3 = Named<QLabel>("Label3", QStringLiteral("Z0"));
    Edit3 = AddField(base, Label3, "Edit3", QStringLiteral("282.180"));

    GroupBox2 = Named<QGroupBox>("GroupBox2", QStringLiteral("某里程断面是否超欠挖实测点三维坐标"));
    auto* measured = new QGridLayout(GroupBox2);
    Label4 = Named<QLabel>("Label4", QStringLiteral("Xa"));
    Edit4 = AddField(measured, Label4, "Edit4", QStringLiteral("404479.331"));
    Label5 = Named<QLabel>("Label5", QStringLiteral("Ya"));
    Edit5 = AddField(measured, Label5, "Edit5", QStringLiteral("598094.006"));
    Label6 = Named<QLabel>("Label6", QStringLiteral("Za"));
    Edit6 = AddField(measured, Label6, "Edit6", QStringLiteral("286.753"));
    Label7 = Named<QLabel>("Label7", QStringLiteral("位于线路位置"));
    ComboBox1 = Named<QComboBox>("ComboBox1");
    ComboBox1->addItems({kLeftSide, kRightSide});
    // Index 1 selects the right side by default. BasePointFromMeasured overrides this when the
    // offset text names a side.
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setToolTip(QStringLiteral("此点位于线路大里程方向哪侧"));
    Button3 = Named<QPushButton>("Button3", QStringLiteral("计算基准点"));
    Button3->setToolTip(
        QStringLiteral("根据实测点计算断面基准点x0,y0,z0坐标，并填入左侧对应位置同时判断实测点在线路位置。"));
    // The side row and Button3 are appended after the rows the three labelled fields already use,
    // so they stay below Za.
    int row = measured->rowCount();
    measured->addWidget(Label7, row, 0);
    measured->addWidget(ComboBox1, row, 1);
    measured->addWidget(Button3, row + 1, 1, Qt::AlignRight);

    GroupBox3 = Named<QGroupBox>("GroupBox3", QStringLiteral("自定义坐标"));
    auto* section = new QGridLayout(GroupBox3);
    Label8 = Named<QLabel>("Label8", QStringLiteral("Xn"));
    Edit7 = AddField(section, Label8, "Edit7", QString());
    // Xn and Yn are output boxes, written only by ConvertToSection.
    MakeOutputBox(Edit7);
    Label9 = Named<QLabel>("Label9", QStringLiteral("Yn"));
    Edit8 = AddField(section, Label9, "Edit8", QString());
    MakeOutputBox(Edit8);

    Button1 = Named<QPushButton>("Button1", QStringLiteral("计算"));
    Button1->setToolTip(QStringLiteral("转换坐标"));
    Button2 = Named<QPushButton>("Button2", QStringLiteral("清空"));
    Label10 = Named<LinkLabel>("Label10", QStringLiteral("自定义坐标系示意图"));
    Memo1 = MakeNote("Memo1",
                     {"说明：本程序的计算原理为以隧道断面内某个点（",
                      "一般位于设计图纸给出隧道断面中线或者行车道中",
                      "线上并且点的高程为基准高程）为原点建立坐标系",
                      "，把隧道轮廓线看作是由右侧小里程向左侧大里程",
                      "前进的平曲线，这样就可以按照计算平曲线坐标的",
                      "方式处理数据，隧道周边线相当于自建的坐标系中",
                      "桩坐标，经过此软件转换后的二维坐标，用本人的",
                      "《新版Qelvane计算坐标软件》进行由坐标反推里",
                      "程计算，如果结果是“左边距=0.35”那点就是落在周",
                      "边线内即欠挖0.35m，如果反推结果为“右边距=0.35”",
                      "那点就落在周边线外即超挖0.35m，等于0则不超挖",
                      "也不欠挖，其他的类推。",
                      "        本软件界面基准点三维坐标(x0,y0,z0)参数为现",
                      "场实测点三维坐标(xa,ya,za)所在里程的截面对应的",
                      "设计基准点坐标。用两个点三维坐标经过本软件坐",
                      "标转换后，即可把实测点坐标转换为自建坐标系中",
                      "的某点，然后即可按照上面的办法计算出是超挖还",
                      "是欠挖，用本人软件即可现场计算非常方便。小技",
                      "巧：同时运行本程序两个副本，一个载入线路平曲",
                      "线和竖曲线要素，另一个程序载入隧道断面平曲线",
                      "要素，把第一个程序转换后的坐标复制粘贴到第二",
                      "个反算里程功能对应的数据框中计算即，即可快速",
                      "计算超欠挖。"},
                     kNoteGreen);
    Memo1->setToolTip(QStringLiteral("点击此内容，按向下箭头可看隐藏部分内容"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With wrapping off, the note's minimum width is the widest line's pixel advance in the
    // current font plus 40. A wider font therefore widens the window.
    int widest = 0;
    for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n')))
        widest = std::max(widest, Memo1->fontMetrics().horizontalAdvance(line));
    Memo1->setMinimumWidth(widest + 40);  // the margins and the scroll bar

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label10);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox2);
    left->addWidget(GroupBox3);
    left->addStretch(1);
    left->addLayout(buttons);

    auto* page = new QHBoxLayout(this);
    page->addLayout(left);
    // The note takes the stretch, so spare width goes to the text rather than to the boxes.
    page->addWidget(Memo1, 1);
}

InverseOutcome Tsuidao::BasePointFromMeasured() {
    TForm3& inverse = *app_.form3();
    // The input passes through the inverse window's own boxes because Calculate reads them there.
    // The text is copied as typed, so a non-number only surfaces inside Calculate.
    inverse.Edit1->setText(Edit4->text());
    inverse.Edit2->setText(Edit5->text());
    InverseOutcome outcome = inverse.Calculate();
    // The inverse window's boxes still hold an earlier point's results then.
    if (outcome == InverseOutcome::EmptyTable) return outcome;
    // Found and NotFound both copy the boxes; only EmptyTable skips the copy.
    Edit1->setText(inverse.Edit5->text());
    Edit2->setText(inverse.Edit6->text());
    Edit3->setText(inverse.Edit7->text());
    // The side box changes only when the offset text names a side. Otherwise it keeps its earlier
    // choice, which ConvertToSection then uses.
    if (std::optional<Side> side = SideFromOffsetText(StdText(inverse.Edit4->text())))
        ComboBox1->setCurrentText(*side == Side::Left ? kLeftSide : kRightSide);
    return outcome;
}

bool Tsuidao::ConvertToSection() {
    try {
        // Any text other than 左侧 counts as the right side.
        Side side = ComboBox1->currentText() == kLeftSide ? Side::Left : Side::Right;
        // FieldNumber on any of the six boxes can throw ConversionError, which is caught below. Xn
        // and Yn are written only after all six have parsed and the conversion has returned.
        SectionPoint p = SectionCoordinates(FieldNumber(Edit1), FieldNumber(Edit2), FieldNumber(Edit3),
                                            FieldNumber(Edit4), FieldNumber(Edit5), FieldNumber(Edit6), side);
        ShowNumber(Edit7, p.xn);
        ShowNumber(Edit8, p.yn);
    } catch (const ConversionError&) {
        // On failure the caption goes back at once and any pending restore is stopped, so a stale
        // 已经计算 does not stay up.
        Button1->setText(QStringLiteral("计算"));
        restore_->Stop();
        ShowMessage(Text(msg::kDataInputError));
        return false;
    }
    // Arm starts the timer that later puts 计算 back.
    Button1->setText(QStringLiteral("已经计算"));
    restore_->Arm();
    return true;
}

// The result only matters to the one-key check; a click ignores it.
void Tsuidao::Button1Click() { ConvertToSection(); }

void Tsuidao::Button2Click() {
    // All eight boxes are cleared, the outputs Xn and Yn included. The side box keeps its choice.
    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8}) box->clear();
}

// Esc in the inverse-station window stops the search; its boxes say so.
void Tsuidao::Button3Click() {
    try {
        // The outcome is not used here; the boxes already show whatever BasePointFromMeasured
        // copied.
        BasePointFromMeasured();
    } catch (const Cancelled&) {}
}

void Tsuidao::Label10Click() { ShowWindow(app_.suidaofutu()); }

void Tsuidao::Timer1Timer() { restore_->Tick(); }

}  // namespace setout::ui
