/*
 * Batch inverse-station window. Run reads a point file and, when the section window has a
 * template, loads the cross-section. It then runs StationOffsetReport inside RunReport on copies
 * of the measured alignment and profile, adding cut/fill to found rows. Found stations are turned
 * into design stations, and the rows become table_, shown in Results and later written by
 * ExcelClick. summary_ and rows_ are kept so a change to the tolerance box can rebuild the summary
 * without running again.
 */
#include "ui/alignment/station_report_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/point_file.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"
#include "core/reports/field_report.h"
#include "ui/app/setout_app.h"
#include "ui/base/guard.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/sections/section_window.h"
#include "ui/widgets/report_table.h"
#include "ui/widgets/text_grid_model.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

namespace {

// Always three decimals, so 0.12 gives "0.120".
std::string Fixed3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// "；填挖限差0.05m：挖方超限2点（最大0.120），填方超限1点（最大0.080），限差内9点"
// and the found points the section gives no elevation at.
std::string CutFillSummary(const std::vector<StationOffsetRow>& rows, double tolerance) {
    // Rows not found are skipped. Found rows without a cut/fill value count as none. Above
    // +tolerance is cut, below −tolerance is fill, and the bounds themselves count as within. With
    // 0.05: 0.12 is cut, −0.08 is fill with a maximum of 0.080, and 0.05 is within.
    int cut = 0, fill = 0, within = 0, none = 0;
    double maxCut = 0, maxFill = 0;
    for (const StationOffsetRow& r : rows) {
        if (!r.result.found) continue;
        if (!r.cutFill) {
            ++none;
        } else if (*r.cutFill > tolerance) {
            ++cut;
            maxCut = std::max(maxCut, *r.cutFill);
        } else if (*r.cutFill < -tolerance) {
            ++fill;
            maxFill = std::max(maxFill, -*r.cutFill);
        } else {
            ++within;
        }
    }
    std::string text = "；填挖限差" + NumberText(tolerance) + "m：挖方超限" + std::to_string(cut) + "点";
    if (cut) text += "（最大" + Fixed3(maxCut) + "）";
    text += "，填方超限" + std::to_string(fill) + "点";
    if (fill) text += "（最大" + Fixed3(maxFill) + "）";
    text += "，限差内" + std::to_string(within) + "点";
    // The part about points with no design elevation appears only when there are any.
    if (none) text += "，无设计高程" + std::to_string(none) + "点";
    return text;
}

}  // namespace

StationReportWindow::StationReportWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("StationReport"));
    setWindowTitle(QStringLiteral("批量反算里程"));
    MakeToolWindow(this, false);
    auto* layout = new QVBoxLayout(this);
    FileLabel = new QLabel(QStringLiteral("点文件：未选择"));
    auto* top = new QHBoxLayout;
    top->addWidget(FileLabel, 1);
    top->addWidget(new QLabel(QStringLiteral("填挖限差(m)")));
    Tolerance = new QLineEdit(QStringLiteral("0.05"));
    Tolerance->setObjectName(QStringLiteral("Tolerance"));
    Tolerance->setToolTip(QStringLiteral("路基横断面表格在用时，统计填挖超出此限差的点"));
    Tolerance->setMaximumWidth(80);
    top->addWidget(Tolerance);
    Progress = MakeReportGauge();
    Gauge = Progress.gauge;
    Results = MakeReportTable();
    Summary = new QLabel;
    Summary->setWordWrap(true);
    ExcelButton = new QPushButton(QStringLiteral("输出到 Excel"));
    ExcelButton->setEnabled(false);
    layout->addLayout(top);
    layout->addWidget(Progress.row);
    layout->addWidget(Results, 1);
    layout->addWidget(Summary);
    layout->addWidget(ExcelButton, 0, Qt::AlignRight);
    resize(980, 520);
    connect(ExcelButton, &QPushButton::clicked, this, Guarded(this, &StationReportWindow::ExcelClick));
    // The summary is rebuilt only for a valid tolerance after a run with cut/fill; invalid text
    // leaves the summary as it was.
    connect(Tolerance, &QLineEdit::textChanged, this, [this] {
        RunGuarded([this] {
            if (std::optional<double> tolerance = FieldTolerance(); tolerance && cutFill_) ShowSummary(*tolerance);
        });
    });
}

