#include "ui/alignment/station_report_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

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
#include "ui/widgets/report_table.h"
#include "ui/widgets/text_grid_model.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

StationReportWindow::StationReportWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("StationReport"));
    setWindowTitle(QStringLiteral("批量反算里程"));
    MakeToolWindow(this, false);
    auto* layout = new QVBoxLayout(this);
    FileLabel = new QLabel(QStringLiteral("点文件：未选择"));
    Progress = MakeReportGauge();
    Gauge = Progress.gauge;
    Results = MakeReportTable();
    Summary = new QLabel;
    Summary->setWordWrap(true);
    ExcelButton = new QPushButton(QStringLiteral("输出到 Excel"));
    ExcelButton->setEnabled(false);
    layout->addWidget(FileLabel);
    layout->addWidget(Progress.row);
    layout->addWidget(Results, 1);
    layout->addWidget(Summary);
    layout->addWidget(ExcelButton, 0, Qt::AlignRight);
    resize(980, 520);
    connect(ExcelButton, &QPushButton::clicked, this, Guarded(this, &StationReportWindow::ExcelClick));
}

void StationReportWindow::ChooseAndRun() {
    if (std::optional<QString> path = ChoosePointFile(this)) Run(*path);
}

void StationReportWindow::Run(const QString& path) {
    PointFile file;
    try {
        file = ReadPointFile(StdText(path));
    } catch (const std::exception& e) {
        ShowMessage(Text(e.what()));
        return;
    }
    std::vector<StationOffsetRow> rows;
    ShowWindow(this);  // the gauge and its "取消" are in this window
    if (!RunReport(Progress, static_cast<int>(file.points.size()), {}, [&](const std::function<void(int)>& progressed) {
            rows = StationOffsetReport(app_.mainTable().grid(), app_.profileTable().grid(), file.points, progressed);
        }))
        return;
    table_ = StationOffsetTable(rows);
    FillReportTable(Results, table_);
    FileLabel->setText(QStringLiteral("点文件：") + path);
    std::string summary =
        StationOffsetSummaryText(SummarizeStationOffsets(rows), static_cast<int>(file.badLines.size()));
    for (const BadPointLine& bad : file.badLines)
        summary += "\n第" + std::to_string(bad.line) + "行：" + bad.reason + "（" + bad.text + "）";
    Summary->setText(Text(summary));
    ExcelButton->setEnabled(!rows.empty());
    ShowWindow(this);
}

void StationReportWindow::ExcelClick() {
    WriteReportWorkbook(this, table_, kStationReportWorkbook, kStationReportDone);
}

}  // namespace setout::ui
