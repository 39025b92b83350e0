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

SectionTables::SectionTables(const TextGrid& alignment, const TextGrid& profile, const SectionDesign& design)
    : alignment_(alignment),
      profile_(profile),
      section_(std::make_unique<CrossSection>(alignment_, profile_, design)) {}

bool DrawSection(QLabel* label, std::string& svg, const CrossSection& section, double station, double ground,
                 const std::optional<SectionShot>& shot) {
    try {
        svg = SectionSvg(section, station, ground, shot);
    } catch (const DataError& e) {
        ShowMessage(Text(e.what()));
        return false;
    }
    ShowSvg(label, svg);
    return true;
}

SectionWindow::SectionWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("SectionWindow"));
    setWindowTitle(QStringLiteral("路基横断面"));
    CreateControls();
    CreateMenu();
    stake_ = new SlopeStakeWindow(*this);

    for (SectionTableTab& tab : tables) {
        SectionTableTab* t = &tab;
        connect(tab.editBox, &QCheckBox::clicked, this,
                [t](bool on) { RunGuarded([t, on] { SetTableEditMode(t->grid, on, t->addRow, t->clear); }); });
        connect(tab.addRow, &QPushButton::clicked, this, [t] { RunGuarded([t] { t->grid->table().addRow(); }); });
        connect(tab.clear, &QPushButton::clicked, this, [t] { RunGuarded([t] { t->grid->table().clearTable(); }); });
        tab.grid->setMinimumHeight(tab.grid->sizeFor(5).height());
    }
    connect(DrawButton, &QPushButton::clicked, this, Guarded(this, &SectionWindow::DrawClick));
    ClickOnEnter(StationEdit, DrawButton);
    ClickOnEnter(GroundEdit, DrawButton);
    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &SectionWindow::SaveClick));
    connect(ListButton, &QPushButton::clicked, this, Guarded(this, &SectionWindow::ListClick));
    connect(OpenAction, &QAction::triggered, this, [this] { RunGuarded([this] { shownTab().files->Open(); }); });
    connect(SaveAction, &QAction::triggered, this, [this] { RunGuarded([this] { shownTab().files->Save(); }); });
    connect(CloseAction, &QAction::triggered, this, &QWidget::close);
    connect(StakeAction, &QAction::triggered, this, Guarded(this, &SectionWindow::StakeClick));
    resize(1400, 600 + menuBar()->sizeHint().height());
    // The samples' section, so that the window opens with its picture.
    RunGuarded([this] { DrawClick(); });
}

SectionWindow::~SectionWindow() = default;

std::unique_ptr<SectionTables> SectionWindow::LoadSection() {
    try {
        SectionDesign design = ReadSectionDesign(grid(Template)->table().grid(), grid(Superelevation)->table().grid(),
                                                 grid(Widening)->table().grid(), grid(Slopes)->table().grid());
        return std::make_unique<SectionTables>(app_.mainTable().grid(), app_.profileTable().grid(), design);
    } catch (const std::exception& e) {
        // A refused table names its row and cell; the alignment's refusals
        // say what is missing.
        ShowMessage(Text(e.what()));
        return nullptr;
    }
}

bool SectionWindow::HasTemplate() const {
    const TextGrid& templ = grid(Template)->table().grid();
    for (int row = 1; row < templ.rowCount(); ++row)
        for (int col = 0; col < templ.colCount(); ++col)
            if (templ.cell(col, row).find_first_not_of(" \t") != std::string::npos) return true;
    return false;
}

void SectionWindow::DrawClick() {
    double station = 0, ground = 0;
    try {
        station = FieldStation(StationEdit);
        ground = FieldNumber(GroundEdit);
    } catch (const ConversionError&) {
        ShowMessage(Text(msg::kInputDataError));
        return;
    }
    std::unique_ptr<SectionTables> loaded = LoadSection();
    if (!loaded) return;
    if (DrawSection(Picture, svg_, loaded->section(), station, ground)) SaveButton->setEnabled(true);
}

void SectionWindow::SaveClick() {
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
        ListStationCount(start, end, step);
    } catch (const ArithmeticError& e) {
        ShowMessage(Text(e.what()));
        return;
    }
    std::unique_ptr<SectionTables> loaded = LoadSection();
    if (!loaded) return;
    // The section holds copies of the tables: an edit made while the list
    // runs waits for the next command.
    CommandLock busy({ListButton, DrawButton});
    Spreadsheet sheet = CommandSpreadsheet(this, kSectionListWorkbook);
    RunOutcome outcome =
        RunSectionListOutput(loaded->section(), start, end, step, sheet, WindowRunHooks(Gauge, true, CancelButton));
    TellOutcome(outcome);
}

void SectionWindow::StakeClick() { ShowWindow(stake_); }

}  // namespace setout::ui
