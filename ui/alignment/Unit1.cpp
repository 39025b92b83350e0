// The main window's handlers.
#include "ui/alignment/Unit1.h"
#include "ui/alignment/station_report_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/messages.h"
#include "ui/alignment/Unit3.h"
#include "ui/alignment/station_equation_window.h"
#include "ui/app/setout_app.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/cad/drawing_window.h"
#include "ui/cad/shiqu.h"
#include "ui/profile/newshuqu.h"
#include "ui/profile/shuquxian.h"
#include "ui/sections/section_window.h"
#include "ui/tools/Unit10.h"
#include "ui/tools/Unit12.h"
#include "ui/tools/Unit2.h"
#include "ui/tools/Unit5.h"
#include "ui/tools/Unit7.h"
#include "ui/tools/fansuan.h"
#include "ui/tools/huanheR.h"
#include "ui/tools/zhengsuan.h"
#include "ui/tunnel/Unit6.h"
#include "ui/tunnel/chaoqianwa.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

// The order matters. CreateBatchControls inserts into leftColumn, which CreateControls makes.
// files_ needs StringGrid1 and Label11. ConnectHandlers needs every widget and menu action. The
// height adds the menu bar's hint, so the area below the menu bar is 382 high.
TForm1::TForm1(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("新版Qelvane坐标计算v15.0"));
    CreateControls();
    CreateBatchControls();
    CreateMenu();
    // The file commands work on the grid's own model and report the current file in Label11. They
    // offer txt and csv and default to txt.
    files_ = std::make_unique<TableFileCommands>(
        this, StringGrid1->table(), *Label11,
        TableFileKind{
            {QStringLiteral("*.txt"), QStringLiteral("*.csv")}, QStringLiteral("txt"), QStringLiteral("平曲线参数")});
    ConnectHandlers();
    FormCreate();
    resize(728, 382 + menuBar()->sizeHint().height());
}

TForm1::~TForm1() = default;

// Buttons, the link label and menu actions go through Guarded. Edit5 is hooked with OnKeyDown
// instead and calls Button3Click directly, which catches its own exceptions.
void TForm1::ConnectHandlers() {
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm1::CheckBox1Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm1::Button1Click));
    connect(Button4, &QPushButton::clicked, this, Guarded(this, &TForm1::Button4Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm1::Button3Click));
    connect(Label3, &LinkLabel::clicked, this, Guarded(this, &TForm1::Label3Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm1::Button2Click));
    OnKeyDown(Edit5, [this](int key) { Edit5KeyDown(key); });
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm1::N2Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &TForm1::N3Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm1::N4Click));
    connect(N5, &QAction::triggered, this, Guarded(this, &TForm1::N5Click));
    connect(N6, &QAction::triggered, this, Guarded(this, &TForm1::N6Click));
    connect(N7, &QAction::triggered, this, Guarded(this, &TForm1::N7Click));
    connect(N9, &QAction::triggered, this, Guarded(this, &TForm1::N9Click));
    connect(N11, &QAction::triggered, this, Guarded(this, &TForm1::N11Click));
    connect(N12, &QAction::triggered, this, Guarded(this, &TForm1::N12Click));
    connect(N13, &QAction::triggered, this, Guarded(this, &TForm1::N13Click));
    connect(N14, &QAction::triggered, this, Guarded(this, &TForm1::N14Click));
    connect(N15, &QAction::triggered, this, Guarded(this, &TForm1::N15Click));
    connect(N17, &QAction::triggered, this, Guarded(this, &TForm1::N17Click));
    connect(N18, &QAction::triggered, this, Guarded(this, &TForm1::N18Click));
    connect(N19, &QAction::triggered, this, Guarded(this, &TForm1::N19Click));
    connect(N20, &QAction::triggered, this, Guarded(this, &TForm1::N20Click));
    connect(N29, &QAction::triggered, this, Guarded(this, &TForm1::N29Click));
    connect(N22, &QAction::triggered, this, Guarded(this, &TForm1::N22Click));
    connect(N23, &QAction::triggered, this, Guarded(this, &TForm1::N23Click));
    connect(N25, &QAction::triggered, this, Guarded(this, &TForm1::N25Click));
    connect(N27, &QAction::triggered, this, Guarded(this, &TForm1::N27Click));
    connect(N28, &QAction::triggered, this, Guarded(this, &TForm1::N28Click));
    connect(NLandXmlImport, &QAction::triggered, this, Guarded(this, &TForm1::LandXmlImportClick));
    connect(NLandXmlExport, &QAction::triggered, this, Guarded(this, &TForm1::LandXmlExportClick));
    connect(NIntersectionTable, &QAction::triggered, this, Guarded(this, &TForm1::IntersectionTableClick));
    connect(NStationReport, &QAction::triggered, this, Guarded(this, &TForm1::NStationReportClick));
    connect(NSections, &QAction::triggered, this, Guarded(this, &TForm1::NSectionsClick));
    connect(NEquations, &QAction::triggered, this, Guarded(this, &TForm1::NEquationsClick));
}

