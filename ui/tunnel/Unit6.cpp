// The one-key tunnel window's handlers.
#include "ui/tunnel/Unit6.h"
#include "ui/tunnel/tunnel_report_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <exception>

#include "core/formats/samples.h"
#include "core/messages.h"
#include "core/tools/tunnel_section.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/Unit3.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/app/setout_app.h"
#include "ui/base/caption_restore.h"
#include "ui/base/command_lock.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/tunnel/chaoqianwa.h"
#include "ui/tunnel/chaoqianwafutu.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// Puts the section table into the main table for its life and the road
// alignment back when it ends, errors included.
class SectionInMainTable {
public:
    // Construction saves the main table and copies the section table over it. The destructor puts
    // the saved grid back, so a return or an exception from the second search still leaves the
    // road alignment in the main table.
    explicit SectionInMainTable(TForm6& form) : form_(form) { form_.SwapInSectionTable(); }
    ~SectionInMainTable() { form_.RestoreAlignment(); }
    // Copying is deleted so that each swap is matched by exactly one restore.
    SectionInMainTable(const SectionInMainTable&) = delete;
    SectionInMainTable& operator=(const SectionInMainTable&) = delete;

private:
    // Held by reference, so the guard must not outlive the form it swaps through.
    TForm6& form_;
};

}  // namespace

// CreateControls runs before CaptionRestore and TableFileCommands are built, because both are
// handed widgets it makes (Button3, the section table, Label8). Timer1 is then the restore's own
// timer rather than a separate one.
TForm6::TForm6(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("一键计算隧道超欠挖------表格中数据为隧道标准断面平曲线参数"));
    CreateControls();
    restore_ = new CaptionRestore(Button3, this);
    Timer1 = restore_->timer();
    // Open and save act on the section table of this window, not on the main table, and the
    // current file name goes into Label8.
    files_ = std::make_unique<TableFileCommands>(this, StringGrid1->table(), *Label8,
                                                 TableFileKind{{QStringLiteral("*.log"), QStringLiteral("*.csv")},
                                                               QStringLiteral("log"),
                                                               QStringLiteral("隧道断面平曲线")});

    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm6::Button3Click));
    // Enter in the Za box clicks Button3, so a point can be checked straight after typing its
    // elevation.
    ClickOnEnter(Edit3, Button3);
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm6::CheckBox1Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm6::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm6::Button2Click));
    connect(Label7, &LinkLabel::clicked, this, Guarded(this, &TForm6::Label7Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm6::N2Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &TForm6::N3Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm6::N4Click));
    // The batch check reads this window's section table when it runs (see
    // TunnelReportWindow::Run).
    connect(NBatchCheck, &QAction::triggered, this,
            [this] { RunGuarded([this] { app_.tunnelReport()->ChooseAndRun(); }); });

    FormCreate();
    // The menu bar's height is added so that the page below it keeps 470 pixels.
    resize(720, 470 + menuBar()->sizeHint().height());
}

TForm6::~TForm6() = default;

void TForm6::FormCreate() {
    // The table starts with the sample section outline, and its minimum height is sized for five
    // rows.
    StringGrid1->table().setGrid(SampleSection());
    StringGrid1->setColumnWidths({86, 80, 71, 89, 83, 82, 60, 66, 67});
    StringGrid1->setMinimumHeight(StringGrid1->sizeFor(5).height());
}

// While the check runs, the main window (its table, the table's commands
// and the menu), the manual window and the inverse-station window are
// switched off: the searches let window events run, and an edit of the main
// table made while the section table stands in it would be lost to the
// restore, as would anything typed into the boxes the check passes its
// values through. The intersection-point window cannot replace the main
// table meanwhile either.
void TForm6::Button3Click() {
    // Each exit path below sets the caption back, either at once (error or early stop) or later
    // through Arm and the timer.
    Button3->setText(QStringLiteral("正在计算"));
    bool completed = false;
    try {
        // The lock lives only inside the try block. Unwinding or leaving the block releases the
        // other windows and Button3 before any message box below is shown.
        CommandLock refused(
            {app_.form1(), app_.form3(), app_.suidao(), app_.intersectionTable()->convertButton, Button3});
        // When an exception gets here, SectionInMainTable inside the check has already put the
        // road alignment back.
        completed = OneKeyTunnelCheck();
    } catch (const std::exception&) {
        restore_->Stop();
        Button3->setText(QStringLiteral("计算"));
        ShowMessage(Text(msg::kInputDataError));
        return;
    }
    // False means the check has already shown its own message (empty table or failed conversion),
    // so only the caption is reset.
    if (!completed) {
        restore_->Stop();
        Button3->setText(QStringLiteral("计算"));
        return;
    }
    // Arm leaves "正在计算" up for now; Timer1 later puts "计算" back.
    restore_->Arm();
    ShowMessage(QStringLiteral("超欠挖计算完成"));
}

