// The main window's controls and menu.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/alignment/alignment.h"
#include "ui/alignment/Unit1.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// An empty hint clears the tooltip. The minimum width of 96 matches Edit4 in the batch frame.
QLineEdit* Box(const QString& name, const QString& text, const QString& hint = {}) {
    auto* box = Named<QLineEdit>(name, text);
    box->setToolTip(hint);
    box->setMinimumWidth(96);
    return box;
}

}  // namespace

// Top to bottom, the page holds the table, its control row, a lower row and a progress row. The
// table gets stretch 1, so it takes any spare height.
void TForm1::CreateControls() {
    QVBoxLayout* page = CentralPage(this);

    // The six empty rows last only until FormCreate loads the sample alignment.
    StringGrid1 = Named<TableGrid>("StringGrid1", TextGrid(kElementColumns, 6));
    StringGrid1->setHeaderColor(kCaptionGradient);
    page->addWidget(StringGrid1, 1);

    // The four names are taken in order for the file label, the edit-mode box, the add-row button
    // and the clear button. The hint belongs to the edit-mode box.
    TableControls controls = AddTableControls(page, {"Label11", "CheckBox1", "Button1", "Button4"},
                                              QStringLiteral("选中则可以修改表中数据"));
    Label11 = controls.fileLabel;
    CheckBox1 = controls.editBox;
    Button1 = controls.addRow;
    Button4 = controls.clear;

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("边桩参数"));
    auto* stakes = new QGridLayout(GroupBox1);
    Label1 = Named<QLabel>("Label1", QStringLiteral("左边桩距"));
    // Both distances start at 0; the hint says 0 gives the centre stake.
    Edit1 = Box("Edit1", "0", QStringLiteral("输入0则是计算中桩"));
    Label2 = Named<QLabel>("Label2", QStringLiteral("右边桩距"));
    Edit2 = Box("Edit2", "0", QStringLiteral("输入0则是计算中桩"));
    Label3 = Named<LinkLabel>("Label3", QStringLiteral("与线路夹角(度)"));
    // The skew starts at 90 degrees to the line.
    Edit3 = Box("Edit3", "90");
    stakes->addWidget(Label1, 0, 0);
    stakes->addWidget(Edit1, 0, 1);
    stakes->addWidget(Label2, 1, 0);
    stakes->addWidget(Edit2, 1, 1);
    stakes->addWidget(Label3, 2, 0);
    stakes->addWidget(Edit3, 2, 1);

    GroupBox3 = Named<QGroupBox>("GroupBox3", QStringLiteral("单点计算"));
    auto* single = new QGridLayout(GroupBox3);
    Label5 = Named<QLabel>("Label5", QStringLiteral("所求里程Li"));
    Edit5 = Box("Edit5", "120", QStringLiteral("回车键直接计算"));
    Button3 = Named<QPushButton>("Button3", QStringLiteral("计算"));
    Label6 = Named<QLabel>("Label6", QStringLiteral("左边桩X"));
    Edit6 = Box("Edit6", "0");
    Label7 = Named<QLabel>("Label7", QStringLiteral("左边桩Y"));
    Edit7 = Box("Edit7", "0");
    Label8 = Named<QLabel>("Label8", QStringLiteral("右边桩X"));
    Edit8 = Box("Edit8", "0");
    Label9 = Named<QLabel>("Label9", QStringLiteral("右边桩Y"));
    Edit9 = Box("Edit9", "0");
    Label10 = Named<QLabel>("Label10", QStringLiteral("线切角(度分秒)"));
    Edit10 = Box("Edit10", "0");
    Label12 = Named<QLabel>("Label12", QStringLiteral("根据竖曲线要素计算的单点高程"));
    Edit11 = Box("Edit11", "0", QStringLiteral("未输入新竖曲线要素，则调用示例计算"));
    // The left pair is blue and the right pair fuchsia, so each X/Y pair can be told apart at a
    // glance.
    MakeOutputBox(Edit6, kBlue);
    MakeOutputBox(Edit7, kBlue);
    MakeOutputBox(Edit8, kFuchsia);
    MakeOutputBox(Edit9, kFuchsia);
    MakeOutputBox(Edit10);
    MakeOutputBox(Edit11);
    single->addWidget(Label5, 0, 0);
    single->addWidget(Edit5, 0, 1);
    single->addWidget(Button3, 0, 3);
    single->addWidget(Label6, 1, 0);
    single->addWidget(Edit6, 1, 1);
    single->addWidget(Label7, 1, 2);
    single->addWidget(Edit7, 1, 3);
    single->addWidget(Label8, 2, 0);
    single->addWidget(Edit8, 2, 1);
    single->addWidget(Label9, 2, 2);
    single->addWidget(Edit9, 2, 3);
    single->addWidget(Label10, 3, 0);
    // The azimuth spans three columns and the elevation two, beside its long label.
    single->addWidget(Edit10, 3, 1, 1, 3);
    single->addWidget(Label12, 4, 0, 1, 2);
    single->addWidget(Edit11, 4, 2, 1, 2);

    auto* lower = new QHBoxLayout;
    leftColumn = new QVBoxLayout;
    leftColumn->addWidget(GroupBox1);
    // The stretch keeps the frames at the top. CreateBatchControls later inserts GroupBox2 just
    // after GroupBox1, above this stretch.
    leftColumn->addStretch(1);
    lower->addLayout(leftColumn);
    // The single-point frame takes the spare width of the lower row.
    lower->addWidget(GroupBox3, 1);
    page->addLayout(lower);

    Gauge1 = MakeListGauge();
    // The gauge starts hidden. CancelButton sits beside it in the same row, and WindowRunHooks
    // receives both for batch runs.
    Gauge1->hide();
    CancelButton = MakeCancelButton();
    auto* progress = new QHBoxLayout;
    progress->addWidget(Gauge1, 1);
    progress->addWidget(CancelButton);
    page->addLayout(progress);
}

