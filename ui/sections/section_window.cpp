// The 路基横断面 window's handlers.
#include "ui/sections/section_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "automation/outputs/section_output.h"
#include "core/errors.h"
#include "core/messages.h"
#include "ui/app/setout_app.h"
#include "ui/base/command_lock.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/sections/slope_stake_window.h"
#include "ui/widgets/svg_picture.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

// The copies are members declared before section_, so they are built first and the CrossSection is
// made from this object's own copies, not from the caller's grids.
SectionTables::SectionTables(const TextGrid& alignment, const TextGrid& profile, const SectionDesign& design)
    : alignment_(alignment),
      profile_(profile),
      section_(std::make_unique<CrossSection>(alignment_, profile_, design)) {}

// The SVG text is built before anything is shown. If SectionSvg raises DataError, `svg` keeps its
// earlier text and the label keeps its earlier picture, so a failed draw leaves the last good
// picture in place.
bool DrawSection(QLabel* label, std::string& svg, const CrossSection& section, double station, double ground,
                 const std::optional<SectionShot>& shot, const std::string& stationText) {
    try {
        svg = SectionSvg(section, station, ground, shot, stationText);
    } catch (const DataError& e) {
        ShowMessage(Text(e.what()));
        return false;
    }
    ShowSvg(label, svg);
    return true;
}

// The controls must exist before the connects below use them. The stake window is made after them
// because it is handed this window.
SectionWindow::SectionWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("SectionWindow"));
    setWindowTitle(QStringLiteral("路基横断面"));
    CreateControls();
    CreateMenu();
    stake_ = new SlopeStakeWindow(*this);

    for (SectionTableTab& tab : tables) {
        // A pointer to the element is captured because `tables` is a fixed std::array member, so
        // each tab's address stays the same for the window's whole life.
        SectionTableTab* t = &tab;
        connect(tab.editBox, &QCheckBox::clicked, this,
                [t](bool on) { RunGuarded([t, on] { SetTableEditMode(t->grid, on, t->addRow, t->clear); }); });
        connect(tab.addRow, &QPushButton::clicked, this, [t] { RunGuarded([t] { t->grid->table().addRow(); }); });
        connect(tab.clear, &QPushButton::clicked, this, [t] { RunGuarded([t] { t->grid->table().clearTable(); }); });
        // Each table is at least tall enough to show five rows.
        tab.grid->setMinimumHeight(tab.grid->sizeFor(5).height());
    }
    connect(DrawButton, &QPushButton::clicked, this, Guarded(this, &SectionWindow::DrawClick));
    ClickOnEnter(StationEdit, DrawButton);
    ClickOnEnter(GroundEdit, DrawButton);
    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &SectionWindow::SaveClick));
    connect(ListButton, &QPushButton::clicked, this, Guarded(this, &SectionWindow::ListClick));
    // Open and Save act on whichever tab is shown. shownTab indexes `tables` by the tab widget's
    // current index, which works because the tabs were added in the order of `tables`.
    connect(OpenAction, &QAction::triggered, this, [this] { RunGuarded([this] { shownTab().files->Open(); }); });
    connect(SaveAction, &QAction::triggered, this, [this] { RunGuarded([this] { shownTab().files->Save(); }); });
    connect(CloseAction, &QAction::triggered, this, &QWidget::close);
    connect(StakeAction, &QAction::triggered, this, Guarded(this, &SectionWindow::StakeClick));
    // The extra menu-bar height leaves about 600 pixels for the content under the menu.
    resize(1400, 600 + menuBar()->sizeHint().height());
    // The samples' section, so that the window opens with its picture.
    RunGuarded([this] { DrawClick(); });
}

SectionWindow::~SectionWindow() = default;

// The section is rebuilt from the tables on every call, so the latest edits always apply.
// Superelevation and widening ranges are turned into measures; the template and slope tables are
// passed as they are.
std::unique_ptr<SectionTables> SectionWindow::LoadSection() {
    try {
        // Every table's stations are design stations; the section runs on measures.
        const StationEquations equations = app_.Equations();
        SectionDesign design = ReadSectionDesign(
            grid(Template)->table().grid(), RangeTableInMeasures(grid(Superelevation)->table().grid(), equations),
            RangeTableInMeasures(grid(Widening)->table().grid(), equations), grid(Slopes)->table().grid());
        return std::make_unique<SectionTables>(app_.MeasuredAlignment(), app_.MeasuredProfile(), design);
    } catch (const std::exception& e) {
        // A refused table names its row and cell; the alignment's refusals
        // say what is missing.
        ShowMessage(Text(e.what()));
        return nullptr;
    }
}

bool SectionWindow::HasTemplate() const { return HasFilledCells(grid(Template)->table().grid()); }

std::string SectionWindow::StationText(double measure) const { return app_.StationText(measure); }

// The typed station is first turned into a measure; when MeasureOf gives nothing, the draw stops
// there. SaveButton is only ever switched on here, after a successful draw, and stays on after a
// later failed one.
void SectionWindow::DrawClick() {
    double station = 0, ground = 0;
    try {
        station = FieldStation(StationEdit);
        ground = FieldNumber(GroundEdit);
    } catch (const ConversionError&) {
        ShowMessage(Text(msg::kInputDataError));
        return;
    }
    const std::optional<double> measure = app_.MeasureOf(station, this);
    if (!measure) return;
    std::unique_ptr<SectionTables> loaded = LoadSection();
    if (!loaded) return;
    if (DrawSection(Picture, svg_, loaded->section(), *measure, ground, std::nullopt, app_.StationText(*measure)))
        SaveButton->setEnabled(true);
}

void SectionWindow::SaveClick() {
    // svg_ is empty until a draw succeeds, so Save does nothing before then.
    if (!svg_.empty()) SavePicture(this, svg_);
}

void SectionWindow::ListClick() {
    double start = 0, end = 0, step = 0;
    try {
        start = FieldStation(StartEdit);
        end = FieldStation(EndEdit);
        step = FieldNumber(StepEdit);
    } catch (const ConversionError&) {
        ShowMessage(Text(msg::kInputDataError));
        return;
    }
    try {
        // ListStationCount's result is unused; it only serves as a check that raises
        // ArithmeticError for a start, end and step it refuses, before any conversion or loading
        // is done.
        ListStationCount(start, end, step);
    } catch (const ArithmeticError& e) {
        ShowMessage(Text(e.what()));
        return;
    }
    const std::optional<double> from = app_.MeasureOf(start, this);
    if (!from) return;
    const std::optional<double> to = app_.MeasureOf(end, this);
    if (!to) return;
    std::unique_ptr<SectionTables> loaded = LoadSection();
    if (!loaded) return;
    const StationEquations equations = app_.Equations();
    // The section holds copies of the tables: an edit made while the list
    // runs waits for the next command.
    CommandLock busy({ListButton, DrawButton});
    Spreadsheet sheet = CommandSpreadsheet(this, kSectionListWorkbook);
    RunOutcome outcome =
        RunSectionListOutput(loaded->section(), *from, *to, step, sheet, WindowRunHooks(Gauge, true, CancelButton),
                             equations.empty() ? nullptr : &equations);
    TellOutcome(outcome);
}

void SectionWindow::StakeClick() { ShowWindow(stake_); }

}  // namespace setout::ui
