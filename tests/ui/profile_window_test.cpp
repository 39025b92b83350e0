// The whole-line profile window: its table, the elevation at one station
// and the two outputs to a workbook.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/alignment/profile.h"
#include "ui/profile/newshuqu.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Each test gets a new fixture, so form and table are bound afresh to the app's profile window and
// its profile table before the test body runs.
class ProfileWindowTest : public AppTest {
protected:
    TForm4& form = *app.form4();
    TextGridModel& table = app.profileTable();
};

// The state before any click: the sample table of seven grid rows, three of them counted as
// profile rows, the sample named in Label6, station 3100 preset with no elevation yet, and the row
// buttons and table editing off until CheckBox1 is ticked.
TEST_F(ProfileWindowTest, StartsWithTheSampleProfileAndItsNote) {
    EXPECT_EQ(form.windowTitle(), "全线路高程计算");
    EXPECT_EQ(table.grid().rowCount(), 7);
    EXPECT_EQ(Cell(table, 1, 0), "   前坡坡度i1%");
    EXPECT_EQ(Cell(table, 5, 3), "425.68");
    EXPECT_EQ(CountProfileRows(table.grid()), 3);
    EXPECT_EQ(form.Label6->text(), "当前打开文件：示例");
    EXPECT_EQ(form.Edit1->text(), "3100");
    EXPECT_EQ(form.Edit2->text(), "");
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_EQ(form.Memo1->toPlainText().split('\n').size(), 9);
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_FALSE(table.isEditable());
}

// CheckBox1 turns edit mode on and off. Button1 appends a row (7 to 8), and Button2 empties the
// values while keeping every row, so the count stays 8 and no profile row is left.
TEST_F(ProfileWindowTest, EditModeAddRowAndClear) {
    form.CheckBox1->click();
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(table.isEditable());
    form.Button1->click();
    EXPECT_EQ(table.grid().rowCount(), 8);
    form.Button2->click();
    EXPECT_EQ(table.grid().rowCount(), 8);
    EXPECT_EQ(CountProfileRows(table.grid()), 0);
    // Cell takes column then row, as setCell does, so this is column 4's label in the header row,
    // which clearing keeps.
    EXPECT_EQ(Cell(table, 4, 0), "   变坡点里程");
    form.CheckBox1->click();
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_FALSE(table.isEditable());
}

// Messages are cleared before each station, so each click must give exactly one completion
// message; the expected texts carry two or three decimals, so the field is compared as text rather
// than against a fixed width.
TEST_F(ProfileWindowTest, SinglePointElevation) {
    const std::pair<const char*, const char*> cases[] = {{"3100", "424.78"}, {"3030", "425.655"}, {"5000", "421.43"}};
    for (const auto& [station, elevation] : cases) {
        messages.clear();
        form.Edit1->setText(station);
        form.Button3->click();
        EXPECT_EQ(form.Edit2->text(), elevation) << station;
        EXPECT_EQ(messages.texts(), QStringList{"单点高程计算完成"});
    }
}

TEST_F(ProfileWindowTest, EnterInTheStationBoxCalculates) {
    form.Edit1->setText("3030");
    QTest::keyClick(form.Edit1, Qt::Key_Enter);
    EXPECT_EQ(form.Edit2->text(), "425.655");
    EXPECT_EQ(messages.texts(), QStringList{"单点高程计算完成"});
}

// The first click fills Edit2 with 424.78 from the preset 3100. The second station has letters O
// in place of zeros, so it must leave that result and give only the input error, with no
// completion message.
TEST_F(ProfileWindowTest, AStationThatIsNotANumberChangesNothing) {
    form.Button3->click();
    messages.clear();
    form.Edit1->setText("K3+1OO");
    form.Button3->click();
    EXPECT_EQ(form.Edit2->text(), "424.78");
    EXPECT_EQ(messages.texts(), QStringList{"输入数据错误"});
}

// A grade cell holding 5% (column 1, row 2) is not a number: the calculation reports the input
// error, still writes 0 and then reports completion, in that order.
TEST_F(ProfileWindowTest, AFaultyTableGivesZeroAndStillFinishes) {
    table.setCell(1, 2, "5%");
    form.Button3->click();
    EXPECT_EQ(form.Edit2->text(), "0");
    EXPECT_EQ(messages.texts(), QStringList({"输入数据错误", "单点高程计算完成"}));
}