std::optional<double> StationReportWindow::FieldTolerance() const {
    std::optional<double> tolerance = TryParseNumber(StdText(Tolerance->text()));
    // The negated comparison rejects both negative values and NaN.
    if (!tolerance || !(*tolerance >= 0)) return std::nullopt;
    return tolerance;
}

void StationReportWindow::ShowSummary(double tolerance) {
    std::string text = summary_;
    // The cut/fill text goes before the first newline, so it joins the first line and the bad-line
    // details stay after it.
    const size_t details = text.find('\n');  // the bad lines, one a line, stay last
    if (cutFill_) text.insert(details == std::string::npos ? text.size() : details, CutFillSummary(rows_, tolerance));
    Summary->setText(Text(text));
}

void StationReportWindow::ChooseAndRun() {
    if (std::optional<QString> path = ChoosePointFile(this)) Run(*path);
}

void StationReportWindow::Run(const QString& path) {
    // The tolerance is checked before the file is read, so a bad value changes nothing.
    const std::optional<double> tolerance = FieldTolerance();
    if (!tolerance) {
        ShowMessage(Text(msg::kDataInputError));
        return;
    }
    PointFile file;
    try {
        // A file that cannot be read is reported here and not raised.
        file = ReadPointFile(StdText(path));
    } catch (const std::exception& e) {
        ShowMessage(Text(e.what()));
        return;
    }
    // The cross-section while its tables are in use; a table it refuses is
    // told with its row.
    std::unique_ptr<SectionTables> section;
    if (app_.sectionWindow()->HasTemplate()) {
        section = app_.sectionWindow()->LoadSection();
        // A null section means the section window refused a table and has already said so; the run
        // stops.
        if (!section) return;
    }
    std::vector<StationOffsetRow> rows;
    // The road in measures; each point's station is then written as its
    // design station.
    const StationEquations equations = app_.Equations();
    const TextGrid road = app_.MeasuredAlignment(), profile = app_.MeasuredProfile();
    ShowWindow(this);  // the gauge and its "取消" are in this window
    // When RunReport returns false, the earlier table_, rows_, summary_ and cutFill_ stay as they
    // were.
    if (!RunReport(Progress, static_cast<int>(file.points.size()), {}, [&](const std::function<void(int)>& progressed) {
            rows = StationOffsetReport(road, profile, file.points, progressed);
            if (section)
                for (StationOffsetRow& row : rows)
                    if (row.result.found) AddCutFill(row, section->section());
        }))
        return;
    // Stations become design stations only after the whole report, and only for found rows.
    if (!equations.empty())
        for (StationOffsetRow& row : rows)
            if (row.result.found) row.result.station = equations.Design(row.result.station);
    // State is replaced only after a completed run, so the Excel output and the tolerance updates
    // always match the table shown.
    cutFill_ = section != nullptr;
    table_ = {StationOffsetHeading(cutFill_)};
    for (const StationOffsetRow& row : rows) table_.push_back(StationOffsetCells(row, cutFill_));
    FillReportTable(Results, table_);
    FileLabel->setText(QStringLiteral("点文件：") + path);
    std::string summary =
        StationOffsetSummaryText(SummarizeStationOffsets(rows), static_cast<int>(file.badLines.size()));
    for (const BadPointLine& bad : file.badLines)
        summary += "\n第" + std::to_string(bad.line) + "行：" + bad.reason + "（" + bad.text + "）";
    summary_ = summary;
    rows_ = std::move(rows);
    // The tolerance is read again because window events ran during the report. If the box is now
    // invalid, the value checked at the start is used.
    ShowSummary(FieldTolerance().value_or(*tolerance));
    // Excel output is offered only when the run produced rows.
    ExcelButton->setEnabled(!rows_.empty());
    ShowWindow(this);
}

void StationReportWindow::ExcelClick() {
    // Writes the same cells the table shows, heading row first.
    WriteReportWorkbook(this, table_, kStationReportWorkbook, kStationReportDone);
}

}  // namespace setout::ui
