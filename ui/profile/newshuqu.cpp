/*
 * Builds the whole-line profile window and runs its commands. The constructor lays out the
 * controls and hands opening and saving of the vertical-curve grid to a TableFileCommands that
 * shows the file in Label6. It wires each button and menu item through Guarded and only then loads
 * the sample table. Single-point elevation turns the station in Edit1 into a measure through the
 * application. The batch list and the table export write workbooks from the application's measured
 * profile and profile table.
 */
#include "ui/profile/newshuqu.h"
#include "ui/base/command_lock.h"
#include "ui/profile/profile_picture_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "automation/outputs/profile_output.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "core/formats/samples.h"
#include "core/messages.h"
#include "ui/app/setout_app.h"
#include "ui/base/fields.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/widgets/table_controls.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// The note says grades go in as the number before %, 5 for 5% up and -4 for 4% down, and that
// elevations use the sample when no profile is entered here; each element is one display line.
const char* const kNote[] = {"说明：",
                             "上坡为正，如5%则输入5",
                             "下坡为负，如-4%则输入",
                             "-4，即只输入%之前的数。",
                             "注意：在主界面计算的三维",
                             "坐标的高程，如未在此界面",
                             "输入或打开新的竖曲线要素",
                             "参数，则调用默认的示例计",
                             "算高程。"};

}  // namespace

TForm4::TForm4(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("全线路高程计算"));
    CreateControls();
    // Files are *.ini or *.csv with ini as the default suffix; the grid's table is what is read
    // and written, and Label6 names the current file.
    files_ = std::make_unique<TableFileCommands>(
        this, StringGrid1->table(), *Label6,
        TableFileKind{
            {QStringLiteral("*.ini"), QStringLiteral("*.csv")}, QStringLiteral("ini"), QStringLiteral("竖曲线参数")});

    connect(CheckBox1, &QCheckBox::clicked, this, Guarded(this, &TForm4::CheckBox1Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm4::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm4::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm4::Button3Click));
    // Edit1 is watched for keys rather than a signal, so Enter there runs the same single-point
    // command as Button3.
    OnKeyDown(Edit1, [this](int key) { Edit1KeyDown(key); });
    connect(Button4, &QPushButton::clicked, this, Guarded(this, &TForm4::Button4Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm4::N2Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &TForm4::N3Click));
    connect(N5, &QAction::triggered, this, Guarded(this, &TForm4::N5Click));
    // The picture window comes from the application; RunGuarded catches what showing it raises, as
    // Guarded does for the other items.
    connect(NProfilePicture, &QAction::triggered, this,
            [this] { RunGuarded([this] { ShowWindow(app_.profilePicture()); }); });
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm4::N4Click));
    connect(NLandXmlImport, &QAction::triggered, this, Guarded(this, &TForm4::LandXmlImportClick));
    connect(NLandXmlExport, &QAction::triggered, this, Guarded(this, &TForm4::LandXmlExportClick));

    FormCreate();
    // The 406-pixel client height is kept clear of the menu bar: with a 22-pixel bar the window
    // asks for 575 by 428.
    resize(575, 406 + menuBar()->sizeHint().height());
}

TForm4::~TForm4() = default;

void TForm4::CreateControls() {
    N1 = AddMenu(this, "N1", QStringLiteral("文件"));
    N2 = AddMenuItem(N1, "N2", QStringLiteral("打开竖曲线参数"));
    N3 = AddMenuItem(N1, "N3", QStringLiteral("保存竖曲线参数"));
    N5 = AddMenuItem(N1, "N5", QStringLiteral("输出竖曲线要素到Excel"));
    N4 = AddMenuItem(N1, "N4", QStringLiteral("退出"));
    NLandXmlImport = AddMenuItem(N1, "NLandXmlImport", QStringLiteral("导入LandXML..."));
    NLandXmlExport = AddMenuItem(N1, "NLandXmlExport", QStringLiteral("导出LandXML..."));
    // Reinserted before N5, the LandXML items follow N3; the picture item goes before N4, so exit
    // stays last.
    N1->insertActions(N5, {NLandXmlImport, NLandXmlExport});
    NProfilePicture = AddMenuItem(N1, "NProfilePicture", QStringLiteral("纵断面图..."));
    N1->insertAction(N4, NProfilePicture);

    QVBoxLayout* page = CentralPage(this);

    // Seven rows is only the starting size; FormCreate sets the sample profile into the table.
    StringGrid1 = Named<TableGrid>("StringGrid1", TextGrid(kProfileColumns, 7));
    StringGrid1->setHeaderColor(kSkyBlue);
    page->addWidget(StringGrid1, 1);

    TableControls controls =
        AddTableControls(page, {"Label6", "CheckBox1", "Button1", "Button2"}, QStringLiteral("选中可以修改表格数据"));
    Label6 = controls.fileLabel;
    CheckBox1 = controls.editBox;
    Button1 = controls.addRow;
    Button2 = controls.clear;

    auto* single = new QGridLayout;
    Label1 = Named<QLabel>("Label1", QStringLiteral("请输入点计算里程"));
    Edit1 = Named<QLineEdit>("Edit1", QStringLiteral("3100"));
    SetTextColor(Edit1, kBlue);
    Button3 = Named<QPushButton>("Button3", QStringLiteral("单点计算"));
    Label2 = Named<QLabel>("Label2", QStringLiteral("所求点高程"));
    Edit2 = Named<QLineEdit>("Edit2");
    MakeOutputBox(Edit2, kFuchsia);
    single->addWidget(Label1, 0, 0);
    single->addWidget(Edit1, 0, 1);
    single->addWidget(Button3, 0, 2);
    single->addWidget(Label2, 1, 0);
    single->addWidget(Edit2, 1, 1);

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("批量计算高程"));
    auto* batch = new QGridLayout(GroupBox1);
    Label3 = Named<QLabel>("Label3", QStringLiteral("计算里程起点"));
    Edit3 = Named<QLineEdit>("Edit3", QStringLiteral("2000"));
    Label4 = Named<QLabel>("Label4", QStringLiteral("计算里程终点"));
    Edit4 = Named<QLineEdit>("Edit4", QStringLiteral("6000"));
    Label5 = Named<QLabel>("Label5", QStringLiteral("批量间距"));
    Edit5 = Named<QLineEdit>("Edit5", QStringLiteral("10"));
    Button4 = Named<QPushButton>("Button4", QStringLiteral("输出到excel"));
    batch->addWidget(Label3, 0, 0);
    batch->addWidget(Edit3, 0, 1);
    batch->addWidget(Label4, 0, 2);
    batch->addWidget(Edit4, 0, 3);
    batch->addWidget(Label5, 1, 0);
    batch->addWidget(Edit5, 1, 1);
    batch->addWidget(Button4, 1, 2, 1, 2);
    Gauge1 = MakeListGauge();
    Gauge1->hide();
    CancelButton = MakeCancelButton();
    auto* progress = new QHBoxLayout;
    progress->addWidget(Gauge1, 1);
    progress->addWidget(CancelButton);

    leftColumn = new QVBoxLayout;
    leftColumn->addLayout(single);
    leftColumn->addWidget(GroupBox1);
    leftColumn->addLayout(progress);
    leftColumn->addStretch(1);

    Memo1 = Named<QPlainTextEdit>("Memo1");
    Memo1->setReadOnly(true);
    // Each element is appended as its own line, and NoWrap below keeps those breaks as written in
    // the 200-pixel column.
    for (const char* line : kNote) Memo1->appendPlainText(QString::fromUtf8(line));
    Memo1->setFixedWidth(200);
    Memo1->setMinimumHeight(150);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* lower = new QHBoxLayout;
    lower->addLayout(leftColumn, 1);
    lower->addWidget(Memo1);
    page->addLayout(lower);
}

