// The one-key tunnel window: the check of a measured point through the
// manual and inverse-station windows, the road alignment given back to the
// main table on every path, and the section table with its files.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/alignment/alignment.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/tools/tunnel_section.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/Unit3.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/base/qt_text.h"
#include "ui/tunnel/Unit6.h"
#include "ui/tunnel/chaoqianwa.h"
#include "ui/tunnel/chaoqianwafutu.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Fixture for the one-key window (form6). `section` is that window's own grid model, and `main` is
// the app's road alignment table, which every check uses and must leave as it found it.
class OneKeyTunnelTest : public AppTest {
protected:
    // The results come back in this order: Edit4 holds the over/under-break text, Edit5 the side
    // offset and Edit6 the station. For the sample point these are "欠挖=0.546", "右边距=4.8" and
    // "120".
    QStringList Results() const { return {form.Edit4->text(), form.Edit5->text(), form.Edit6->text()}; }

    // Types the measured point's Xa, Ya and Za into Edit1..Edit3 and runs the check with Button3.
    // Messages and result boxes are left for the caller to assert.
    void Check(const QString& xa, const QString& ya, const QString& za) {
        form.Edit1->setText(xa);
        form.Edit2->setText(ya);
        form.Edit3->setText(za);
        form.Button3->click();
    }

    // Holds only once a check has ended. A successful check leaves "正在计算" on the button with
    // Timer1 running until its tick, while the stopping paths return to "计算" at once.
    void ExpectIdle() const {
        EXPECT_EQ(form.Button3->text(), "计算");
        EXPECT_FALSE(form.Timer1->isActive());
    }

    TForm6& form = *app.form6();
    TextGridModel& section = form.StringGrid1->table();
    TextGridModel& main = app.mainTable();
};

TEST_F(OneKeyTunnelTest, TheMenuShowsItWithTheSampleSection) {
    app.form1()->N28->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "一键计算隧道超欠挖------表格中数据为隧道标准断面平曲线参数");
    // The window opens on the sample section. The table stays read-only and Button1 stays disabled
    // until CheckBox1 turns on edit mode.
    EXPECT_EQ(section.grid(), SampleSection());
    EXPECT_EQ(form.StringGrid1->columnWidth(0), 86);
    EXPECT_EQ(form.StringGrid1->columnWidth(8), 67);
    EXPECT_EQ(form.Label8->text(), "当前打开文件：示例");
    EXPECT_EQ(form.Memo1->toPlainText().split('\n').size(), 9);
    EXPECT_EQ(Results(), QStringList(3, ""));
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_FALSE(section.isEditable());
}

TEST_F(OneKeyTunnelTest, TheSamplePointIsUnderBrokenBy0546) {
    // A copy of the road table taken before the check, so it can be compared cell for cell
    // afterwards.
    const TextGrid road = main.grid();
    // No point is typed here, so the window's default Edit1..Edit3 are used; the manual window
    // then shows 404481.28 as the measured Xa.
    form.Button3->click();
    EXPECT_EQ(Results(), QStringList({"欠挖=0.546", "右边距=4.8", "120"}));
    EXPECT_EQ(messages.texts(), QStringList{"超欠挖计算完成"});
    EXPECT_EQ(main.grid(), road);
    // The view shows one row fewer than the section grid, the same relation
    // TheMainTableComesBackExactly checks for any length.
    EXPECT_EQ(form.StringGrid1->model()->rowCount(), 5);

    // The other two windows show what passed through them.
    Tsuidao& manual = *app.suidao();
    // The check passes the point through the manual window, which finds the base point and
    // converts to xn=7.395, yn=4.8. The inverse window then takes xn as its Xa and returns
    // 左边距=0.546, which reappears here as 欠挖=0.546, while yn reappears as 右边距=4.8.
    EXPECT_EQ(manual.Edit4->text(), "404481.28");
    EXPECT_EQ(manual.Edit1->text(), "404485.53");
    EXPECT_EQ(manual.ComboBox1->currentText(), "右侧");
    EXPECT_EQ(manual.Edit7->text(), "7.395");
    EXPECT_EQ(manual.Edit8->text(), "4.8");
    TForm3& inverse = *app.form3();
    EXPECT_EQ(inverse.Edit1->text(), "7.395");
    EXPECT_EQ(inverse.Edit3->text(), "15.507");
    EXPECT_EQ(inverse.Edit4->text(), "左边距=0.546");

    EXPECT_EQ(form.Button3->text(), "正在计算");
    EXPECT_TRUE(form.Timer1->isActive());
    // Calling the timer slot directly runs the tick without waiting for the interval.
    form.Timer1Timer();
    ExpectIdle();
}

