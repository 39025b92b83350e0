// Keys a surveyor expects of a desktop tool: Enter in a window's last input
// runs its calculation, and the tables take the clipboard as a spreadsheet
// program gives it.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/alignment/Unit1.h"
#include "ui/alignment/Unit3.h"
#include "ui/tools/Unit10.h"
#include "ui/tools/Unit12.h"
#include "ui/tools/Unit7.h"
#include "ui/tools/huanheR.h"
#include "ui/tunnel/Unit6.h"
#include "ui/widgets/labeled_edit.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class WindowKeysTest : public AppTest {};

// Each case pairs a window's last input with the button that runs that window's calculation.
// Return must click the button exactly once. A plain letter key afterwards must leave the count at
// one, so only Enter is bound to the calculation.
TEST_F(WindowKeysTest, EnterInTheLastInputRunsTheCalculation) {
    struct Case {
        const char* window;
        QWidget* field;
        QPushButton* button;
    };
    // The window name is used only in the failure messages, so a failing case names its window.
    const Case cases[] = {
        {"反算里程", app.form3()->Edit2, app.form3()->Button1},
        {"余弦定理 三边", app.form7()->Edit3, app.form7()->Button1},
        {"余弦定理 两边夹角", app.form7()->edt3, app.form7()->btn3},
        {"交点转线元起点参数", app.form10()->Edit6, app.form10()->Button1},
        {"非完缓求半径R", app.forR()->LabeledEdit3, app.forR()->Button1},
        {"结构物计算", app.form12()->Edit9, app.form12()->Button1},
        {"一键计算", app.form6()->Edit3, app.form6()->Button3},
    };
    for (const Case& c : cases) {
        // A new spy is made for each case, so every window's count starts from zero.
        QSignalSpy clicked(c.button, &QPushButton::clicked);
        QTest::keyClick(c.field, Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 1) << c.window;
        QTest::keyClick(c.field, Qt::Key_A);
        EXPECT_EQ(clicked.count(), 1) << c.window << ": another key ran it";
    }
}

// Select builds indexes from table and hands them to grid's selection model, so the two are
// expected to be the same model.
class TableClipboardTest : public AppTest {
protected:
    TableGrid& grid = *app.form1()->StringGrid1;
    TextGridModel& table = app.mainTable();

    // Arguments are column first, then row. The current cell is set to the first corner, and
    // ClearAndSelect replaces any earlier selection with the rectangle.
    void Select(int fromCol, int fromRow, int toCol, int toRow) {
        grid.setCurrentIndex(table.cellIndex(fromCol, fromRow));
        grid.selectionModel()->select(QItemSelection(table.cellIndex(fromCol, fromRow), table.cellIndex(toCol, toRow)),
                                      QItemSelectionModel::ClearAndSelect);
    }
};

// Columns 1–2 of rows 1–2 of the sample table come out with cells joined by tabs, and each row
// ends with a newline, the last one included.
TEST_F(TableClipboardTest, CtrlCCopiesTheSelectedRangeAsTabSeparatedText) {
    Select(1, 1, 2, 2);
    QTest::keySequence(&grid, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "0\t81.018\n81.018\t131.884\n");
}

// The clipboard uses CRLF line ends and a trailing line end, and it must still paste as three rows
// of two cells. Before edit mode is on, both Paste and Delete must leave the grid equal to the
// copy taken first.
TEST_F(TableClipboardTest, PasteAndDeleteChangeTheTableOnlyInEditMode) {
    const TextGrid before = table.grid();
    QApplication::clipboard()->setText("1\t2\r\n3\t4\r\n5\t6\r\n");
    Select(1, 4, 1, 4);
    QTest::keySequence(&grid, QKeySequence::Paste);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(table.grid(), before) << "the table changed outside edit mode";

    // A click on the check box reaches CheckBox1Click and turns edit mode on.
    app.form1()->CheckBox1->click();
    Select(1, 4, 1, 4);
    QTest::keySequence(&grid, QKeySequence::Paste);
    // The paste starts at row 4 and runs to row 6, so rows 0 to 6 must exist, seven in all.
    EXPECT_EQ(table.grid().rowCount(), 7) << "a row is added for the pasted range";
    EXPECT_EQ(Cell(table, 1, 4), "1");
    EXPECT_EQ(Cell(table, 2, 4), "2");
    EXPECT_EQ(Cell(table, 2, 6), "6");
    // In the added row, column 0 lies outside the pasted block and stays empty.
    EXPECT_EQ(Cell(table, 0, 6), "");

    // Delete clears only the selected block, columns 3–4 of rows 1–2. Column 5 of row 1 must keep
    // its value.
    Select(3, 1, 4, 2);
    QTest::keyClick(&grid, Qt::Key_Delete);
    for (int row : {1, 2})
        for (int col : {3, 4}) EXPECT_EQ(Cell(table, col, row), "") << col << "," << row;
    EXPECT_EQ(Cell(table, 5, 1), before.cell(5, 1));
}

}  // namespace
}  // namespace setout::ui
