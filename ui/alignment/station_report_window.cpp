#include "alignment/station_report_window.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/file_chooser.h"
#include "app/guard.h"
#include "app/message_boxes.h"
#include "app/qt_text.h"
#include "app/setout_app.h"
#include "app/window_spreadsheet.h"
#include "errors.h"
#include "field_report.h"
#include "inverse_station.h"
#include "messages.h"
#include "point_file.h"
#include "widgets/text_grid_model.h"
#include "widgets/widget_style.h"

namespace setout::ui {

StationReportWindow::StationReportWindow(SetoutApp& app) : app_(app) {
    setObjectName(QStringLiteral("StationReport"));
    setWindowTitle(QStringLiteral("批量反算里程"));
    MakeToolWindow(this, false);
    auto* layout = new QVBoxLayout(this);
    FileLabel = new QLabel(QStringLiteral("点文件：未选择"));
    Gauge = MakeListGauge();
    Results = new QTableWidget(0, 0);
    Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Results->verticalHeader()->setVisible(false);
    Summary = new QLabel;
    Summary->setWordWrap(true);
    ExcelButton = new QPushButton(QStringLiteral("输出到 Excel"));
    ExcelButton->setEnabled(false);
    layout->addWidget(FileLabel);
    layout->addWidget(Gauge);
    layout->addWidget(Results, 1);
    layout->addWidget(Summary);
    layout->addWidget(ExcelButton, 0, Qt::AlignRight);
    resize(980, 520);
    connect(ExcelButton, &QPushButton::clicked, this, Guarded(this, &StationReportWindow::ExcelClick));
}

void StationReportWindow::ChooseAndRun() {
    FileDialogOptions options;
    options.title = QStringLiteral("选择点文件");
    options.filters = {QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.dat"), QStringLiteral("*")};
    options.mustExist = true;
    std::optional<QString> path = Files().OpenFileName(this, options);
    if (path) Run(*path);
}

void StationReportWindow::Run(const QString& path) {
    PointFile file;
    try {
        file = ReadPointFile(StdText(path));
    } catch (const std::exception& e) {
        ShowMessage(Text(e.what()));
        return;
    }
    const int count = static_cast<int>(file.points.size());
    Gauge->setRange(0, std::max(count, 1));
    Gauge->setValue(0);
    std::vector<StationOffsetRow> rows;
    try {
        rows = StationOffsetReport(app_.mainTable().grid(), app_.profileTable().grid(), file.points, [&](int done) {
            Gauge->setValue(done);
            if (done % 64 == 0) QCoreApplication::processEvents();
        });
    } catch (const EmptyTableError&) {
        Gauge->setValue(0);
        ShowMessage(Text(msg::kElementTableMissing));
        return;
    } catch (const std::exception& e) {
        Gauge->setValue(0);
        ShowMessage(Text(e.what()));
        return;
    }
    Gauge->setValue(0);
    table_ = StationOffsetTable(rows);
    const std::vector<std::string>& heading = table_.front();
    Results->clear();
    Results->setColumnCount(static_cast<int>(heading.size()));
    Results->setRowCount(static_cast<int>(table_.size()) - 1);
    for (size_t c = 0; c < heading.size(); ++c)
        Results->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(Text(heading[c])));
    for (size_t r = 1; r < table_.size(); ++r)
        for (size_t c = 0; c < table_[r].size(); ++c)
            Results->setItem(static_cast<int>(r) - 1, static_cast<int>(c), new QTableWidgetItem(Text(table_[r][c])));
    Results->resizeColumnsToContents();
    FileLabel->setText(QStringLiteral("点文件：") + path);
    std::string summary = StationOffsetSummaryText(SummarizeStationOffsets(rows), static_cast<int>(file.badLines.size()));
    for (const BadPointLine& bad : file.badLines)
        summary += "\n第" + std::to_string(bad.line) + "行：" + bad.reason + "（" + bad.text + "）";
    Summary->setText(Text(summary));
    ExcelButton->setEnabled(!rows.empty());
    ShowWindow(this);
}

void StationReportWindow::ExcelClick() {
    Spreadsheet sheet = CommandSpreadsheet(this, kStationReportWorkbook);
    const RunOutcome outcome = WriteReportTable(table_, sheet, kStationReportDone);
    ShowMessage(Text(outcome.message));
    TellWorkbookSaved(outcome);
}

}  // namespace setout::ui