// The window shows what the check computed without any window says.
TEST_F(OneKeyTunnelTest, ResultsAreThoseOfTheCoreCheck) {
    const char* points[][3] = {
        {"404481.28", "598092.984", "289.575"},  // the sample
        {"404489.78", "598088.524", "289.575"},  // mirrored to the left of the road
        {"404481.28", "598092.984", "274"},      // under the floor: off the outline
        {"404400", "597950", "289"},             // off the road
        {"404516.9", "598200", "290.1"},         // on the transition out of the arc
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p[0]);
        Check(p[0], p[1], p[2]);
        // The core check is run on the same sample tables with no progress callback. The window's
        // three boxes must show exactly its result, position and station texts, whatever the case.
        TunnelCheck core =
            setout::OneKeyTunnelCheck(SampleAlignment(), SampleProfile(), SampleSection(), p[0], p[1], p[2], nullptr);
        EXPECT_EQ(Results(), QStringList({Text(core.result), Text(core.position), Text(core.station)}));
    }
    // Each of the five checks, including the off-road and off-outline points, ends with the
    // completion message.
    EXPECT_EQ(messages.texts(), QStringList(5, "超欠挖计算完成"));
}

// Row count and every cell come back, header included, whatever the
// section table's length and whether or not its search fails.
TEST_F(OneKeyTunnelTest, TheMainTableComesBackExactly) {
    struct Case {
        const char* what;
        int mainRows;
        int sectionRows;
        bool badCell;
        QStringList messages;
    };
    const Case cases[] = {
        {"section longer than the main table", 6, 11, false, {"超欠挖计算完成"}},
        {"section shorter than the main table", 12, 6, false, {"超欠挖计算完成"}},
        {"a section cell that is no number", 6, 9, true, {"输入数据错误"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        TextGrid road = SampleAlignment();
        road.setRowCount(c.mainRows);
        road.setCell(0, 0, "说明");
        // The header and last-row cells are written outside the element rows. Only a copy of the
        // whole grid brings them back.
        road.setCell(0, c.mainRows - 1, "备注");  // beyond the counted rows
        main.setGrid(road);
        TextGrid outline = SampleSection();
        outline.setRowCount(c.sectionRows);
        // A cell with a unit suffix is no number, so the section search fails with "输入数据错误". The
        // road table must still come back.
        if (c.badCell) outline.setCell(7, 3, "7.68m");
        section.setGrid(outline);

        form.Button3->click();
        EXPECT_EQ(main.grid(), road);
        EXPECT_EQ(form.StringGrid1->model()->rowCount(), outline.rowCount() - 1);
        EXPECT_EQ(app.form1()->StringGrid1->model()->rowCount(), c.mainRows - 1);
        EXPECT_EQ(messages.texts(), c.messages);
    }
    // The last case failed, so Edit4 still holds the result of the case before it.
    EXPECT_EQ(form.Edit4->text(), "欠挖=0.546");  // the failed check changed nothing here
    ExpectIdle();
}

// Each stops with one message and "计算" back; the road alignment stays.
TEST_F(OneKeyTunnelTest, ChecksThatStop) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString message;
        // True only where the spoil empties the road table itself. That table then stays empty
        // after the check, instead of coming back.
        bool roadCleared = false;
    };
    const Case cases[] = {
        {"Xa no number", [&] { form.Edit1->setText("x"); }, "输入数据错误"},
        {"Za no number", [&] { form.Edit3->setText(""); }, "数据输入错误"},
        {"empty section table", [&] { section.clearTable(); }, "线路要素表数据缺失，请补充完整"},
        {"empty road table", [&] { main.clearTable(); }, "线路要素表数据缺失，请补充完整", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main.setGrid(SampleAlignment());
        section.setGrid(SampleSection());
        Check("404481.28", "598092.984", "289.575");
        Check("404489.78", "598088.524", "289.575");  // the boxes hold a result now
        // Taken after a successful check, so equal boxes afterwards prove that the failing click
        // wrote nothing into them. Note the two different texts for a bad Xa ("输入数据错误") and a bad
        // Za ("数据输入错误").
        QStringList before = Results();
        messages.clear();
        c.spoil();
        form.Button3->click();
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        ExpectIdle();
        EXPECT_EQ(Results(), before);
        TextGrid expected = SampleAlignment();
        // The only change expected in the road table is the one the spoil made.
        if (c.roadCleared) ClearTable(expected);
        EXPECT_EQ(main.grid(), expected);
    }
}

TEST_F(OneKeyTunnelTest, NoBasePointStopsWithTheOffTextInTheThreeBoxes) {
    // Off the road, the manual window finds no base point. Its failure text fills all three result
    // boxes, and the check still reports completion.
    Check("404400", "597950", "289");
    EXPECT_EQ(Results(), QStringList(3, "点不在线路范围内"));
    EXPECT_EQ(messages.texts(), QStringList{"超欠挖计算完成"});
    EXPECT_EQ(app.suidao()->Edit1->text(), "点不在线路范围内");
}

// While a check runs, the main window and the two windows it drives take
// no input; afterwards every control has its own state back.
TEST_F(OneKeyTunnelTest, NothingElseRunsDuringACheck) {
    std::vector<bool> enabled;
    // The zero timer fires from the event processing done while the click is still running. The
    // states recorded are therefore those in effect during the check.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : std::initializer_list<QWidget*>{app.form1()->StringGrid1, app.form1()->CheckBox1,
                                                          app.form3()->Edit1, app.suidao()->Button3, form.Button3,
                                                          app.intersectionTable()->convertButton})
            enabled.push_back(w->isEnabled());
    });
    form.Button3->click();
    EXPECT_EQ(enabled, std::vector<bool>(6, false));
    EXPECT_TRUE(app.intersectionTable()->convertButton->isEnabled());
    EXPECT_TRUE(app.form1()->StringGrid1->isEnabled());
    EXPECT_TRUE(app.form1()->CheckBox1->isEnabled());
    // Restoring puts back each control's own earlier state rather than enabling everything. This
    // button was disabled before the check and stays so.
    EXPECT_FALSE(app.form1()->Button1->isEnabled());  // off until "修改" is ticked
    EXPECT_TRUE(app.form3()->Button1->isEnabled());
    EXPECT_TRUE(form.Button3->isEnabled());
}

