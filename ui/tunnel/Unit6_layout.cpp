// The one-key tunnel window's controls and menu.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/alignment/alignment.h"
#include "ui/tunnel/Unit6.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// Wraps the shared labelled field, widens it to 140 pixels and gives it a tooltip; the default
// empty hint leaves no tooltip.
QLineEdit* AddField(QGridLayout* grid, QLabel* label, const QString& name, const QString& text,
                    const QString& hint = {}) {
    QLineEdit* field = AddLabelledField(grid, label, name, text);
    field->setMinimumWidth(140);
    field->setToolTip(hint);
    return field;
}

}  // namespace

void TForm6::CreateControls() {
    // The batch check sits in the same 文件 menu after 退出; its handler is connected in the
    // constructor.
    N1 = AddMenu(this, "N1", QStringLiteral("文件"));
    N2 = AddMenuItem(N1, "N2", QStringLiteral("打开断面平曲线"));
    N3 = AddMenuItem(N1, "N3", QStringLiteral("保存断面平曲线"));
    N4 = AddMenuItem(N1, "N4", QStringLiteral("退出"));
    NBatchCheck = AddMenuItem(N1, "NBatchCheck", QStringLiteral("批量检查(点文件)..."));

    QVBoxLayout* page = CentralPage(this);
    // The grid starts with kElementColumns and a size of 6. FormCreate, which runs after this,
    // replaces its contents with the sample section.
    StringGrid1 = Named<TableGrid>("StringGrid1", TextGrid(kElementColumns, 6));
    StringGrid1->setHeaderColor(kCaptionGradient);
    // Stretch factor 1 gives the table all spare height of the page.
    page->addWidget(StringGrid1, 1);

    // The shared table controls create the file label, edit box, add-row and clear buttons under
    // these object names; the fields below only keep pointers to them.
    TableControls controls =
        AddTableControls(page, {"Label8", "CheckBox1", "Button1", "Button2"}, QStringLiteral("选中则可修改表格中数据"));
    Label8 = controls.fileLabel;
    CheckBox1 = controls.editBox;
    Button1 = controls.addRow;
    Button2 = controls.clear;

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("实测点坐标"));
    GroupBox1->setToolTip(QStringLiteral("输入需要计算的超欠挖点坐标"));
    auto* point = new QGridLayout(GroupBox1);
    Label1 = Named<QLabel>("Label1", QStringLiteral("Xa"));
    Edit1 = AddField(point, Label1, "Edit1", QStringLiteral("404481.28"));
    Label2 = Named<QLabel>("Label2", QStringLiteral("Ya"));
    Edit2 = AddField(point, Label2, "Edit2", QStringLiteral("598092.984"));
    Label3 = Named<QLabel>("Label3", QStringLiteral("Za"));
    Edit3 = AddField(point, Label3, "Edit3", QStringLiteral("289.575"));
    Button3 = Named<QPushButton>("Button3", QStringLiteral("计算"));
    point->addWidget(Button3, 2, 2);

    auto* results = new QGridLayout;
    Label4 = Named<QLabel>("Label4", QStringLiteral("超欠挖"));
    // The three result boxes are output boxes written by the check: red for the over- or
    // under-excavation result, blue for the position and the station.
    Edit4 = AddField(results, Label4, "Edit4", QString());
    MakeOutputBox(Edit4, kRed);
    Label5 = Named<QLabel>("Label5", QStringLiteral("实测点位置"));
    Edit5 = AddField(results, Label5, "Edit5", QString(), QStringLiteral("实测点位于大里程方向的位置和距离"));
    MakeOutputBox(Edit5, kBlue);
    Label6 = Named<QLabel>("Label6", QStringLiteral("实测点里程"));
    Edit6 = AddField(results, Label6, "Edit6", QString(), QStringLiteral("实测点对应的中桩里程"));
    MakeOutputBox(Edit6, kBlue);
    Label7 = Named<LinkLabel>("Label7", QStringLiteral("隧道断面自定义坐标系示意图"));

    Memo1 = MakeNote("Memo1",
                     {"说明：一键计算隧道内实测点是否超", "欠挖，输入隧道内实测点后点击计",
                      "算即可显示结果。把隧道断面当作从", "右侧向左侧看作平曲线，详细见本菜", "单下\"手动计算\"说明。",
                      "注意：", "计算前要打开正确的\"线路平曲线\"、", "\"竖曲线\"、\"隧道断面平曲线\"的参数", "文件。"},
                     kNoteGreen);
    Memo1->setToolTip(QStringLiteral("点击此内容，按向下箭头可看隐藏部分内容"));
    // With wrapping off, each given line stays as written and longer text scrolls, since the width
    // is fixed at 250 pixels.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFixedWidth(250);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addLayout(results);
    left->addWidget(Label7);
    // The stretch keeps the point group and the results at the top when the window grows taller.
    left->addStretch(1);

    auto* lower = new QHBoxLayout;
    // The left column takes the spare width, and the note keeps its fixed 250 pixels.
    lower->addLayout(left, 1);
    lower->addWidget(Memo1);
    page->addLayout(lower);
}

}  // namespace setout::ui
