#include "alignment/intersection_table_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "alignment.h"
#include "alignment/Unit1.h"
#include "app/guard.h"
#include "app/message_boxes.h"
#include "app/qt_text.h"
#include "app/setout_app.h"
#include "chainage.h"
#include "numbers.h"
#include "widgets/table_controls.h"
#include "widgets/table_file_commands.h"
#include "widgets/table_grid.h"
#include "widgets/widget_style.h"

namespace setout::ui {

namespace {

constexpr int kStartRows = 8;
const char* const kMainPointHeader[] = {"交点号", "主点", "里程", "X", "Y"};

TextGrid MainPointGrid(const std::vector<MainPoint>& points) {
    TextGrid grid(5, static_cast<int>(points.size()) + 1);
    for (int c = 0; c < 5; ++c) grid.setCell(c, 0, kMainPointHeader[c]);
    for (size_t i = 0; i < points.size(); ++i) {
        const MainPoint& p = points[i];
        grid.setRow(static_cast<int>(i) + 1,
                    {p.jd, p.name, ChainageText(p.station), NumberText(Round3(p.x)), NumberText(Round3(p.y))});
    }
    return grid;
}

}  // namespace

IntersectionTableWindow::IntersectionTableWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("FormIntersectionTable"));
    setWindowTitle(QStringLiteral("交点法转线元"));
    CreateControls();
    files_ = std::make_unique<TableFileCommands>(
        this, StringGrid1->table(), *Label1,
        TableFileKind{{QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QStringLiteral("csv"),
                      QStringLiteral("交点参数")});

    connect(CheckBox1, &QCheckBox::clicked, this, Guarded(this, &IntersectionTableWindow::CheckBox1Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &IntersectionTableWindow::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &IntersectionTableWindow::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &IntersectionTableWindow::Button3Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &IntersectionTableWindow::N2Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &IntersectionTableWindow::N3Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &IntersectionTableWindow::N4Click));

    CheckBox1->setChecked(true);
    CheckBox1Click();
    resize(sizeHint().width(), 380 + menuBar()->sizeHint().height());
    CentreOnScreen(this);
}

IntersectionTableWindow::~IntersectionTableWindow() = default;

void IntersectionTableWindow::CreateControls() {
    N1 = AddMenu(this, "N1", QStringLiteral("文件"));
    N2 = AddMenuItem(N1, "N2", QStringLiteral("打开交点参数(*.csv或*.txt)"));
    N3 = AddMenuItem(N1, "N3", QStringLiteral("保存交点参数(*.csv或*.txt)"));
    N4 = AddMenuItem(N1, "N4", QStringLiteral("退出"));

    QVBoxLayout* page = CentralPage(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    StringGrid1 = Named<TableGrid>("StringGrid1", EmptyIntersectionTable(kStartRows));
    StringGrid1->setHeaderColor(kCaptionGradient);
    StringGrid1->setColumnWidths({56, 90, 90, 64, 112, 112, 96});
    StringGrid1->setMinimumWidth(StringGrid1->sizeFor(kStartRows).width());
    left->addWidget(StringGrid1, 1);
    TableControls controls = AddTableControls(left, {"Label1", "CheckBox1", "Button1", "Button2"},
                                              QStringLiteral("选中则可以修改表中数据"));
    Label1 = controls.fileLabel;
    Label1->setText(QStringLiteral("当前打开文件：无"));
    CheckBox1 = controls.editBox;
    Button1 = controls.addRow;
    Button2 = controls.clear;
    Button3 = Named<QPushButton>("Button3", QStringLiteral("转换为线元并填入主界面"));
    Button3->setToolTip(QStringLiteral("首行为起点，末行为终点，中间各行为交点"));
    left->addWidget(Button3, 0, Qt::AlignRight);
    columns->addLayout(left, 1);

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("曲线主点里程"));
    auto* points = new QVBoxLayout(GroupBox1);
    StringGrid2 = Named<TableGrid>("StringGrid2", MainPointGrid({}));
    StringGrid2->setHeaderColor(kSkyBlue);
    StringGrid2->setColumnWidths({50, 40, 92, 85, 85});
    StringGrid2->setMinimumWidth(StringGrid2->sizeFor(kStartRows).width());
    points->addWidget(StringGrid2);
    columns->addWidget(GroupBox1, 0);
    page->addLayout(columns, 1);
}

void IntersectionTableWindow::ShowMainPoints(const std::vector<MainPoint>& points) {
    StringGrid2->table().setGrid(MainPointGrid(points));
}

void IntersectionTableWindow::CheckBox1Click() {
    SetTableEditMode(StringGrid1, CheckBox1->isChecked(), Button1, Button2);
}

void IntersectionTableWindow::Button1Click() { StringGrid1->table().addRow(); }

void IntersectionTableWindow::Button2Click() { StringGrid1->table().clearTable(); }

void IntersectionTableWindow::Button3Click() {
    IntersectionConversion converted;
    try {
        converted = ConvertIntersectionTable(StringGrid1->table().grid());
    } catch (...) {
        // The main points of an earlier run no longer belong to the table.
        ShowMainPoints({});
        throw;
    }
    StringGrid1->table().setGrid(std::move(converted.intersections));
    ShowMainPoints(converted.mainPoints);
    if (!converted.warnings.empty()) {
        QStringList warnings;
        for (const std::string& w : converted.warnings) warnings << Text(w);
        ShowMessage(warnings.join(QLatin1Char('\n')));
    }

    TextGridModel& mainTable = app_.mainTable();
    if (CountElementRows(mainTable.grid()) > 0 &&
        !AskYesNo(this, QStringLiteral("提示"), QStringLiteral("主界面线元表中已有数据，是否用转换结果替换？")))
        return;
    const int elements = CountElementRows(converted.elements);
    mainTable.setGrid(std::move(converted.elements));
    app_.form1()->Label11->setText(QStringLiteral("当前打开文件:交点法转换结果"));
    ShowMessage(QStringLiteral("交点法转线元完成，共") + QString::number(elements) + QStringLiteral("个线元"));
}

void IntersectionTableWindow::N2Click() { files_->Open(); }

void IntersectionTableWindow::N3Click() { files_->Save(); }

void IntersectionTableWindow::N4Click() { close(); }

}  // namespace setout::ui