// The sample alignment replaces the six empty rows the grid was made with. Nine column widths are
// set, and the minimum height is the one sizeFor gives for 5.
void TForm1::FormCreate() {
    StringGrid1->table().setGrid(SampleAlignment());
    StringGrid1->setColumnWidths({75, 75, 75, 88, 85, 84, 56, 66, 65});
    StringGrid1->setMinimumHeight(StringGrid1->sizeFor(5).height());
}

// The check box state decides edit mode for the grid together with the add-row and clear buttons.
// While it is off, the test shows paste and Delete leave the table unchanged.
void TForm1::CheckBox1Click() { SetTableEditMode(StringGrid1, CheckBox1->isChecked(), Button1, Button4); }

void TForm1::Button1Click() { StringGrid1->table().addRow(); }

void TForm1::Button4Click() { StringGrid1->table().clearTable(); }

// The typed station goes through MeasureOf first; an empty result ends the handler with no
// message. The station is then looked up in the measured alignment. The elevation is written
// before the point lookup, so if PointAtStation returns nothing, Edit11 is updated while the other
// outputs keep their old values. A DataError shows its own text; any other std::exception, such as
// a bad number, shows the incomplete-input message.
void TForm1::Button3Click() {
    try {
        double left = FieldNumber(Edit1);
        double right = FieldNumber(Edit2);
        double skew = FieldNumber(Edit3);
        const std::optional<double> measure = app_.MeasureOf(FieldStation(Edit5), this);
        if (!measure) return;
        const double station = *measure;
        // A result of 0 from FindElement is taken to mean no element holds the station.
        if (FindElement(app_.MeasuredAlignment(), station) == 0) {
            ShowMessage(Text(msg::kStationNotInAlignment));
            return;
        }
        ShowNumber(Edit11, Round3(app_.ElevationAtStation(station)));
        std::optional<StationPoint> p = app_.PointAtStation(station);
        if (!p) return;
        Edit10->setText(Text(DmsText(DegreesToDms(p->azimuth))));
        // SideStakes gets the skew and both distances at once. Right stakes go to Edit8/Edit9 and
        // left stakes to Edit6/Edit7, matching the labels.
        SideStakePair stakes = SideStakes(*p, skew, left, right);
        ShowNumber(Edit8, Round3(stakes.rightX));
        ShowNumber(Edit9, Round3(stakes.rightY));
        ShowNumber(Edit6, Round3(stakes.leftX));
        ShowNumber(Edit7, Round3(stakes.leftY));
        ShowMessage(Text(msg::kCalculationDone));
    } catch (const DataError& e) {
        // The equation table, or a table station no place along the line has.
        ShowMessage(Text(e.what()));
    } catch (const std::exception&) {
        ShowMessage(Text(msg::kInputIncomplete));
    }
}

// Any other key is ignored, so typing in the station box never runs the calculation.
void TForm1::Edit5KeyDown(int key) {
    if (IsEnterKey(key)) Button3Click();
}

// exec makes the DMS tool modal. Unlike N11Click, the skew box is not saved and restored around
// it.
void TForm1::Label3Click() { app_.form5()->exec(); }

void TForm1::N2Click() { files_->Open(); }

void TForm1::N3Click() { files_->Save(); }

