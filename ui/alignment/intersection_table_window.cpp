/*
 * Intersection-point window: an editable intersection table served by TableFileCommands and a
 * read-only main-point list beside it. convertClicked runs ConvertIntersectionTable on the grid.
 * When station equations exist, WriteDesignStations shifts the results by the start's measure and
 * writes them back as design stations. On success the grid takes the converted table, the main
 * points are listed, all warnings are shown in one box, and the main window's element table is
 * replaced, after a yes/no question when it already holds rows. On failure the main-point list is
 * emptied and the exception goes on.
 */
#include "ui/alignment/intersection_table_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/station_equations.h"
#include "ui/alignment/Unit1.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// Row count both grids show when the window opens.
constexpr int kStartRows = 8;
const char* const kMainPointHeader[] = {"交点号", "主点", "里程", "X", "Y"};

// Row 0 holds the five headings, then one row per point. With no points the grid is only the
// heading row, which is how the list starts and how it is emptied.
TextGrid MainPointGrid(const std::vector<MainPoint>& points) {
    TextGrid grid(5, static_cast<int>(points.size()) + 1);
    for (int c = 0; c < 5; ++c) grid.setCell(c, 0, kMainPointHeader[c]);
    for (size_t i = 0; i < points.size(); ++i) {
        const MainPoint& p = points[i];
        grid.setRow(static_cast<int>(i) + 1,
                    {p.jd, p.name, ChainageText(p.station), MillimetreText(p.x), MillimetreText(p.y)});
    }
    return grid;
}

// The conversion counts stations on from the start's without a break; on a
// road with equations they are measures, shifted by where the start's
// design station lies along the line. Every station written is then given
// back as a design station.
void WriteDesignStations(IntersectionConversion& c, const StationEquations& equations, double shift) {
    // Each station is shifted into a measure, mapped to a design station and rounded to 6
    // decimals. With a typed start of 1000 whose measure is 1250 the shift is 250, so a station
    // 1350 becomes Design(1600).
    auto design = [&](double station) { return RoundDecimals(equations.Design(station + shift), 6); };
    TextGrid measured = c.elements;
    // Columns 1 and 2 of every element row are shifted first, so ElementTableInDesignStations
    // receives measures rather than stations counted from the typed start.
    for (int row = 1, rows = CountElementRows(measured); row <= rows; ++row)
        for (int col : {1, 2}) measured.setCell(col, row, NumberText(ParseNumber(measured.cell(col, row)) + shift));
    c.elements = ElementTableInDesignStations(measured, equations);
    // Row 0 is the heading; blank station cells are left blank.
    for (int row = 1; row < c.intersections.rowCount(); ++row) {
        const std::string& cell = c.intersections.cell(kJdStation, row);
        if (!IsBlankCell(cell)) c.intersections.setCell(kJdStation, row, NumberText(design(ParseStation(cell))));
    }
    for (MainPoint& p : c.mainPoints) p.station = design(p.station);
}

}  // namespace

IntersectionTableWindow::IntersectionTableWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("FormIntersectionTable"));
    setWindowTitle(QStringLiteral("交点法转线元"));
    CreateControls();
    // Made after CreateControls because it needs the grid's model and the file label.
    files_ = std::make_unique<TableFileCommands>(
        this, intersectionGrid->table(), *fileLabel,
        TableFileKind{
            {QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QStringLiteral("csv"), QStringLiteral("交点参数")});

    connect(editModeBox, &QCheckBox::clicked, this, Guarded(this, &IntersectionTableWindow::editModeClicked));
    connect(addRowButton, &QPushButton::clicked, this, Guarded(this, &IntersectionTableWindow::addRowClicked));
    connect(clearButton, &QPushButton::clicked, this, Guarded(this, &IntersectionTableWindow::clearClicked));
    connect(convertButton, &QPushButton::clicked, this, Guarded(this, &IntersectionTableWindow::convertClicked));
    connect(openAction, &QAction::triggered, this, Guarded(this, &IntersectionTableWindow::openTriggered));
    connect(saveAction, &QAction::triggered, this, Guarded(this, &IntersectionTableWindow::saveTriggered));
    connect(exitAction, &QAction::triggered, this, Guarded(this, &IntersectionTableWindow::exitTriggered));

    // setChecked does not emit clicked, so the handler is called once by hand to put the buttons
    // and the grid into edit mode.
    editModeBox->setChecked(true);
    editModeClicked();
    resize(sizeHint().width(), 380 + menuBar()->sizeHint().height());
    CentreOnScreen(this);
}

IntersectionTableWindow::~IntersectionTableWindow() = default;