// Actions are appended in numbered order. The tools menu places the intersection table, sections
// and equations items before N29.
void TForm1::CreateMenu() {
    N1 = AddMenu(this, "N1", QStringLiteral("文件"));
    N2 = AddMenuItem(N1, "N2", QStringLiteral("打开平曲线参数(*.txt或*.csv)"));
    N3 = AddMenuItem(N1, "N3", QStringLiteral("保存平曲线参数(*.txt或*.csv)"));
    N4 = AddMenuItem(N1, "N4", QStringLiteral("输出平曲线要素到Excel"));
    N5 = AddMenuItem(N1, "N5", QStringLiteral("辅助填写平曲部分要素"));
    N6 = AddMenuItem(N1, "N6", QStringLiteral("输出整桩里程坐标"));
    N7 = AddMenuItem(N1, "N7", QStringLiteral("退出"));
    NLandXmlImport = AddMenuItem(N1, "NLandXmlImport", QStringLiteral("导入LandXML..."));
    NLandXmlExport = AddMenuItem(N1, "NLandXmlExport", QStringLiteral("导出LandXML..."));
    // insertActions moves the two LandXML items, which are already in the menu, to just before N4.
    // The result reads N2, N3, import, export, N4, N5, N6, N7.
    N1->insertActions(N4, {NLandXmlImport, NLandXmlExport});

    N8 = AddMenu(this, "N8", QStringLiteral("视图"));
    N9 = AddMenuItem(N8, "N9", QStringLiteral("主界面置顶"));
    // N9 is checkable because N9Click reads its check state to decide whether the window stays on
    // top.
    N9->setCheckable(true);

    N10 = AddMenu(this, "N10", QStringLiteral("工具"));
    N11 = AddMenuItem(N10, "N11", QStringLiteral("度分秒转度"));
    N12 = AddMenuItem(N10, "N12", QStringLiteral("度转度分秒"));
    N13 = AddMenuItem(N10, "N13", QStringLiteral("坐标正算"));
    N14 = AddMenuItem(N10, "N14", QStringLiteral("坐标反算"));
    N15 = AddMenuItem(N10, "N15", QStringLiteral("拾取CAD坐标"));
    N17 = AddMenuItem(N10, "N17", QStringLiteral("非完缓求半径R"));
    N18 = AddMenuItem(N10, "N18", QStringLiteral("余弦定理求边角"));
    N19 = AddMenuItem(N10, "N19", QStringLiteral("交点转线元起点参数"));
    N20 = AddMenuItem(N10, "N20", QStringLiteral("结构物计算"));
    NIntersectionTable = AddMenuItem(N10, "NIntersectionTable", QStringLiteral("交点法转线元"));
    NSections = AddMenuItem(N10, "NSections", QStringLiteral("路基横断面"));
    NEquations = AddMenuItem(N10, "NEquations", QStringLiteral("断链表"));
    N29 = AddMenuItem(N10, "N29", QStringLiteral("图形窗口(DXF)"));

    N21 = AddMenu(this, "N21", QStringLiteral("竖曲线"));
    N22 = AddMenuItem(N21, "N22", QStringLiteral("单竖曲线计算"));
    N23 = AddMenuItem(N21, "N23", QStringLiteral("全线纵坡高程计算"));

    N24 = AddMenu(this, "N24", QStringLiteral("反算里程"));
    N25 = AddMenuItem(N24, "N25", QStringLiteral("反算里程"));
    NStationReport = AddMenuItem(N24, "NStationReport", QStringLiteral("批量反算里程(点文件)..."));

    N26 = AddMenu(this, "N26", QStringLiteral("隧道超欠挖计算"));
    N27 = AddMenuItem(N26, "N27", QStringLiteral("手动计算"));
    N28 = AddMenuItem(N26, "N28", QStringLiteral("一键计算"));
}

}  // namespace setout::ui