bool TForm6::OneKeyTunnelCheck() {
    Tsuidao& manual = *app_.suidao();
    TForm3& inverse = *app_.form3();
    // The same text fills all three result boxes whenever either search finds no matching point.
    const QString off = Text(msg::kPointOffAlignment);

    // First search, on the road alignment: base point and side.
    manual.Edit4->setText(Edit1->text());
    manual.Edit5->setText(Edit2->text());
    manual.Edit6->setText(Edit3->text());
    // BasePointFromMeasured reads Xa and Ya from the manual window's Edit4 and Edit5 and searches
    // the road alignment. It fills X0, Y0, Z0 and the side box, which ConvertToSection then reads
    // together with Za.
    InverseOutcome road = manual.BasePointFromMeasured();
    // EmptyTable: the inverse window has already reported the empty main table, so no results are
    // written.
    if (road == InverseOutcome::EmptyTable) return false;
    // No match on the road is still a finished check: the results say so and the caller shows
    // completion.
    if (road == InverseOutcome::NotFound) {
        ShowResults(off, off, off);
        return true;
    }
    // ConvertToSection shows its own message and returns false when a box is not a number.
    if (!manual.ConvertToSection()) return false;
    const QString xn = manual.Edit7->text(), yn = manual.Edit8->text();
    // The offset and station of the first search are taken now, because the second search
    // overwrites the inverse window's boxes.
    Edit5->setText(inverse.Edit4->text());
    Edit6->setText(inverse.Edit3->text());

    // Second search, on the section outline.
    SectionInMainTable swapped(*this);
    // From here until the return, the section outline stands in the main table. The destructor of
    // swapped restores the road alignment on every return and on any exception.
    inverse.Edit1->setText(xn);
    inverse.Edit2->setText(yn);
    // The search treats the outline as an alignment, so the offset it reports is the point's
    // distance from the outline.
    switch (inverse.Calculate()) {
    case InverseOutcome::EmptyTable: return false;
    case InverseOutcome::NotFound: ShowResults(off, off, off); return true;
    case InverseOutcome::Found: break;
    }
    // The offset text is read into a kind and an amount. For example, a kind of 欠挖 and an amount
    // of 0.35 are shown as 欠挖=0.35.
    BreakReading reading = ReadBreak(StdText(inverse.Edit4->text()));
    Edit4->setText(Text(reading.kind + "=" + reading.amount));
    return true;
}

void TForm6::ShowResults(const QString& result, const QString& position, const QString& station) {
    Edit4->setText(result);
    Edit5->setText(position);
    Edit6->setText(station);
}

void TForm6::SwapInSectionTable() {
    TextGridModel& main = app_.mainTable();
    // SavedAlignment is taken before the update, so RestoreAlignment can give back the original
    // row count and every cell.
    SavedAlignment = main.grid();
    sectionInMainTable_ = true;
    const TextGrid& section = StringGrid1->table().grid();
    main.update([&section](TextGrid& g) {
        ClearTable(g);
        // The row count is only ever raised. A 20-row main table and a 6-row section keep 20 rows:
        // rows 0 to 5 take the section, and the other 14 keep whatever ClearTable left in them.
        if (section.rowCount() > g.rowCount()) g.setRowCount(section.rowCount());
        for (int row = 0; row < section.rowCount(); ++row) g.setRow(row, section.row(row));
    });
}

void TForm6::RestoreAlignment() {
    app_.mainTable().setGrid(SavedAlignment);
    // Clearing the flag tells station readers that the stations are the road's design stations
    // again.
    sectionInMainTable_ = false;
}

// The edit box also switches the add-row and clear buttons along with the table.
void TForm6::CheckBox1Click() { SetTableEditMode(StringGrid1, CheckBox1->isChecked(), Button1, Button2); }

void TForm6::Button1Click() { StringGrid1->table().addRow(); }

void TForm6::Button2Click() { StringGrid1->table().clearTable(); }

void TForm6::Label7Click() { ShowWindow(app_.suidaofutu()); }

void TForm6::N2Click() { files_->Open(); }

void TForm6::N3Click() { files_->Save(); }

void TForm6::N4Click() { close(); }

// Each tick goes to the caption restore, which owns Timer1.
void TForm6::Timer1Timer() { restore_->Tick(); }

}  // namespace setout::ui