void TForm4::FormCreate() {
    StringGrid1->table().setGrid(SampleProfile());
    // Six widths, 533 pixels together.
    StringGrid1->setColumnWidths({106, 89, 82, 82, 90, 84});
    // The grid is never shorter than six rows need.
    StringGrid1->setMinimumHeight(StringGrid1->sizeFor(6).height());
}

void TForm4::CheckBox1Click() { SetTableEditMode(StringGrid1, CheckBox1->isChecked(), Button1, Button2); }

void TForm4::Button1Click() { StringGrid1->table().addRow(); }

void TForm4::Button2Click() { StringGrid1->table().clearTable(); }

void TForm4::Button3Click() {
    double station = 0;
    try {
        station = FieldStation(Edit1);
    } catch (const ConversionError&) {
        ShowMessage(Text(msg::kInputDataError));
        return;
    }
    // The typed value is a design station; the application turns it into a measure along the line,
    // and an empty answer ends the command with Edit2 untouched.
    const std::optional<double> measure = app_.MeasureOf(station, this);
    if (!measure) return;
    // The elevation is looked up at the measure, not at the typed station.
    Edit2->setText(Text(NumberText(app_.ElevationAtStation(*measure))));
    ShowMessage(QStringLiteral("单点高程计算完成"));
}

void TForm4::Edit1KeyDown(int key) {
    if (IsEnterKey(key)) Button3Click();
}

// The elevations from Edit3 to Edit4 at the step of Edit5.
void TForm4::Button4Click() {
    // Button4 is held by the lock until this method returns or throws.
    CommandLock busy({Button4});
    // The stations are read as station fields and the step as typed, all kept as text.
    ProfileBatchFields fields{StationFieldText(Edit3), StationFieldText(Edit4), StdText(Edit5->text())};
    // With station equations the list steps along the line from the
    // measure of its first design station to that of its last.
    const StationEquations equations = app_.Equations();
    if (!equations.empty()) {
        std::optional<double> from, to;
        try {
            // The comma operator runs both parses in order; either one failing shows the
            // input-error message and writes nothing.
            from = ParseStation(fields.start), to = ParseStation(fields.end);
        } catch (const ConversionError&) {
            ShowMessage(Text(msg::kInputDataError));
            return;
        }
        // The assignments are tested in turn, so the end is not converted once the start fails,
        // and a failure ends the command here without a further message.
        if (!(from = app_.MeasureOf(*from, this)) || !(to = app_.MeasureOf(*to, this))) return;
        // From here on, the fields hold measures rather than design stations.
        fields.start = NumberText(*from), fields.end = NumberText(*to);
    }
    const TextGrid profile = app_.MeasuredProfile();
    Spreadsheet sheet = CommandSpreadsheet(this, workbook_name::kElevations);
    // The equations are passed only when there are some; otherwise the pointer is null.
    RunOutcome outcome = RunProfileBatchOutput(profile, fields, sheet, WindowRunHooks(Gauge1, true, CancelButton),
                                               equations.empty() ? nullptr : &equations);
    TellOutcome(outcome);
}

void TForm4::N2Click() { files_->Open(); }

void TForm4::N3Click() { files_->Save(); }

void TForm4::N5Click() {
    Spreadsheet sheet = CommandSpreadsheet(this, workbook_name::kProfileTable);
    // The export reads the application's profile table through its grid.
    const RunOutcome outcome = RunProfileTableOutput(app_.profileTable().grid(), sheet);
    TellOutcome(outcome);
}

void TForm4::N4Click() { close(); }

}  // namespace setout::ui
