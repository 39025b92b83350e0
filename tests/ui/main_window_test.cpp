// The main window: start-up, edit mode, rows, single point, fill-in,
// closing and the skew-angle tool.
#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "ui/alignment/Unit1.h"
#include "ui/profile/newshuqu.h"
#include "ui/tools/Unit2.h"
#include "ui/tools/Unit5.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class MainWindowTest : public AppTest {
protected:
    TForm1& form = *app.form1();
    TextGridModel& table = app.mainTable();

    // The six result boxes, Edit6 to Edit11 in order, so one list compares every result at once.
    QStringList Outputs() const {
        return {form.Edit6->text(), form.Edit7->text(),  form.Edit8->text(),
                form.Edit9->text(), form.Edit10->text(), form.Edit11->text()};
    }
};

TEST_F(MainWindowTest, StartsWithTheSampleTableAndOnlyTheMainWindowShown) {
    EXPECT_EQ(form.windowTitle(), "新版Qelvane坐标计算v15.0");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(app.form2()->isVisible());
    EXPECT_FALSE(app.form4()->isVisible());
    EXPECT_FALSE(app.form5()->isVisible());
    EXPECT_EQ(form.Label11->text(), "当前打开文件：示例");
    // Six grid rows: the header and the sample's five element rows.
    EXPECT_EQ(table.grid().rowCount(), 6);
    EXPECT_EQ(Cell(table, 0, 0), "   曲线说明");
    EXPECT_EQ(CountElementRows(table.grid()), 5);

    QStringList menus;
    for (QAction* a : form.menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"文件", "视图", "工具", "竖曲线", "反算里程", "隧道超欠挖计算"}));
}

