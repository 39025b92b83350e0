/*
 * Station-equation window: a two-column table edited in a TableGrid with its own files through
 * TableFileCommands, and a summary grid beside it. Every dataChanged, modelReset, rowsInserted and
 * rowsRemoved signal of the table's model calls showSummary. showSummary parses the whole table
 * into StationEquations and lists each equation. When that parse throws, the summary is emptied
 * and the problem label shows the exception's text.
 */
#include "ui/alignment/station_equation_window.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/station_equations.h"
#include "ui/base/guard.h"
#include "ui/base/qt_text.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/text_grid_model.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// Row count both grids show when the window opens.
constexpr int kStartRows = 6;
const char* const kSummaryHeader[] = {"断链", "类型", "连续里程"};

// Row 0 holds the three headings, then one row per equation. Column 0 is the equation in the
// equations' own station text, column 1 its kind, and column 2 the measure to the millimetre.
// Empty equations give the heading row alone.
TextGrid SummaryGrid(const StationEquations& equations) {
    const auto& list = equations.equations();
    TextGrid grid(3, static_cast<int>(list.size()) + 1);
    for (int c = 0; c < 3; ++c) grid.setCell(c, 0, kSummaryHeader[c]);
    for (size_t i = 0; i < list.size(); ++i)
        grid.setRow(static_cast<int>(i) + 1,
                    {equations.Text(list[i].measure), EquationKindText(list[i]), MillimetreText(list[i].measure)});
    return grid;
}

}  // namespace

StationEquationWindow::StationEquationWindow() {
    setObjectName(QStringLiteral("FormStationEquations"));
    setWindowTitle(QStringLiteral("断链表"));
    CreateControls();
    files_ = std::make_unique<TableFileCommands>(
        this, equationGrid->table(), *fileLabel,
        TableFileKind{
            {QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QStringLiteral("csv"), QStringLiteral("断链表")});
    connect(editModeBox, &QCheckBox::clicked, this, Guarded(this, &StationEquationWindow::editModeClicked));
    connect(addRowButton, &QPushButton::clicked, this, [this] { equationGrid->table().addRow(); });
    connect(clearButton, &QPushButton::clicked, this, [this] { equationGrid->table().clearTable(); });
    connect(openAction, &QAction::triggered, this, Guarded(this, &StationEquationWindow::openTriggered));
    connect(saveAction, &QAction::triggered, this, Guarded(this, &StationEquationWindow::saveTriggered));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    TextGridModel* table = &equationGrid->table();
    // These four signals cover cell edits, whole-grid replacement, and rows added or removed, so
    // the summary follows every change to the table.
    connect(table, &TextGridModel::dataChanged, this, &StationEquationWindow::showSummary);
    connect(table, &TextGridModel::modelReset, this, &StationEquationWindow::showSummary);
    connect(table, &TextGridModel::rowsInserted, this, &StationEquationWindow::showSummary);
    connect(table, &TextGridModel::rowsRemoved, this, &StationEquationWindow::showSummary);

    // setChecked does not emit clicked, so the handler is run once by hand.
    editModeBox->setChecked(true);
    editModeClicked();
    // The first summary is built here because no model signal has fired yet.
    showSummary();
    resize(sizeHint().width(), 320 + menuBar()->sizeHint().height());
    CentreOnScreen(this);
}

StationEquationWindow::~StationEquationWindow() = default;

void StationEquationWindow::CreateControls() {
    const TableFileMenu menu = AddTableFileMenu(this, QStringLiteral("断链表"));
    fileMenu = menu.menu, openAction = menu.open, saveAction = menu.save, exitAction = menu.exit;

    QVBoxLayout* page = CentralPage(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    equationGrid =
        NewTableGrid("equationGrid", EmptyEquationTable(kStartRows), kCaptionGradient, {120, 120}, kStartRows);
    const TableControls controls = AddEmptyTable(left, equationGrid);
    fileLabel = controls.fileLabel;
    editModeBox = controls.editBox;
    addRowButton = controls.addRow;
    clearButton = controls.clear;
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    // Starts as the heading row only.
    summaryGrid = NewTableGrid("summaryGrid", SummaryGrid({}), kSkyBlue, {190, 80, 100}, kStartRows);
    right->addWidget(summaryGrid, 1);
    problemLabel = Named<QLabel>("problemLabel", QString());
    problemLabel->setWordWrap(true);
    problemLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    right->addWidget(problemLabel);
    columns->addLayout(right, 1);
    page->addLayout(columns, 1);
}

void StationEquationWindow::editModeClicked() {
    SetTableEditMode(equationGrid, editModeBox->isChecked(), addRowButton, clearButton);
}

void StationEquationWindow::openTriggered() { files_->Open(); }

void StationEquationWindow::saveTriggered() { files_->Save(); }

void StationEquationWindow::showSummary() {
    try {
        // The summary grid has its own model, which is not connected to showSummary, so setting it
        // does not call this method again.
        summaryGrid->table().setGrid(SummaryGrid(StationEquations(equationGrid->table().grid())));
        problemLabel->clear();
    } catch (const std::exception& e) {
        summaryGrid->table().setGrid(SummaryGrid({}));
        problemLabel->setText(Text(e.what()));
    }
}

}  // namespace setout::ui
