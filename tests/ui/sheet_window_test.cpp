// The sheet window: opening a workbook, selecting the active cell, the
// status bar, reading a changed file again, and the workbooks the program
// saves becoming the open one.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "ui/base/qt_text.h"
#include "ui/base/sheet_seam.h"
#include "ui/sheet/sheet_window.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class SheetWindowTest : public AppTest {
protected:
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QString Shown(int row, int col) const { return window.Grid->model()->index(row - 1, col - 1).data().toString(); }

    QTemporaryDir dir;
    SheetWindow& window = *app.sheetWindow();
};

TEST_F(SheetWindowTest, OpensAWorkbookAndSelectsCells) {
    EXPECT_EQ(window.Status->text(), "没有打开的表格");
    EXPECT_THROW(Sheets().AttachActiveSheet(), SpreadsheetError);
    files.answer = Write("points.csv", "桩号,X,Y\nK0+100,150.5,260\n");
    window.OpenAction->trigger();
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].options.filters.first(), "表格(*.xlsx *.csv)");
    EXPECT_EQ(window.windowTitle(), "表格窗口 - points.csv");
    EXPECT_EQ(window.Grid->model()->headerData(27, Qt::Horizontal).toString(), "AB");
    EXPECT_EQ(window.Grid->model()->headerData(4, Qt::Vertical).toString(), "5");
    EXPECT_EQ(Shown(2, 2), "150.5");
    EXPECT_EQ(window.Status->text(), "A1    桩号");

    window.Grid->setCurrentIndex(window.Grid->model()->index(1, 2));  // a click on C2
    EXPECT_EQ(window.Status->text(), "C2    260");
    EXPECT_EQ(Sheets().AttachActiveSheet().ActiveCellPosition(), (CellAddress{2, 3}));
    EXPECT_FALSE(window.isVisible());

    window.CloseAction->trigger();
    EXPECT_EQ(window.Status->text(), "没有打开的表格");
    EXPECT_THROW(Sheets().AttachActiveSheet(), SpreadsheetError);
}

// Coordinates wider than a column's default width widen it when the sheet
// is shown, so none reads as another number.
TEST_F(SheetWindowTest, ColumnsWidenToTheirNumbers) {
    files.answer = Write("wide.csv", "name,X\nP1,3404491.729135847\nP2,-0.5833333333333\n");
    window.OpenAction->trigger();
    QStyleOptionViewItem option;
    option.initFrom(window.Grid);
    for (int row : {2, 3}) {
        const QModelIndex index = window.Grid->model()->index(row - 1, 1);
        option.rect = window.Grid->visualRect(index);
        const QString text = index.data().toString();
        EXPECT_EQ(CellTextDelegate::ShownText(text, option), text);
    }
    EXPECT_EQ(window.Grid->columnWidth(0), 90);
}

// A workbook saved with its active cell far past the cells it holds opens
// with that cell selected and in the grid.
TEST_F(SheetWindowTest, AnActiveCellPastTheUsedCellsIsShown) {
    ASSERT_TRUE(window.OpenFile(Write("small.csv", "1,2\n")));
    window.SelectCell({400, 30});
    EXPECT_GE(window.Grid->model()->rowCount(), 400);
    EXPECT_GE(window.Grid->model()->columnCount(), 30);
    EXPECT_EQ(window.Grid->currentIndex(), window.Grid->model()->index(399, 29));
    EXPECT_EQ(window.Status->text(), "AD400    ");
}

TEST_F(SheetWindowTest, AFileThatCannotBeReadKeepsTheOpenWorkbook) {
    ASSERT_TRUE(window.OpenFile(Write("good.csv", "1,2\n")));
    files.answer = Write("bad.xlsx", "no zip at all");
    window.OpenAction->trigger();
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].title, "错误");
    EXPECT_FALSE(messages.log[0].text.isEmpty());
    EXPECT_EQ(window.windowTitle(), "表格窗口 - good.csv");
}

TEST_F(SheetWindowTest, AChangedFileIsReadAgainKeepingTheActiveCell) {
    const QString path = Write("points.csv", "X,Y\n1,2\n3,4\n");
    ASSERT_TRUE(window.OpenFile(path));
    window.SelectCell({3, 2});
    Write("points.csv", "X,Y\n1,2\n3,44.5\n5,6\n");
    // The watcher reads it once the file has been quiet a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(3, 2) == "44.5"; }, 5000));
    EXPECT_EQ(window.Status->text(), "B3    44.5");
    EXPECT_EQ(Shown(4, 1), "5");
}

TEST_F(SheetWindowTest, SavedWorkbooksBecomeTheOpenOneUnseen) {
    const QString path = Write("批量输出.csv", "桩号,X\nK0+000,1\n");
    RunOutcome outcome;
    outcome.completed = true;
    outcome.saved = FilePath(path);
    TellOutcome(outcome);
    EXPECT_EQ(window.windowTitle(), "表格窗口 - 批量输出.csv");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(spreadsheets.shown, QStringList{path});

    window.ExternalAction->trigger();
    EXPECT_EQ(spreadsheets.shown, QStringList({path, path}));
}

}  // namespace
}  // namespace setout::ui
