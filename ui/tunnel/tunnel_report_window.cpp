/*
 * Runs the batch tunnel check: the points of a chosen point file are checked against the measured
 * road alignment, the profile and the one-key window's section table. The results are shown as a
 * table, a summary and an SVG section picture for one station or for all stations. Run reads the
 * file and runs TunnelReport under the progress gauge. It then rewrites stations as design
 * stations when station equations exist, fills the station picker and calls Classify. Classify
 * alone turns checked_ and a tolerance into rows_, table_, the summary and the picture, and the
 * tolerance box, the Excel export and the picture save all reach it through the tolerance checks.
 * reported_ keeps tolerance edits from classifying before the first run.
 */
#include "ui/tunnel/tunnel_report_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <set>

#include "automation/outputs/report_plots.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/point_file.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/tunnel/Unit6.h"
#include "ui/widgets/report_table.h"
#include "ui/widgets/svg_picture.h"
#include "ui/widgets/table_grid.h"
#include "ui/widgets/text_grid_model.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// A row's station to the metre, when the check found one.
std::optional<double> RowStation(const TunnelReportRow& row) {
    // Points whose base point was not found have no station, so they appear only under 全部.
    if (!row.check.baseFound) return std::nullopt;
    // Rounding puts nearby points under one picker entry: 1234.4 and 1233.6 both become 1234.
    return std::round(row.check.road.station);
}

}  // namespace

TunnelReportWindow::TunnelReportWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("TunnelReport"));
    setWindowTitle(QStringLiteral("批量超欠挖检查"));
    MakeToolWindow(this, false);
    auto* layout = new QVBoxLayout(this);
    FileLabel = new QLabel(QStringLiteral("点文件：未选择"));
    auto* top = new QHBoxLayout;
    top->addWidget(FileLabel, 1);
    top->addWidget(new QLabel(QStringLiteral("限差(m)")));
    Tolerance = new QLineEdit(QStringLiteral("0.10"));
    Tolerance->setMaximumWidth(80);
    top->addWidget(Tolerance);
    Progress = MakeReportGauge();
    Gauge = Progress.gauge;
    Results = MakeReportTable();
    Summary = new QLabel;
    Summary->setWordWrap(true);
    Stations = new QComboBox;
    Picture = new QLabel;
    Picture->setMinimumSize(500, 320);
    Picture->setAlignment(Qt::AlignCenter);
    ExcelButton = new QPushButton(QStringLiteral("输出到 Excel"));
    SaveButton = new QPushButton(QStringLiteral("保存图片..."));
    // Both buttons stay disabled until a run has finished.
    ExcelButton->setEnabled(false);
    SaveButton->setEnabled(false);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Results, 1);
    auto* side = new QVBoxLayout;
    auto* pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("里程")));
    pick->addWidget(Stations, 1);
    pick->addWidget(SaveButton);
    side->addLayout(pick);
    side->addWidget(Picture, 1);
    middle->addLayout(side, 1);
    layout->addLayout(top);
    layout->addWidget(Progress.row);
    layout->addLayout(middle, 1);
    layout->addWidget(Summary);
    layout->addWidget(ExcelButton, 0, Qt::AlignRight);
    resize(1200, 600);
    connect(ExcelButton, &QPushButton::clicked, this, Guarded(this, &TunnelReportWindow::ExcelClick));
    connect(SaveButton, &QPushButton::clicked, this, Guarded(this, &TunnelReportWindow::SaveClick));
    // Choosing another station redraws the picture from the current rows_.
    connect(Stations, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { ShowPicture(); }); });
    // The table of a large file takes a moment to fill: a new tolerance is
    // applied once the typing pauses, and only when it reads as a number.
    toleranceTyped_ = new QTimer(this);
    toleranceTyped_->setSingleShot(true);
    toleranceTyped_->setInterval(400);
    // Each keystroke restarts the single-shot 400 ms timer, so only the last edit before a pause
    // reaches the handler below.
    connect(Tolerance, &QLineEdit::textChanged, toleranceTyped_, qOverload<>(&QTimer::start));
    connect(toleranceTyped_, &QTimer::timeout, this, [this] {
        RunGuarded([this] {
            std::optional<double> tolerance = FieldTolerance();
            // Nothing is reclassified before the first report, or when the value is unchanged or
            // is not a valid number.
            if (tolerance && *tolerance != tolerance_ && reported_) Classify(*tolerance);
        });
    });
}

void TunnelReportWindow::ChooseAndRun() {
    if (std::optional<QString> path = ChoosePointFile(this)) Run(*path);
}

std::optional<double> TunnelReportWindow::FieldTolerance() const {
    std::optional<double> tolerance = TryParseNumber(StdText(Tolerance->text()));
    // Negative values and NaN are refused; !(x >= 0) is true for NaN, which a plain x < 0 test
    // would let through.
    if (!tolerance || !(*tolerance >= 0)) return std::nullopt;
    return tolerance;
}