TEST_F(OneKeyTunnelTest, EditModeAddRowAndClear) {
    form.CheckBox1->click();
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(section.isEditable());
    form.Button1->click();
    // Button1 adds one row to the six-row sample section.
    EXPECT_EQ(section.grid().rowCount(), 7);
    form.Button2->click();
    // Clearing empties every element row but keeps the row count and the header row, blanks
    // included, as Cell(section, 5, 0) shows.
    EXPECT_EQ(section.grid().rowCount(), 7);
    EXPECT_EQ(CountElementRows(section.grid()), 0);
    EXPECT_EQ(Cell(section, 5, 0), "   切线角(度)");
    form.CheckBox1->click();
    // Leaving edit mode disables Button2 as well as Button1.
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_FALSE(section.isEditable());
}

TEST_F(OneKeyTunnelTest, SectionFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("断面.log");
    // The chooser answers with this path. N3 saves the section there, and the label takes the
    // ASCII colon, unlike the sample's "当前打开文件：示例".
    files.answer = path;
    form.N3->trigger();
    EXPECT_EQ(form.Label8->text(), "当前打开文件:断面.log");
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].options.filters, QStringList({"*.log", "*.csv"}));
    EXPECT_EQ(files.asked[0].options.defaultSuffix, "log");
    EXPECT_EQ(files.asked[0].options.defaultName, "隧道断面平曲线");

    section.clearTable();
    // Reopening the saved file after clearing proves that the sample section survives a save and
    // load unchanged.
    form.N2->trigger();
    EXPECT_EQ(section.grid(), SampleSection());

    // A file that cannot be read leaves the table and the label alone.
    section.setCell(0, 1, "改过");
    files.answer = dir.filePath("没有.log");
    form.N2->trigger();
    EXPECT_EQ(Cell(section, 0, 1), "改过");
    EXPECT_EQ(form.Label8->text(), "当前打开文件:断面.log");
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
}

TEST_F(OneKeyTunnelTest, TheLinkShowsThePictureAndExitHides) {
    form.show();
    // The clicked signal is emitted directly, without a mouse click.
    emit form.Label7->clicked();
    EXPECT_TRUE(app.suidaofutu()->isVisible());
    form.N4->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(app.form1()->isVisible());
}

}  // namespace
}  // namespace setout::ui
