// The table widget: numbers shown whole or visibly shortened, columns that
// fit what is put in, pasting where the user points, and undo.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <functional>

#include "ui/alignment/Unit1.h"
#include "ui/base/qt_text.h"
#include "ui/widgets/report_table.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Numbers of different lengths and signs. Every one is wider than each column width the cut test
// uses.
const QString kNumbers[] = {"1156.553018", "-0.5833333333", "50.7295778861"};

// A table of three columns whose header and first row hold `cells`.
TextGrid Table(const std::vector<std::string>& header, const std::vector<std::string>& cells, int rows = 3) {
    // Three columns. Row 0 is the header row and row 1 the first data row; later rows stay empty.
    TextGrid g(3, rows);
    g.setRow(0, header);
    g.setRow(1, cells);
    return g;
}

// The text the view's delegate draws in the cell at its present width.
QString Shown(QTableView& view, const QModelIndex& at) {
    // Builds the style option the view would paint with: its font and the cell's rectangle at the
    // current column width. The delegate then says what text would fit.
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
    // U+2026 is the ellipsis. Once it is chopped off, what remains must begin the text, so
    // "1156.5…" passes for 1156.553018, but a rounded "1157" or an end such as "…553018" fails.
    if (shown == text) return;
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown << " shown for " << text;
    EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown << " shown for " << text;
}

// The grid stands alone, without the app. It is shown at 400 by 200, so cell rectangles and column
// widths are real, and messages from pasting go to the recorder.
class TableGridTest : public ::testing::Test {
protected:
    TableGridTest() : grid(Table({"a", "b", "c"}, {})) {
        grid.resize(400, 200);
        grid.show();
    }
    // Takes the column first, then the row, as the table model does.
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
            // Checks that each width really is too narrow for the number, so the check after it
            // tests a cut text.
            EXPECT_NE(shown, number) << "the column was meant to be too narrow";
            ExpectWholeOrVisiblyCut(shown, number);
        }
    }
}

// The layout widths 40, 75 and 90 work as minimums. Columns grow to show their numbers whole and
// fall back to exactly these widths when the texts are short. A 300-character text stops at
// kMaxFittedColumnWidth and is shown cut.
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
    // One pixel inside the right edge of column 1's header section, halfway down the header.
    const QPoint edge(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    EXPECT_EQ(Shown(grid, At(1, 1)), "1156.553018");
}

TEST_F(TableGridTest, ACutTextShowsWholeAsTheCellsTooltip) {
    grid.table().setCell(0, 1, "1");
    grid.table().setCell(1, 1, "1156.553018");
    grid.setColumnWidth(1, 40);
    // A help event at the cell's centre asks the view for a tooltip. Any tip left from the call
    // before is hidden first, so an empty result means no tip was shown.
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
    // The report table is owned here. Its first list is the header, so the data row is model row
    // 0.
    std::unique_ptr<QTableWidget> view(MakeReportTable());
    view->resize(600, 200);
    view->show();
    FillReportTable(view.get(), {{"桩号", "X", "方位角"}, {"K1+156.553", "1156.553018", "50.7295778861"}});
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(Shown(*view, view->model()->index(0, col)), view->item(0, col)->text()) << col;
    view->setColumnWidth(1, 30);
    ExpectWholeOrVisiblyCut(Shown(*view, view->model()->index(0, 1)), "1156.553018");
}

class TablePasteTest : public TableGridTest {
protected:
    // Pasting and undo are checked with editing turned on.
    TablePasteTest() { grid.setEditMode(true); }

    // Each mouse event is sent straight to the viewport with the given buttons held, so a press, a
    // move and a release can make a drag.
    void Mouse(QEvent::Type type, int col, int row, Qt::MouseButtons buttons) {
        const QPointF at = grid.visualRect(At(col, row)).center();
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    // Puts the text on the system clipboard, then sends the platform's paste keys to the grid.
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(&grid, QKeySequence::Paste);
    }
};

TEST_F(TablePasteTest, PastesAtTheClickedCell) {
    // The current cell is set elsewhere first, so the check that (0, 1) stays empty shows that the
    // click chose where the paste starts.
    grid.setCurrentIndex(At(0, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(At(1, 2)).center());
    Paste("x\ty\n");
    EXPECT_EQ(Cell(grid.table(), 1, 2), "x");
    EXPECT_EQ(Cell(grid.table(), 2, 2), "y");
    EXPECT_EQ(Cell(grid.table(), 0, 1), "");
}

// Dragging from the top left to the bottom right leaves the current cell at
// the bottom right; the paste still starts at the top left.
TEST_F(TablePasteTest, PastesAtTheTopLeftOfARangeSelectedByDragging) {
    Mouse(QEvent::MouseButtonPress, 0, 1, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 1, 2, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 1, 2, Qt::NoButton);
    ASSERT_EQ(grid.currentIndex(), At(1, 2));
    Paste("1\t2\n3\t4\n");
    EXPECT_EQ(RangeAsTabText(grid.table().grid(), 0, 1, 1, 2), "1\t2\n3\t4\n");
}

// Pasting starts at column 1 of three columns, so each line can fill only columns 1 and 2. The
// first line's third and fourth values are left out, two cells in all, and the second line fits.
TEST_F(TablePasteTest, CellsBeyondTheLastColumnAreToldAsNotPasted) {
    grid.setCurrentIndex(At(1, 1));
    Paste("1\t2\t3\t4\n5\t6\n");
    EXPECT_EQ(RangeAsTabText(grid.table().grid(), 1, 1, 2, 2), "1\t2\n5\t6\n");
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Titled);
    EXPECT_EQ(messages.log[0].title, "提示");
    EXPECT_EQ(messages.log[0].text, "粘贴区域超出表格，有2个单元格未粘贴");

    messages.clear();
    // Two values from column 1 fit within the last column, so no message is shown.
    Paste("7\t8\n");
    EXPECT_TRUE(messages.log.empty()) << "a paste that fits says nothing";
}

