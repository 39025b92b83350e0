// The intersection-point window (交点法转线元): its files, the conversion into
// the main table and the main points listed beside it.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/alignment/alignment.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/tools/intersection_table.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/base/qt_text.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Row 0 of the empty table holds the header, so each given row is written one below its index:
// kRoad's BP lands in row 1 and EP in row 4.
TextGrid Table(const Rows& rows) {
    TextGrid t = EmptyIntersectionTable(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) t.setRow(static_cast<int>(r) + 1, rows[r]);
    return t;
}

// A right turn with spirals of different lengths, a left turn without.
const Rows kRoad = {{"BP", "0", "0", "", "", "", "K1+000"},
                    {"JD1", "500", "0", "300", "60", "80", ""},
                    {"JD2", "800", "400", "500", "", "", ""},
                    {"EP", "1300", "400", "", "", "", ""}};

// The window and its intersection grid model are reached through the application, so each test
// works on the same window the tools menu shows.
class IntersectionTableWindowTest : public AppTest {
protected:
    IntersectionTableWindow& form = *app.intersectionTable();
    TextGridModel& table = form.intersectionGrid->table();
};

// The window stays hidden until the tools menu action shows it, and it opens with no intersection
// rows and in edit mode.
TEST_F(IntersectionTableWindowTest, ToolsMenuShowsItEmptyAndEditable) {
    EXPECT_FALSE(form.isVisible());
    app.form1()->NIntersectionTable->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(app.form1()->NIntersectionTable->text(), "交点法转线元");
    EXPECT_EQ(form.windowTitle(), "交点法转线元");
    EXPECT_EQ(table.grid().row(0),
              std::vector<std::string>({"交点号", "X", "Y", "半径R", "前缓和曲线长Ls1", "后缓和曲线长Ls2", "桩号"}));
    EXPECT_EQ(CountIntersectionRows(table.grid()), 0);
    EXPECT_TRUE(form.editModeBox->isChecked());
    EXPECT_TRUE(form.intersectionGrid->editMode());
    EXPECT_EQ(form.mainPointGrid->table().grid().row(0),
              std::vector<std::string>({"交点号", "主点", "里程", "X", "Y"}));
}

// With answerYes set, the replace question is answered Yes. The expected result comes from calling
// ConvertIntersectionTable on the same grid, and its intersections are written back into the
// window's table.
TEST_F(IntersectionTableWindowTest, ConvertsIntoTheMainTableAfterAsking) {
    table.setGrid(Table(kRoad));
    messages.answerYes = true;
    form.convertButton->click();
    const IntersectionConversion expected = ConvertIntersectionTable(Table(kRoad));
    EXPECT_EQ(app.mainTable().grid(), expected.elements);
    EXPECT_EQ(CountElementRows(app.mainTable().grid()), 7);  // straight, spiral, arc, spiral, straight, arc, straight
    EXPECT_EQ(app.form1()->Label11->text(), "当前打开文件:交点法转换结果");
    EXPECT_EQ(table.grid(), expected.intersections);
    EXPECT_FALSE(Cell(table, kJdStation, 2).empty());  // JD1's station filled in

    const TextGrid& points = form.mainPointGrid->table().grid();
    // One header row, then five main points for JD1 with its two spirals (ZH to HZ) and three for
    // JD2 without spirals (ZY to YZ).
    ASSERT_EQ(points.rowCount(), 1 + 5 + 3);
    EXPECT_EQ(points.row(1)[0], "JD1");
    EXPECT_EQ(points.row(1)[1], "ZH");
    EXPECT_EQ(points.row(5)[1], "HZ");
    EXPECT_EQ(points.row(6)[0] + points.row(6)[1], "JD2ZY");
    EXPECT_EQ(points.row(8)[1], "YZ");
    // ZH lies 1000 m on from the start's K1+000, less JD1's tangent length.
    EXPECT_EQ(points.row(1)[2].substr(0, 3), "K1+");
    // The question about replacing the main table comes before the report of the finished
    // conversion.
    EXPECT_EQ(messages.texts(),
              QStringList({"主界面线元表中已有数据，是否用转换结果替换？", "交点法转线元完成，共7个线元"}));
}