void IntersectionTableWindow::CreateControls() {
    const TableFileMenu menu = AddTableFileMenu(this, QStringLiteral("交点参数"));
    // All four parts of the file menu are kept as public members.
    fileMenu = menu.menu, openAction = menu.open, saveAction = menu.save, exitAction = menu.exit;

    QVBoxLayout* page = CentralPage(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // Seven column widths, one per column of the intersection table.
    intersectionGrid = NewTableGrid("intersectionGrid", EmptyIntersectionTable(kStartRows), kCaptionGradient,
                                    {56, 90, 90, 64, 112, 112, 96}, kStartRows);
    const TableControls controls = AddEmptyTable(left, intersectionGrid);
    fileLabel = controls.fileLabel;
    editModeBox = controls.editBox;
    addRowButton = controls.addRow;
    clearButton = controls.clear;
    convertButton = Named<QPushButton>("convertButton", QStringLiteral("转换为线元并填入主界面"));
    convertButton->setToolTip(QStringLiteral("首行为起点，末行为终点，中间各行为交点"));
    left->addWidget(convertButton, 0, Qt::AlignRight);
    columns->addLayout(left, 1);

    mainPointBox = Named<QGroupBox>("mainPointBox", QStringLiteral("曲线主点里程"));
    auto* points = new QVBoxLayout(mainPointBox);
    // Starts as the heading row only, with no points.
    mainPointGrid = NewTableGrid("mainPointGrid", MainPointGrid({}), kSkyBlue, {50, 40, 92, 85, 85}, kStartRows);
    points->addWidget(mainPointGrid);
    columns->addWidget(mainPointBox, 0);
    page->addLayout(columns, 1);
}

void IntersectionTableWindow::showMainPoints(const std::vector<MainPoint>& points) {
    mainPointGrid->table().setGrid(MainPointGrid(points));
}

void IntersectionTableWindow::editModeClicked() {
    SetTableEditMode(intersectionGrid, editModeBox->isChecked(), addRowButton, clearButton);
}

void IntersectionTableWindow::addRowClicked() { intersectionGrid->table().addRow(); }

void IntersectionTableWindow::clearClicked() { intersectionGrid->table().clearTable(); }

void IntersectionTableWindow::convertClicked() {
    IntersectionConversion converted;
    const StationEquations equations = app_.Equations();
    try {
        converted = ConvertIntersectionTable(intersectionGrid->table().grid());
        // The shift is needed only when equations exist and the conversion gave at least one
        // element row.
        if (!equations.empty() && CountElementRows(converted.elements) > 0) {
            // The first element starts at the start's station as typed.
            const double start = ParseNumber(converted.elements.cell(1, 1));
            // When MeasureOf gives nothing, the method returns before any table or the main-point
            // list changes.
            const std::optional<double> measure = app_.MeasureOf(start, this);
            if (!measure) return;
            // The shift is the start's measure minus its typed station.
            WriteDesignStations(converted, equations, *measure - start);
        }
    } catch (...) {
        // The main points of an earlier run no longer belong to the table.
        showMainPoints({});
        throw;
    }
    // The grid is replaced only after the whole conversion succeeded, so a failure leaves the
    // user's typed table as it was.
    intersectionGrid->table().setGrid(std::move(converted.intersections));
    showMainPoints(converted.mainPoints);
    if (!converted.warnings.empty()) {
        QStringList warnings;
        for (const std::string& w : converted.warnings) warnings << Text(w);
        ShowMessage(warnings.join(QLatin1Char('\n')));
    }

    TextGridModel& mainTable = app_.mainTable();
    // Declining keeps the main table, but the intersection grid and the main-point list have
    // already been updated above.
    if (CountElementRows(mainTable.grid()) > 0 &&
        !AskYesNo(this, QStringLiteral("提示"), QStringLiteral("主界面线元表中已有数据，是否用转换结果替换？")))
        return;
    // The element count is taken before the table is moved into the main model.
    const int elements = CountElementRows(converted.elements);
    mainTable.setGrid(std::move(converted.elements));
    // The main window's file label now names the conversion instead of a file.
    app_.form1()->Label11->setText(QStringLiteral("当前打开文件:交点法转换结果"));
    ShowMessage(QStringLiteral("交点法转线元完成，共") + QString::number(elements) + QStringLiteral("个线元"));
}

void IntersectionTableWindow::openTriggered() { files_->Open(); }

void IntersectionTableWindow::saveTriggered() { files_->Save(); }

void IntersectionTableWindow::exitTriggered() { close(); }

}  // namespace setout::ui