TEST_F(MainWindowTest, EditModeEnablesTheRowButtonsAndInPlaceEditing) {
    const QModelIndex cell = table.cellIndex(0, 1);
    // Whether a cell can be edited is read from the model's flags for column 0 of row 1.
    auto editable = [&] { return (table.flags(cell) & Qt::ItemIsEditable) != 0; };
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_FALSE(form.Button4->isEnabled());
    EXPECT_FALSE(editable());

    // CheckBox1 switches edit mode on, and a second click switches it off again.
    form.CheckBox1->click();
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(form.Button4->isEnabled());
    EXPECT_TRUE(editable());
    EXPECT_NE(form.StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);

    form.CheckBox1->click();
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_FALSE(form.Button4->isEnabled());
    EXPECT_FALSE(editable());
    EXPECT_EQ(form.StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(MainWindowTest, ClearKeepsHeaderAndRowCountAndAddRowAppendsEmptyRows) {
    form.CheckBox1->click();
    // Two clicks add two empty rows, 6 to 8; the view's model reports 7, one fewer than the grid.
    form.Button1->click();
    form.Button1->click();
    EXPECT_EQ(table.grid().rowCount(), 8);
    EXPECT_EQ(form.StringGrid1->model()->rowCount(), 7);
    EXPECT_EQ(Cell(table, 0, 7), "");

    // Button4 empties every element cell but keeps all 8 rows and the header text.
    form.Button4->click();
    EXPECT_EQ(table.grid().rowCount(), 8);
    EXPECT_EQ(Cell(table, 3, 0), "       起点X");
    for (int r = 1; r < 8; ++r)
        for (int c = 0; c < kElementColumns; ++c) EXPECT_EQ(Cell(table, c, r), "") << c << "," << r;
    EXPECT_EQ(CountElementRows(table.grid()), 0);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(MainWindowTest, SinglePointAtStation120FillsEveryOutput) {
    form.Button3->click();
    EXPECT_EQ(Outputs(),
              QStringList({"404485.53", "598090.754", "404485.53", "598090.754", "62度19分16.7秒", "282.18"}));
    EXPECT_EQ(messages.texts(), QStringList{"计算完成"});
    EXPECT_EQ(messages.log[0].kind, MessageKind::Plain);
}

TEST_F(MainWindowTest, SinglePointWithALeftDistancePutsTheLeftStakeOnTheLeft) {
    form.Edit1->setText("10");
    form.Button3->click();
    // 62.3213086° is the station's azimuth, 62°19′16.7″; adding 270° points to the left, so the
    // stake lands about 8.86 m further in X and 4.65 m lower in Y, while Edit8 keeps the centre
    // point.
    double az = (62.3213086 + 270) * M_PI / 180;
    EXPECT_NEAR(form.Edit6->text().toDouble(), 404485.530 + 10 * std::cos(az), 0.0015);
    EXPECT_NEAR(form.Edit7->text().toDouble(), 598090.754 + 10 * std::sin(az), 0.0015);
    EXPECT_EQ(form.Edit8->text(), "404485.53");
}

TEST_F(MainWindowTest, SinglePointFailuresLeaveTheOutputsAlone) {
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    // Station 400 lies past the sample's end at 357.14; a letter in Edit1 and an empty Edit3 are
    // input errors.
    const Case cases[] = {
        {"Edit5", "400", "所求里程不在Qelvane范围内"},
        {"Edit1", "a", "数据输入错误或者不完整"},
        {"Edit3", "", "数据输入错误或者不完整"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        messages.clear();
        QStringList before = Outputs();
        QLineEdit* field = form.findChild<QLineEdit*>(c.field);
        QString kept = field->text();
        field->setText(c.text);
        form.Button3->click();
        EXPECT_EQ(Outputs(), before);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        // Each field is restored, so the next case starts from the sample values.
        field->setText(kept);
    }
}

TEST_F(MainWindowTest, ABadCellInTheTableIsAnInputError) {
    table.setCell(7, 4, "x");
    form.Button3->click();
    EXPECT_EQ(messages.texts(), QStringList{"数据输入错误或者不完整"});
}

TEST_F(MainWindowTest, EnterInTheStationBoxCalculatesOtherKeysDoNot) {
    // A letter key calculates nothing; only Return does, here at station 81.018.
    QTest::keyClick(form.Edit5, Qt::Key_A);
    EXPECT_TRUE(messages.log.empty());
    form.Edit5->setText("81.018");
    QTest::keyClick(form.Edit5, Qt::Key_Return);
    EXPECT_EQ(form.Edit6->text(), "404466.117");
    EXPECT_EQ(form.Edit7->text(), "598056.957");
    EXPECT_EQ(messages.texts(), QStringList{"计算完成"});
}

TEST_F(MainWindowTest, ElevationComesFromTheProfileWindowsTableAsItIsNow) {
    // The profile table is read at each click: raising row 1's elevation by 10 m moves 282.18 to
    // 292.18.
    app.profileTable().setCell(5, 1, "437.68");  // row 1's elevation 10 m higher
    form.Button3->click();
    EXPECT_EQ(form.Edit11->text(), "292.18");
    // A bad grade gives its own message and an elevation of 0, yet the point is still calculated.
    app.profileTable().setCell(1, 1, "5%");
    messages.clear();
    form.Button3->click();
    EXPECT_EQ(form.Edit11->text(), "0");
    EXPECT_EQ(messages.texts(), QStringList({"输入数据错误", "计算完成"}));
}

TEST_F(MainWindowTest, FillInOnTheFullSampleAddsARowWithTheAlignmentsEnd) {
    // N5 adds row 6 at the alignment's end, 357.14, with X and Y rounded to 3 decimals and the
    // azimuth to 7; the columns in between stay empty.
    form.N5->trigger();
    ASSERT_EQ(table.grid().rowCount(), 7);
    StationPoint end = *PointAtStation(table.grid(), 357.14);
    EXPECT_EQ(Cell(table, 1, 6), "357.14");
    EXPECT_EQ(Cell(table, 3, 6), NumberText(Round3(end.x)));
    EXPECT_EQ(Cell(table, 4, 6), NumberText(Round3(end.y)));
    EXPECT_EQ(Cell(table, 5, 6), NumberText(RoundDecimals(end.azimuth, 7)));
    for (int c : {0, 2, 6, 7, 8}) EXPECT_EQ(Cell(table, c, 6), "");
    EXPECT_TRUE(messages.log.empty());

    form.N5->trigger();  // the new row is not counted yet: same row, same values
    EXPECT_EQ(table.grid().rowCount(), 7);
    EXPECT_EQ(Cell(table, 1, 6), "357.14");
}

TEST_F(MainWindowTest, FillInRebuildsAnEmptiedLastRowsStart) {
    // Row 5's station and coordinates are emptied; N5 rebuilds them from where row 4 ends, 259.14,
    // without adding a row.
    table.update([](TextGrid& g) { g.setRow(5, {"5示例缓和1", "", "", "", "", "", "左", "800", "200"}); });
    form.N5->trigger();
    EXPECT_EQ(table.grid().rowCount(), 6);
    EXPECT_EQ(Cell(table, 1, 5), "259.14");
    EXPECT_NEAR(std::stod(Cell(table, 3, 5)), 404517.593, 0.0011);
    EXPECT_NEAR(std::stod(Cell(table, 4, 5)), 598224.835, 0.0011);  // a millimetre, rounded
    EXPECT_NEAR(std::stod(Cell(table, 5, 5)), 86.5749444, 0.0001);
    EXPECT_EQ(Cell(table, 0, 5), "5示例缓和1");
}

TEST_F(MainWindowTest, FillInOnAnEmptyOrBadTable) {
    // A bad cell gives the error, but the row N5 already added stays, empty.
    table.setCell(2, 5, "abc");
    form.N5->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"数据错误或者不完整!"});
    EXPECT_EQ(table.grid().rowCount(), 7);  // the added row stays
    EXPECT_EQ(Cell(table, 1, 6), "");

    messages.clear();
    // On a cleared table N5 changes nothing and says nothing.
    table.clearTable();
    TextGrid before = table.grid();
    form.N5->trigger();
    EXPECT_EQ(table.grid(), before);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(MainWindowTest, ClosingAsksAndNoKeepsTheProgramRunning) {
    // Answering no makes close() return false and keeps the window shown; N7 asks the same
    // question.
    messages.answerYes = false;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Question);
    EXPECT_EQ(messages.log[0].title, "提示");
    EXPECT_EQ(messages.log[0].text, "您确认退出程序吗，请别忘记保存数据!");

    form.N7->trigger();  // 退出 asks the same question
    EXPECT_EQ(messages.log.size(), 2u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(CountElementRows(table.grid()), 5);
}

TEST_F(MainWindowTest, MenuShowsToolWindowsAndKeepsTheMainWindowOnTop) {
    form.N12->trigger();
    EXPECT_TRUE(app.form2()->isVisible());
    form.N23->trigger();
    EXPECT_TRUE(app.form4()->isVisible());
    app.form4()->close();
    EXPECT_FALSE(app.form4()->isVisible());
    EXPECT_TRUE(messages.log.empty());

    // N9 sets the stay-on-top hint and the window stays visible.
    form.N9->trigger();
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainWindowTest, TheLinkLabelTakesTheConvertedAngleTheMenuDoesNot) {
    TForm5& dms = *app.form5();
    auto convert = [&] {
        dms.Edit1->setText("30");
        dms.Edit2->setText("30");
        dms.Edit3->setText("30");
        dms.Button1->click();
    };
    // The menu item opens the converter but leaves Edit3 at its old 90; clicking the label writes
    // back 30°30′30″, that is 30 + 30/60 + 30/3600 = 30.5083333.
    WithModal(dms, convert, [&] { form.N11->trigger(); });
    EXPECT_EQ(form.Edit3->text(), "90");
    EXPECT_FALSE(dms.isVisible());

    WithModal(dms, convert, [&] { QTest::mouseClick(form.Label3, Qt::LeftButton); });
    EXPECT_EQ(form.Edit3->text(), "30.5083333333333");
    EXPECT_TRUE(messages.log.empty());
}

}  // namespace
}  // namespace setout::ui
