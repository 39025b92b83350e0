// The main window's spreadsheet outputs: the batch list at a spacing, the
// list of every whole metre and the line-element table itself.
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "automation/outputs/alignment_output.h"
#include "automation/spreadsheet/workbook_files.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/app/setout_app.h"
#include "ui/base/command_lock.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/tunnel/Unit6.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

BatchFields BatchInputs(const TForm1& form) {
    return {StdText(form.Edit1->text()), StdText(form.Edit2->text()), StdText(form.Edit3->text()),
            StdText(form.Edit4->text())};
}

}  // namespace

void TForm1::CreateBatchControls() {
    GroupBox2 = Named<QGroupBox>("GroupBox2", QStringLiteral("批量计算"));
    auto* batch = new QGridLayout(GroupBox2);
    Label4 = Named<QLabel>("Label4", QStringLiteral("批量计算间距"));
    Edit4 = Named<QLineEdit>("Edit4", QStringLiteral("10"));
    Edit4->setMinimumWidth(96);
    Button2 = Named<QPushButton>("Button2", QStringLiteral("输出到 Excel"));
    batch->addWidget(Label4, 0, 0);
    batch->addWidget(Edit4, 0, 1);
    batch->addWidget(Button2, 1, 0, 1, 2);
    leftColumn->insertWidget(leftColumn->indexOf(GroupBox1) + 1, GroupBox2);
}

// The list of stations at the spacing of Edit4 over the whole alignment.
void TForm1::Button2Click() {
    // The one-key tunnel check lends the main table to its section outline;
    // it must not start while a list is taken from that table.
    CommandLock busy({Button2, app_.form6()->Button3}, {N6});
    // Listed along the measure, labelled with design stations.
    const StationEquations equations = app_.Equations();
    const TextGrid alignment = app_.MeasuredAlignment(), profile = app_.MeasuredProfile();
    Spreadsheet sheet = CommandSpreadsheet(this, workbook_name::kBatch);
    RunOutcome outcome =
        RunBatchOutput(alignment, profile, BatchInputs(*this), sheet, WindowRunHooks(Gauge1, true, CancelButton),
                       equations.empty() ? nullptr : &equations);
    TellOutcome(outcome);
}

void TForm1::N4Click() {
    Spreadsheet sheet = CommandSpreadsheet(this, workbook_name::kElementTable);
    const RunOutcome outcome = RunElementTableOutput(app_.mainTable().grid(), sheet);
    TellOutcome(outcome);
}

// The batch at every whole metre. Row 1 of the table starts at its first
// whole metre and Edit4 reads 1 while the list runs; both are put back
// however it ends. The table cannot be changed meanwhile, so that putting
// row 1 back never writes into a table opened or edited during the run.
void TForm1::N6Click() {
    CommandLock busy({Button2, StringGrid1, CheckBox1, Button1, Button4, app_.form6()->Button3,
                      app_.intersectionTable()->convertButton},
                     {N2, N5, N6, NLandXmlImport});
    TextGridModel& table = StringGrid1->table();
    const StationEquations equations = app_.Equations();
    if (!equations.empty()) {
        // Every whole design station, from the table as it stands: row 1
        // is not moved.
        TextGrid measured = app_.MeasuredAlignment();
        WholeStationHooks shown;
        shown.showSpacing = [this](const std::string& text) { Edit4->setText(Text(text)); };
        Spreadsheet sheet = CommandSpreadsheet(this, workbook_name::kWholeStation);
        RunOutcome outcome = RunWholeStationOutput(measured, app_.MeasuredProfile(), BatchInputs(*this), sheet,
                                                   WindowRunHooks(Gauge1, true, CancelButton), shown, &equations);
        TellOutcome(outcome);
        return;
    }
    TextGrid grid = table.grid();
    WholeStationHooks shown;
    shown.showSpacing = [this](const std::string& text) { Edit4->setText(Text(text)); };
    shown.tableChanged = [&table, &grid] {
        for (int col = 0; col < grid.colCount() && grid.rowCount() > 1; ++col)
            if (table.grid().cell(col, 1) != grid.cell(col, 1)) table.setCell(col, 1, grid.cell(col, 1));
    };
    Spreadsheet sheet = CommandSpreadsheet(this, workbook_name::kWholeStation);
    RunOutcome outcome = RunWholeStationOutput(grid, app_.profileTable().grid(), BatchInputs(*this), sheet,
                                               WindowRunHooks(Gauge1, true, CancelButton), shown);
    TellOutcome(outcome);
}

}  // namespace setout::ui