// Each change the user makes comes back with Ctrl+Z and goes again with
// Ctrl+Y or Ctrl+Shift+Z, rows added by it included.
TEST_F(TablePasteTest, EveryChangeByTheUserIsUndoneAndRedone) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"typing into a cell",
         [&] {
             grid.setCurrentIndex(At(1, 1));
             grid.edit(At(1, 1));
             auto* editor = grid.viewport()->findChild<QLineEdit*>();
             ASSERT_NE(editor, nullptr);
             editor->setText("404424.426");
             QTest::keyClick(editor, Qt::Key_Return);
             QApplication::processEvents();  // the typed text is handed over after the key
         }},
        {"a paste that adds rows",
         [&] {
             // The paste starts at row 2, the last row of the three-row table, so its three lines
             // add two rows.
             grid.setCurrentIndex(At(0, 2));
             Paste("1\t2\n3\t4\n5\t6\n");
         }},
        {"增加一行", [&] { grid.table().addRow(); }},
        {"清空", [&] { grid.table().clearTable(); }},
        {"Delete of the selected cells",
         [&] {
             grid.selectionModel()->select(QItemSelection(At(0, 1), At(1, 2)), QItemSelectionModel::ClearAndSelect);
             QTest::keyClick(&grid, Qt::Key_Delete);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same table. Row 2 gets a value so that clearing and Delete
        // have more than one row to change.
        grid.table().setGrid(Table({"a", "b", "c"}, {"K1+200", "2", "3"}));
        grid.table().setCell(0, 2, "4");
        const TextGrid before = grid.table().grid();
        c.change();
        const TextGrid after = grid.table().grid();
        ASSERT_NE(after, before) << "the change changed nothing";

        QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(grid.table().grid(), before);
        // The view's rows leave out the header row, so the view has one row fewer than the grid.
        EXPECT_EQ(grid.model()->rowCount(), before.rowCount() - 1);
        // Ctrl+Y redoes, then Ctrl+Z and Ctrl+Shift+Z undo and redo again; both redo keys must
        // give the changed table.
        QTest::keyClick(&grid, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(grid.table().grid(), after);
        QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(grid.table().grid(), after);
    }
}

TEST_F(TablePasteTest, UndoChangesNothingOutsideEditModeNorAcrossATableThatWasReplaced) {
    // Sets the cell through the model with EditRole, as typing does, so the change enters the undo
    // history.
    grid.table().setData(At(0, 1), "typed", Qt::EditRole);
    grid.setEditMode(false);
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(grid.table(), 0, 1), "typed") << "a read-only table changed";
    grid.setEditMode(true);
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    // With editing on again, the same Ctrl+Z does undo the typed value.
    EXPECT_EQ(Cell(grid.table(), 0, 1), "");

    grid.table().setData(At(0, 1), "typed", Qt::EditRole);
    const TextGrid opened = Table({"a", "b", "c"}, {"from", "a", "file"});
    // Replacing the whole table, as opening a file does, means the change typed before it cannot
    // be undone across the new table.
    grid.table().setGrid(opened);
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid.table().grid(), opened);
}

// The windows' own buttons reach the same history.
class TableWindowTest : public AppTest {};

TEST_F(TableWindowTest, TheMainWindowsAddARowButtonIsUndone) {
    TForm1& window = *app.form1();
    // CheckBox1 is clicked before the add-row button is used.
    window.CheckBox1->click();
    const int rows = app.mainTable().grid().rowCount();
    window.Button1->click();
    ASSERT_EQ(app.mainTable().grid().rowCount(), rows + 1);
    // Ctrl+Z goes to the window's grid and takes back the row that Button1 added.
    QTest::keyClick(window.StringGrid1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app.mainTable().grid().rowCount(), rows);
}

// A window whose table is filled with wider columns than its view shows
// grows to show them all, so no number is cut by the edge of the view; and
// stays within its screen.
TEST_F(TableWindowTest, TheMainWindowGrowsToShowEveryColumnOfAWiderTable) {
    TForm1& window = *app.form1();
    const int before = window.width();
    TextGrid table = app.mainTable().grid();
    for (int row = 1; row < table.rowCount(); ++row)
        for (int col = 1; col < 6; ++col) table.setCell(col, row, "1319.27445712");
    app.mainTable().setGrid(table);
    // Lets the window finish resizing after the table has changed, before its size is measured.
    QApplication::processEvents();
    TableGrid& grid = *window.StringGrid1;
    int columns = 0;
    for (int col = 0; col < table.colCount(); ++col) columns += grid.columnWidth(col);
    EXPECT_GT(window.width(), before);
    // The sum of all column widths must fit inside the viewport, so no column is cut by the edge
    // of the view.
    EXPECT_LE(columns, grid.viewport()->width());
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
}

}  // namespace
}  // namespace setout::ui