// Button4 lists stations from Edit3 to Edit4 in steps of Edit5 into one workbook. Both ends are
// included, a negative step runs downwards, equal ends give a single row, and a step of 0 is
// refused before any workbook exists.
TEST_F(ProfileWindowTest, ElevationListTakesTheBatchFields) {
    EXPECT_EQ(form.GroupBox1->title(), "批量计算高程");
    EXPECT_EQ(QStringList({form.Edit3->text(), form.Edit4->text(), form.Edit5->text()}),
              QStringList({"2000", "6000", "10"}));
    const QString done = FakeSpreadsheets::DoneMessage("批量计算高程完成", "批量高程");
    struct Case {
        const char *start, *end, *step;
        std::vector<std::string> stations;  // column A from row 2; none: no workbook
        QStringList messages;
    };
    const Case cases[] = {
        {"3000", "3030", "10", {"3000", "3010", "3020", "3030"}, {done}},
        {"3030", "3000", "-10", {"3030", "3020", "3010", "3000"}, {done}},
        {"3000", "3000", "10", {"3000"}, {done}},
        {"3000", "3030", "0", {}, {"输入数据错误"}},
    };
    // The recording persists across cases, so its workbooks are cleared each round to make the
    // count below reflect only this click.
    Recording& recording = *spreadsheets.recording;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.step);
        messages.clear();
        recording.workbooks.clear();
        form.Edit3->setText(c.start);
        form.Edit4->setText(c.end);
        form.Edit5->setText(c.step);
        form.Button4->click();
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(recording.workbooks.size(), c.stations.empty() ? 0u : 1u);
        if (c.stations.empty()) continue;
        std::vector<std::string> stations;
        // Row 1 holds the headers (高程 in column B), so the stations are read from row 2 to the
        // last written row.
        for (int row = 2; row <= recording.last().lastRow(); ++row) stations.push_back(recording.last().cell(row, 1));
        EXPECT_EQ(stations, c.stations);
        EXPECT_EQ(recording.last().cell(1, 2), "高程");
    }
}

// With step 100 over 2000 to 6000, the gauge maximum is (6000 − 2000) / 100 = 40. The first lambda
// runs while the list from the second is in progress, and its extra click on the disabled Button4
// must not start a second workbook.
TEST_F(ProfileWindowTest, TheGaugeShowsOnlyWhileTheListRunsAndNoSecondListStarts) {
    form.Edit5->setText("100");
    EXPECT_FALSE(form.Gauge1->isVisible());
    form.show();
    DuringRun(
        [&] {
            EXPECT_TRUE(form.Gauge1->isVisible());
            EXPECT_EQ(form.Gauge1->maximum(), 40);
            EXPECT_FALSE(form.Button4->isEnabled());
            form.Button4->click();
        },
        [&] { form.Button4->click(); });
    EXPECT_EQ(spreadsheets.recording->workbooks.size(), 1u);
    EXPECT_FALSE(form.Gauge1->isVisible());
    EXPECT_EQ(form.Gauge1->value(), 0);
    EXPECT_TRUE(form.Button4->isEnabled());
}

TEST_F(ProfileWindowTest, TableOutput) {
    QStringList items;
    for (QAction* a : form.N1->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"打开竖曲线参数", "保存竖曲线参数", "导入LandXML...", "导出LandXML...",
                                  "输出竖曲线要素到Excel", "纵断面图...", "退出"}));

    // Workbook cell (row, column) holds grid cell (column − 1, row − 2): the grid's header row
    // lands on row 2, the first curve on row 3 and the grid's last row 6 on row 8, while row 1
    // spells the title one character per cell.
    form.N5->trigger();
    const RecordedWorkbook& book = spreadsheets.recording->last();
    EXPECT_EQ(book.row(1), (std::vector<std::string>{"竖", "曲", "线", "要", "素", "表"}));
    EXPECT_EQ(book.cell(2, 2), "   前坡坡度i1%");
    EXPECT_EQ(book.row(3), (std::vector<std::string>{"竖曲线要素1", "5", "-4", "2000", "3030", "427.68"}));
    EXPECT_EQ(book.lastRow(), 5);
    EXPECT_EQ(book.writes.back(), (RecordedWrite{8, 6, ""}));  // the empty grid rows too
    EXPECT_EQ(messages.texts(), QStringList{FakeSpreadsheets::DoneMessage("竖曲线要素表输出完成！", "竖曲线要素表")});
}

// Exiting hides the window but leaves the table as it was, with three profile rows still counted.
TEST_F(ProfileWindowTest, ExitOnlyHidesTheWindow) {
    form.show();
    form.N4->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(CountProfileRows(table.grid()), 3);
}

}  // namespace
}  // namespace setout::ui
