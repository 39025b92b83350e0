/*
 * Pieces the report windows share: the point-file dialog, a read-only results table filled from a
 * ReportTable whose first row is the heading, Excel output, and a hidden progress row with a
 * cancel button. RunReport hands the report a callback that moves the gauge and lets window events
 * through. A pressed cancel becomes a Cancelled exception thrown from that callback and caught in
 * RunReport itself.
 */
#include "ui/widgets/report_table.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "core/errors.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"
#include "ui/base/file_chooser.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"
#include "ui/base/window_spreadsheet.h"
#include "ui/widgets/table_grid.h"

namespace setout::ui {

std::optional<QString> ChoosePointFile(QWidget* owner) {
    FileDialogOptions options;
    options.title = QStringLiteral("选择点文件");
    options.filters = {QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.dat"), QStringLiteral("*")};
    options.mustExist = true;
    options.kind = QStringLiteral("points");
    return Files().OpenFileName(owner, options);
}

QTableWidget* MakeReportTable() {
    auto* view = new QTableWidget(0, 0);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->setWordWrap(false);
    view->setItemDelegate(new CellTextDelegate(view));
    return view;
}

void FillReportTable(QTableWidget* view, const ReportTable& table) {
    const std::vector<std::string>& heading = table.front();
    view->clear();
    view->setColumnCount(static_cast<int>(heading.size()));
    // The heading row is not counted, so a table holding only its heading shows no rows.
    view->setRowCount(static_cast<int>(table.size()) - 1);
    for (size_t c = 0; c < heading.size(); ++c)
        view->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(Text(heading[c])));
    // Each row fills as many cells as it has; a shorter row leaves the rest empty.
    for (size_t r = 1; r < table.size(); ++r)
        for (size_t c = 0; c < table[r].size(); ++c)
            view->setItem(static_cast<int>(r) - 1, static_cast<int>(c), new QTableWidgetItem(Text(table[r][c])));
    for (int c = 0; c < view->columnCount(); ++c)
        FitColumnToContents(view, c, view->horizontalHeader()->sectionSizeHint(c));
}

void WriteReportWorkbook(QWidget* owner, const ReportTable& table, const std::string& what, const std::string& done) {
    Spreadsheet sheet = CommandSpreadsheet(owner, what);
    const RunOutcome outcome = WriteReportTable(table, sheet, done);
    TellOutcome(outcome);
}

ReportGauge MakeReportGauge() {
    ReportGauge g{new QWidget, MakeListGauge(), MakeCancelButton()};
    g.cancel->show();  // the row is what shows and hides
    auto* row = new QHBoxLayout(g.row);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(g.gauge, 1);
    row->addWidget(g.cancel);
    g.row->hide();
    return g;
}

bool RunReport(const ReportGauge& gauge, int count, const std::string& failure,
               const std::function<void(const std::function<void(int done)>&)>& report) {
    // A range of at least 1 keeps a run of zero points from showing the busy indicator that a
    // 0-to-0 range gives.
    gauge.gauge->setRange(0, std::max(count, 1));
    gauge.gauge->setValue(0);
    gauge.row->show();
    bool stop = false;
    // The connection is kept so it can be removed afterwards; otherwise each run would leave a
    // handler writing to a stop flag that no longer exists.
    QMetaObject::Connection stopping = QObject::connect(gauge.cancel, &QPushButton::clicked, [&stop] { stop = true; });
    std::string told;
    bool cancelled = false;
    try {
        report([&gauge, &stop](int done) {
            gauge.gauge->setValue(done);
            // Events are let through only every 64 points, so a cancel click is seen at the next
            // such point; the flag is still checked after each point.
            if (done % 64 == 0) QCoreApplication::processEvents();
            if (stop) throw Cancelled();
        });
    } catch (const Cancelled&) {
        cancelled = true;
    } catch (const EmptyTableError&) {
        told = msg::kElementTableMissing;
    } catch (const std::exception& e) {
        told = failure.empty() ? std::string(e.what()) : failure;
    }
    QObject::disconnect(stopping);
    // The gauge is reset and hidden on every outcome, cancelled, failed or done, before any
    // message shows.
    gauge.gauge->setValue(0);
    gauge.row->hide();
    if (cancelled) return false;
    if (told.empty()) return true;
    ShowMessage(Text(told));
    return false;
}

}  // namespace setout::ui