// Writes the end of the last element in use as the start of the next row:
// start station, X, Y and azimuth; the other cells of that row stay.
void TForm1::N5Click() {
    // Row 0 is not an element, so the last element in use sits at row n. For example, a header and
    // three elements give n = 3, and the new values go to row 4.
    TextGridModel& table = StringGrid1->table();
    int n = CountElementRows(table.grid());
    if (n == 0) return;
    // When the grid ends at the last element, as with four rows and n = 3, a row is added so that
    // row n+1 exists.
    if (table.grid().rowCount() == n + 1) table.addRow();
    std::string station, x, y, azimuth;
    try {
        // The row's end as typed (a design station), its point at its measure.
        double end = ParseNumber(table.grid().cell(2, n));
        // Column 2 is read twice. Once as typed, for the station text; once from the measured
        // alignment, for the point. This keeps the written station in design terms while the
        // coordinates match its measure.
        std::optional<StationPoint> p = app_.PointAtStation(ParseNumber(app_.MeasuredAlignment().cell(2, n)));
        if (!p) return;
        station = NumberText(end);
        x = MillimetreText(p->x);
        y = MillimetreText(p->y);
        // The azimuth is rounded to 7 decimals; X and Y go through MillimetreText.
        azimuth = NumberText(RoundDecimals(p->azimuth, 7));
    } catch (const std::exception&) {
        ShowMessage(QStringLiteral("数据错误或者不完整!"));
        return;
    }
    // The cells are written only after every parse has succeeded, so a failure leaves the next row
    // as it was.
    table.setCell(1, n + 1, station);
    table.setCell(3, n + 1, x);
    table.setCell(4, n + 1, y);
    table.setCell(5, n + 1, azimuth);
}

// close() goes through closeEvent, so quitting from the menu asks the same questions.
void TForm1::N7Click() { close(); }

// A switch, kept between runs: the check mark shows it is on. The flag is
// handed to the window system in place: setting it through the widget would
// make a new native window, and the windows and boxes that belong to the
// main window would be left belonging to the old one.
void TForm1::N9Click() { SetStaysOnTop(this, N9->isChecked()); }

// The DMS tool from the menu: a conversion made there leaves the skew angle
// as it was.
void TForm1::N11Click() {
    // exec blocks until the tool closes, and the saved text is then written back over whatever the
    // tool left in Edit3.
    QString skew = Edit3->text();
    app_.form5()->exec();
    Edit3->setText(skew);
}

void TForm1::N12Click() { ShowWindow(app_.form2()); }

void TForm1::N13Click() { ShowWindow(app_.formzhengsuan()); }

void TForm1::N14Click() { ShowWindow(app_.formfansuan()); }

void TForm1::N17Click() { ShowWindow(app_.forR()); }

void TForm1::N18Click() { ShowWindow(app_.form7()); }

void TForm1::N19Click() { ShowWindow(app_.form10()); }

void TForm1::N20Click() { ShowWindow(app_.form12()); }

void TForm1::N15Click() { ShowWindow(app_.formshiqu()); }

void TForm1::N29Click() { app_.drawingWindow()->present(this); }

void TForm1::N22Click() { ShowWindow(app_.formshuquxian()); }

void TForm1::N23Click() { ShowWindow(app_.form4()); }

void TForm1::N25Click() { ShowWindow(app_.form3()); }

void TForm1::N27Click() { ShowWindow(app_.suidao()); }

void TForm1::N28Click() { ShowWindow(app_.form6()); }

void TForm1::NStationReportClick() { app_.stationReport()->ChooseAndRun(); }

void TForm1::NSectionsClick() { ShowWindow(app_.sectionWindow()); }

void TForm1::NEquationsClick() { ShowWindow(app_.equationWindow()); }

// Returns true only when the user answers yes.
bool TForm1::FormCloseQuery() {
    return AskYesNo(this, QStringLiteral("提示"), QStringLiteral("您确认退出程序吗，请别忘记保存数据!"));
}

// The window's own question comes first. The drawing window is asked only after a yes, and a
// refusal from either one ignores the event and keeps the program running.
void TForm1::closeEvent(QCloseEvent* event) {
    // The drawing window asks about its own unsaved additions.
    if (!FormCloseQuery() || !app_.drawingWindow()->closeDrawing()) {
        event->ignore();
        return;
    }
    event->accept();
    // quit ends the event loop even while other top-level windows, such as open tools, are still
    // shown.
    QCoreApplication::quit();
}

}  // namespace setout::ui
