#include "widgets/report_table.h"

#include <QHeaderView>
#include <QTableWidget>

#include "app/file_chooser.h"
#include "app/message_boxes.h"
#include "app/qt_text.h"
#include "app/window_spreadsheet.h"

namespace setout::ui {

std::optional<QString> ChoosePointFile(QWidget* owner) {
    FileDialogOptions options;
    options.title = QStringLiteral("选择点文件");
    options.filters = {QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.dat"), QStringLiteral("*")};
    options.mustExist = true;
    return Files().OpenFileName(owner, options);
}

QTableWidget* MakeReportTable() {
    auto* view = new QTableWidget(0, 0);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    return view;
}

void FillReportTable(QTableWidget* view, const ReportTable& table) {
    const std::vector<std::string>& heading = table.front();
    view->clear();
    view->setColumnCount(static_cast<int>(heading.size()));
    view->setRowCount(static_cast<int>(table.size()) - 1);
    for (size_t c = 0; c < heading.size(); ++c)
        view->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(Text(heading[c])));
    for (size_t r = 1; r < table.size(); ++r)
        for (size_t c = 0; c < table[r].size(); ++c)
            view->setItem(static_cast<int>(r) - 1, static_cast<int>(c), new QTableWidgetItem(Text(table[r][c])));
    view->resizeColumnsToContents();
}

void WriteReportWorkbook(QWidget* owner, const ReportTable& table, const std::string& what, const std::string& done) {
    Spreadsheet sheet = CommandSpreadsheet(owner, what);
    const RunOutcome outcome = WriteReportTable(table, sheet, done);
    ShowMessage(Text(outcome.message));
    TellWorkbookSaved(outcome);
}

}  // namespace setout::ui