bool TunnelReportWindow::ApplyTolerance() {
    // A pending typed change is dropped because the box is read directly here. An invalid value
    // stops the export or save with a message.
    toleranceTyped_->stop();
    std::optional<double> tolerance = FieldTolerance();
    if (!tolerance) {
        ShowMessage(Text(msg::kDataInputError));
        return false;
    }
    if (*tolerance != tolerance_) Classify(*tolerance);
    return true;
}

void TunnelReportWindow::Classify(double tolerance) {
    tolerance_ = tolerance;
    // rows_ is checked_ reordered with the points beyond tolerance first. checked_ itself is left
    // as TunnelReport returned it, so another tolerance can be applied later.
    rows_ = BeyondToleranceFirst(checked_, tolerance_);
    table_ = TunnelTable(rows_, tolerance_);
    FillReportTable(Results, table_);
    Summary->setText(Text(TunnelSummaryText(SummarizeTunnel(rows_, tolerance_), tolerance_, badLines_)));
    ShowPicture();
}

void TunnelReportWindow::Run(const QString& path) {
    // The tolerance is checked before the file is read, so a bad value stops the run before any
    // work is done.
    toleranceTyped_->stop();
    std::optional<double> tolerance = FieldTolerance();
    if (!tolerance) {
        ShowMessage(Text(msg::kDataInputError));
        return;
    }
    PointFile file;
    try {
        file = ReadPointFile(StdText(path));
    } catch (const std::exception& e) {
        ShowMessage(Text(e.what()));
        return;
    }
    // Unreadable lines and points without an elevation are both counted in the summary: 2
    // unreadable lines and 3 points lacking z give 5.
    int badLines = static_cast<int>(file.badLines.size());
    for (const MeasuredPoint& p : file.points) badLines += !p.z;
    std::vector<TunnelReportRow> rows;
    // The road in measures; each point's station is then written as its
    // design station.
    const StationEquations equations = app_.Equations();
    const TextGrid road = app_.MeasuredAlignment(), profile = app_.MeasuredProfile();
    ShowWindow(this);  // the gauge and its "取消" are in this window
    // When RunReport returns false, the window keeps its previous report, because checked_ and the
    // rest are assigned only after this.
    if (!RunReport(Progress, static_cast<int>(file.points.size()), msg::kInputDataError,
                   [&](const std::function<void(int)>& progressed) {
                       rows = TunnelReport(road, profile, app_.form6()->StringGrid1->table().grid(), file.points,
                                           progressed);
                   }))
        return;
    // Without equations, each station stays as TunnelReport wrote it. With equations, each found
    // point's station text is replaced by its design station.
    if (!equations.empty())
        for (TunnelReportRow& r : rows)
            if (r.check.baseFound) r.check.station = MillimetreText(equations.Design(r.check.road.station));
    checked_ = std::move(rows);
    reported_ = true;
    badLines_ = badLines;
    FileLabel->setText(QStringLiteral("点文件：") + path);
    // The set sorts the stations and drops duplicates, giving one picker entry per rounded metre.
    std::set<double> stations;
    for (const TunnelReportRow& row : checked_)
        if (auto s = RowStation(row)) stations.insert(*s);
    {
        // Signals are blocked so that clearing and refilling the picker does not call ShowPicture
        // on a half-built list with the old rows_.
        QSignalBlocker quiet(Stations);
        Stations->clear();
        // 全部 carries an invalid QVariant, which PictureSvg reads as "every row".
        Stations->addItem(QStringLiteral("全部"), QVariant());
        for (double s : stations)
            Stations->addItem(Text(equations.empty() ? NumberText(s) : PlaceText(equations, s)), s);
    }
    // A tolerance typed while the report ran is the one shown.
    Classify(FieldTolerance().value_or(*tolerance));
    // Export needs at least one row, but a picture can be saved even when the report is empty.
    ExcelButton->setEnabled(!rows_.empty());
    SaveButton->setEnabled(true);
    ShowWindow(this);
}

std::string TunnelReportWindow::PictureSvg() const {
    std::vector<TunnelReportRow> shown;
    QVariant chosen = Stations->currentData();
    for (const TunnelReportRow& row : rows_)
        if (!chosen.isValid() || RowStation(row) == chosen.toDouble()) shown.push_back(row);
    std::string title = "隧道断面超欠挖 里程 " + StdText(Stations->currentText());
    return TunnelSectionSvg(app_.form6()->StringGrid1->table().grid(), shown, tolerance_, title);
}

void TunnelReportWindow::ShowPicture() {
    // Before the first run the picker is empty, so no picture is drawn.
    if (Stations->count() == 0) return;
    ShowSvg(Picture, PictureSvg());
}

void TunnelReportWindow::ExcelClick() {
    // The tolerance box is applied first, so the export matches what is typed even within the 400
    // ms pause.
    if (!ApplyTolerance()) return;
    WriteReportWorkbook(this, table_, kTunnelReportWorkbook, kTunnelReportDone);
}

void TunnelReportWindow::SaveClick() {
    // As for export: the picture reflects the tolerance now in the box.
    if (!ApplyTolerance()) return;
    SavePicture(this, PictureSvg());
}

}  // namespace setout::ui
