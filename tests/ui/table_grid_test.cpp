// The table widget: numbers shown whole or visibly shortened, and columns
// that fit what is put in.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "app/qt_text.h"
#include "widgets/report_table.h"
#include "widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

const QString kNumbers[] = {"1156.553018", "-0.5833333333", "50.7295778861"};

// A table of three columns whose header and first row hold `cells`.
TextGrid Table(const std::vector<std::string>& header, const std::vector<std::string>& cells, int rows = 3) {
    TextGrid g(3, rows);
    g.setRow(0, header);
    g.setRow(1, cells);
    return g;
}

// The text the view's delegate draws in the cell at its present width.
QString Shown(QTableView& view, const QModelIndex& at) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.rect = view.visualRect(at);
    return CellTextDelegate::ShownText(at.data(Qt::DisplayRole).toString(), option);
}

// Whole, or a beginning of the text followed by "…": never a text that reads
// as another number.
void ExpectWholeOrVisiblyCut(const QString& shown, const QString& text) {
    if (shown == text) return;
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown << " shown for " << text;
    EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown << " shown for " << text;
}

class TableGridTest : public ::testing::Test {
protected:
    TableGridTest() : grid(Table({"a", "b", "c"}, {})) {
        grid.resize(400, 200);
        grid.show();
    }
    QModelIndex At(int col, int row) { return grid.table().cellIndex(col, row); }

    MessageRecorder messages;
    TableGrid grid;
};

TEST_F(TableGridTest, ANumberTooWideForItsColumnIsCutAtItsEndWithAnEllipsis) {
    for (int width : {20, 40, 60, 74}) {
        for (const QString& number : kNumbers) {
            SCOPED_TRACE(number.toStdString() + " in " + std::to_string(width) + " px");
            grid.table().setCell(1, 1, StdText(number));
            grid.setColumnWidth(1, width);
            const QString shown = Shown(grid, At(1, 1));
            EXPECT_NE(shown, number) << "the column was meant to be too narrow";
            ExpectWholeOrVisiblyCut(shown, number);
        }
    }
}

TEST_F(TableGridTest, FillingTheTableFitsTheColumnsToTheirTextsButNeverBelowTheLayoutWidths) {
    grid.setColumnWidths({40, 75, 90});
    grid.table().setGrid(Table({"a", "b", "c"}, {"1156.553018", "-0.5833333333", "50.7295778861"}));
    for (int col = 0; col < 3; ++col) EXPECT_EQ(Shown(grid, At(col, 1)), kNumbers[col]) << col;
    EXPECT_GE(grid.columnWidth(2), 90);

    const std::string longText(300, '8');
    grid.table().setGrid(Table({"a", "b", "c"}, {"1", "2", longText}));
    EXPECT_EQ(grid.columnWidth(0), 40) << "back to the layout width";
    EXPECT_EQ(grid.columnWidth(1), 75);
    EXPECT_EQ(grid.columnWidth(2), kMaxFittedColumnWidth);
    ExpectWholeOrVisiblyCut(Shown(grid, At(2, 1)), QString::fromStdString(longText));
}

TEST_F(TableGridTest, DoubleClickingAColumnEdgeFitsTheColumn) {
    grid.table().setCell(1, 1, "1156.553018");
    grid.setColumnWidth(1, 30);
    QHeaderView* header = grid.horizontalHeader();
    const QPoint edge(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    EXPECT_EQ(Shown(grid, At(1, 1)), "1156.553018");
}

TEST_F(TableGridTest, ACutTextShowsWholeAsTheCellsTooltip) {
    grid.table().setCell(0, 1, "1");
    grid.table().setCell(1, 1, "1156.553018");
    grid.setColumnWidth(1, 40);
    auto tipOver = [this](int col) {
        QToolTip::hideText();
        const QPoint at = grid.visualRect(At(col, 1)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipOver(0), "") << "a text shown whole needs no tooltip";
    EXPECT_EQ(tipOver(1), "1156.553018");
}

TEST(ReportTableTest, ColumnsFitTheReportAndALongerTextIsCutAtItsEnd) {
    std::unique_ptr<QTableWidget> view(MakeReportTable());
    view->resize(600, 200);
    view->show();
    FillReportTable(view.get(), {{"桩号", "X", "方位角"}, {"K1+156.553", "1156.553018", "50.7295778861"}});
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(Shown(*view, view->model()->index(0, col)), view->item(0, col)->text()) << col;
    view->setColumnWidth(1, 30);
    ExpectWholeOrVisiblyCut(Shown(*view, view->model()->index(0, 1)), "1156.553018");
}

}  // namespace
}  // namespace setout::ui
