// The 路基横断面 window's controls and menu.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/sections/section_tables.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/sections/section_window.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// One tab's description: the tab and file caption, the prefix of its object names, and the
// function that gives the grid's starting rows.
struct TabKind {
    const char* caption;
    const char* name;  // of the grid and the controls
    TextGrid (*sample)();
};

// The order must match SectionWindow's Table enum, because CreateControls pairs kTabs[i] with
// tables[i] and grid(Table) indexes tables by the enum. The loop bound is tables.size(), so kTabs
// needs at least that many entries.
const TabKind kTabs[] = {
    {"路幅", "Template", SampleTemplate},
    {"超高", "Superelevation", SampleSuperelevation},
    {"加宽", "Widening", SampleWidening},
    {"边坡", "Slopes", SampleSlopes},
};

// Every column as wide as its heading ("左侧起点横坡(%)"), and at least as
// wide as the other tables' columns.
void FitHeadings(TableGrid* grid) {
    // The width is taken from the header font, and the heading text from row 0 of the grid
    // (cell(col, 0)).
    const QFontMetrics metrics(grid->horizontalHeader()->font());
    const TextGrid& table = grid->table().grid();
    std::vector<int> widths;
    for (int col = 0; col < table.colCount(); ++col)
        widths.push_back(std::max(75, metrics.horizontalAdvance(QString::fromStdString(table.cell(col, 0))) + 18));
    grid->setColumnWidths(widths);
}

}  // namespace

// Two columns with equal stretch: on the left, the tabs, the draw and list boxes, then the
// progress row; on the right, the picture.
void SectionWindow::CreateControls() {
    auto* central = new QWidget;
    setCentralWidget(central);
    auto* columns = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);

    Tabs = Named<QTabWidget>("Tabs");
    for (size_t i = 0; i < tables.size(); ++i) {
        const TabKind& kind = kTabs[i];
        const QString name = QString::fromLatin1(kind.name);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        SectionTableTab& tab = tables[i];
        // Object names follow the pattern prefix plus "Grid", such as "TemplateGrid", and the grid
        // starts filled with the sample rows.
        tab.grid = Named<TableGrid>(name + QStringLiteral("Grid"), kind.sample());
        tab.grid->setHeaderColor(kCaptionGradient);
        FitHeadings(tab.grid);
        column->addWidget(tab.grid, 1);
        TableControls controls = AddTableControls(column,
                                                  {name + QStringLiteral("File"), name + QStringLiteral("Edit"),
                                                   name + QStringLiteral("AddRow"), name + QStringLiteral("Clear")},
                                                  QStringLiteral("选中则可以修改表中数据"));
        tab.fileLabel = controls.fileLabel;
        tab.editBox = controls.editBox;
        tab.addRow = controls.addRow;
        tab.clear = controls.clear;
        // The file commands work on this grid's table and report through the tab's file label.
        // They accept *.txt and *.csv, default to txt, and use the caption plus 参数 as the file
        // kind's title.
        tab.files = std::make_unique<TableFileCommands>(
            this, tab.grid->table(), *tab.fileLabel,
            TableFileKind{{QStringLiteral("*.txt"), QStringLiteral("*.csv")},
                          QStringLiteral("txt"),
                          QString::fromUtf8(kind.caption) + QStringLiteral("参数")});
        // The tab's index equals i, which is what shownTab relies on.
        Tabs->addTab(page, QString::fromUtf8(kind.caption));
    }
    left->addWidget(Tabs, 1);

    auto* draw = Named<QGroupBox>("DrawBox", QStringLiteral("断面绘制"));
    auto* drawGrid = new QGridLayout(draw);
    StationEdit = AddFieldRow(drawGrid, "StationEdit", QStringLiteral("里程"), QStringLiteral("150"));
    StationEdit->setToolTip(QStringLiteral("米数或桩号，如 K0+150；回车键直接绘制"));
    GroundEdit = AddFieldRow(drawGrid, "GroundEdit", QStringLiteral("地面高程"), QStringLiteral("280"), "m");
    DrawButton = Named<QPushButton>("DrawButton", QStringLiteral("绘制断面"));
    SaveButton = Named<QPushButton>("SaveButton", QStringLiteral("保存图片..."));
    // Disabled until DrawClick succeeds, since there is no picture to save before that.
    SaveButton->setEnabled(false);
    // rowCount() gives the next free row, so each button goes below the field rows and spans two
    // columns.
    drawGrid->addWidget(DrawButton, drawGrid->rowCount(), 0, 1, 2);
    drawGrid->addWidget(SaveButton, drawGrid->rowCount(), 0, 1, 2);

    auto* list = Named<QGroupBox>("ListBox", QStringLiteral("横断面批量"));
    auto* listGrid = new QGridLayout(list);
    StartEdit = AddFieldRow(listGrid, "StartEdit", QStringLiteral("起点里程"), QStringLiteral("0"));
    EndEdit = AddFieldRow(listGrid, "EndEdit", QStringLiteral("终点里程"), QStringLiteral("350"));
    StepEdit = AddFieldRow(listGrid, "StepEdit", QStringLiteral("间距"), QStringLiteral("20"), "m");
    ListButton = Named<QPushButton>("ListButton", QStringLiteral("横断面批量"));
    ListButton->setToolTip(QStringLiteral("各断面的变坡点输出到 Excel"));
    // In the list box the button spans three columns, one more than in the draw box.
    listGrid->addWidget(ListButton, listGrid->rowCount(), 0, 1, 3);

    auto* lower = new QHBoxLayout;
    lower->addWidget(draw, 1);
    lower->addWidget(list, 1);
    left->addLayout(lower);

    Gauge = MakeListGauge();
    // Hidden when the window opens.
    Gauge->hide();
    CancelButton = MakeCancelButton();
    auto* progress = new QHBoxLayout;
    progress->addWidget(Gauge, 1);
    progress->addWidget(CancelButton);
    left->addLayout(progress);

    Picture = Named<QLabel>("Picture");
    Picture->setMinimumSize(560, 360);
    Picture->setAlignment(Qt::AlignCenter);
    Picture->setStyleSheet(QStringLiteral("background: white; border: 1px solid #b0b0b0;"));
    columns->addWidget(Picture, 1);
}

void SectionWindow::CreateMenu() {
    FileMenu = AddMenu(this, "FileMenu", QStringLiteral("文件"));
    OpenAction = AddMenuItem(FileMenu, "OpenAction", QStringLiteral("打开表格(*.txt或*.csv)"));
    SaveAction = AddMenuItem(FileMenu, "SaveAction", QStringLiteral("保存表格(*.txt或*.csv)"));
    CloseAction = AddMenuItem(FileMenu, "CloseAction", QStringLiteral("退出"));
    StakeMenu = AddMenu(this, "StakeMenu", QStringLiteral("放样"));
    StakeAction = AddMenuItem(StakeMenu, "StakeAction", QStringLiteral("边坡放样"));
}

}  // namespace setout::ui