// With answerYes left unset, the main table keeps SampleAlignment. The conversion still runs, so
// its main points are listed anyway.
TEST_F(IntersectionTableWindowTest, AnsweringNoOrAnEmptyMainTable) {
    table.setGrid(Table(kRoad));
    form.convertButton->click();  // the recorder answers No
    EXPECT_EQ(app.mainTable().grid(), SampleAlignment());
    EXPECT_EQ(form.mainPointGrid->table().grid().rowCount(), 9);  // the main points are shown all the same

    messages.clear();
    // Once the main table is emptied, the conversion replaces it without asking, so only the
    // completion message is logged.
    app.mainTable().clearTable();
    form.convertButton->click();
    EXPECT_EQ(CountElementRows(app.mainTable().grid()), 7);
    EXPECT_EQ(messages.texts(), QStringList({"交点法转线元完成，共7个线元"}));  // nothing to ask about
}

// Each fault names its intersection point; no table changes, and the main
// points of the run before are no longer listed.
TEST_F(IntersectionTableWindowTest, ErrorsNameTheIntersectionPoint) {
    // The case's label is used for SCOPED_TRACE, and names is the intersection point the error
    // text must mention.
    struct Case {
        const char* what;
        Rows rows;
        const char* names;
    };
    // Four faults: two curves that run into each other, BP, JD4 and EP in one straight line,
    // spirals of 150 and 150 on a radius of 100, and a spiral cell holding "6O" with the letter O.
    const Case cases[] = {
        {"overlapping curves",
         {{"BP", "0", "0"},
          {"JD1", "500", "0", "300", "60", "60"},
          {"JD2", "520", "300", "300", "60", "60"},
          {"EP", "1000", "300"}},
         "JD1"},
        {"turn of 0", {{"BP", "0", "0"}, {"JD4", "500", "0", "300", "", ""}, {"EP", "900", "0"}}, "JD4"},
        {"radius too small", {{"BP", "0", "0"}, {"JD5", "500", "0", "100", "150", "150"}, {"EP", "900", "100"}}, "JD5"},
        {"bad cell", {{"BP", "0", "0"}, {"JD6", "500", "0", "300", "6O", ""}, {"EP", "900", "100"}}, "JD6"},
    };
    // Each case first makes a good run, answering No so that the main table stays SampleAlignment
    // and nine main-point rows are listed. The failing run then answers Yes, so only the error
    // itself can keep the main table unchanged and clear the list down to its header.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.answerYes = false;  // a good run whose main table is kept
        table.setGrid(Table(kRoad));
        form.convertButton->click();
        ASSERT_EQ(form.mainPointGrid->table().grid().rowCount(), 9);
        messages.clear();
        messages.answerYes = true;
        table.setGrid(Table(c.rows));
        form.convertButton->click();
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
        EXPECT_TRUE(messages.log[0].text.contains(c.names)) << messages.log[0].text;
        EXPECT_EQ(app.mainTable().grid(), SampleAlignment());
        EXPECT_EQ(table.grid(), Table(c.rows));
        EXPECT_EQ(form.mainPointGrid->table().grid().rowCount(), 1);
    }
}

// The save and the following open both use the same files.answer path, so the open reads back the
// file that was just written.
TEST_F(IntersectionTableWindowTest, OwnTableFilesWithTheirHeaderLine) {
    QTemporaryDir dir;
    table.setGrid(Table(kRoad));
    files.answer = dir.filePath("交点.csv");
    form.saveAction->trigger();
    const std::string text = ReadTextFile(FilePath(*files.answer));
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "交点号,X,Y,半径R,前缓和曲线长Ls1,后缓和曲线长Ls2,桩号\r\n");
    EXPECT_EQ(files.asked.back().options.filters, QStringList({"*.csv", "*.txt"}));

    table.setGrid(EmptyIntersectionTable(3));
    form.openAction->trigger();
    // The reload gives four rows even though the table was reset to three empty ones. The rows are
    // then checked through their conversion rather than cell by cell.
    EXPECT_EQ(CountIntersectionRows(table.grid()), 4);
    EXPECT_EQ(ConvertIntersectionTable(table.grid()).elements, ConvertIntersectionTable(Table(kRoad)).elements);
    EXPECT_EQ(form.fileLabel->text(), "当前打开文件:交点.csv");
    EXPECT_TRUE(messages.log.empty());
}

}  // namespace
}  // namespace setout::ui
