// The single vertical curve calculator: the element captions, the two lists,
// the single-point modes and the messages of the window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "ui/alignment/Unit1.h"
#include "ui/profile/shuquxian.h"
#include "ui/widgets/link_label.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class SingleCurveWindowTest : public AppTest {
protected:
    // The window under test is the one the application owns, so each test starts from that
    // window's state as the fixture builds it.
    TFormshuquxian& form = *app.formshuquxian();
    // The list buttons write their workbooks into this recording, which the tests read back row by
    // row and can set to fail chosen cells.
    Recording& recording = *spreadsheets.recording;

    // The five element captions in screen order, compared as one list so a change to any caption
    // fails the comparison.
    QStringList Captions() const {
        return {form.Label8->text(), form.Label9->text(), form.Label10->text(), form.Label11->text(),
                form.Label21->text()};
    }
    static QString DoneMessage(const char* what) { return FakeSpreadsheets::DoneMessage("坐标计算完成", what); }
};

// Edit6 serves as the list step and, per Label20, as the station in single-point mode; Edit10
// holds the end station 4030 of the grade list.
TEST_F(SingleCurveWindowTest, StartsHiddenWithItsDefaultsAndOpensFromTheMenu) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "竖曲线高程计算v4.0");
    EXPECT_EQ(Captions(), QStringList({"1、坡型", "2、曲线长", "3、切线长", "4、外距", "5、曲线里程区间"}));
    EXPECT_EQ(form.Label20->text(), "单点计算时请在 \"批量计算间距\" 输入所求里程");
    EXPECT_EQ(form.Edit6->text(), "10");
    EXPECT_EQ(form.Edit10->text(), "4030");
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.Gauge1->orientation(), Qt::Vertical);

    app.form1()->N22->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(app.form1()->N22->text(), "单竖曲线计算");
}

// The default captions agree with each other: T is half of L (180/2=90), E is Lω/8
// (180×0.09/8=2.025), and the curve spans 3030±90; a negative ω reads as concave.
TEST_F(SingleCurveWindowTest, ShowParametersWritesTheElementCaptions) {
    form.Button1->click();
    EXPECT_EQ(Captions(), QStringList({"ω=0.09  凸形曲线", "L=180", "T=90", "E=2.025", "曲线起止：2940---3120"}));
    form.Edit3->setText("-4");
    form.Edit4->setText("3");
    form.Button1->click();
    EXPECT_EQ(form.Label8->text(), "ω=-0.07  凹形曲线");
    EXPECT_TRUE(messages.log.empty());
    EXPECT_TRUE(recording.workbooks.empty());
}

// No message of its own: the general error report, and the captions keep
// their texts.
TEST_F(SingleCurveWindowTest, BadCurveFieldsGoToTheGeneralErrorReport) {
    // Button1 runs first so the captions hold computed texts; each case breaks one field and
    // restores it, so only one fault is present at a time.
    form.Button1->click();
    const QStringList before = Captions();
    const std::pair<QLineEdit*, const char*> cases[] = {{form.Edit5, "0"}, {form.Edit3, "5%"}, {form.Edit1, ""}};
    for (const auto& [field, text] : cases) {
        SCOPED_TRACE(text);
        messages.clear();
        const QString kept = field->text();
        field->setText(text);
        form.Button2->click();
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
        EXPECT_EQ(Captions(), before);
        EXPECT_TRUE(recording.workbooks.empty());
        field->setText(kept);
    }
}

// Row 1 is the header, so with step 10 the curve list 2940..3120 has 19 points and ends on row 20,
// and the grade list 3030..4030 has 101 points and ends on row 102.
TEST_F(SingleCurveWindowTest, ListsOfTheCurveAndOfTheGrade) {
    struct Case {
        QPushButton* button;
        const char* what;
        int lastRow;
        const char *first, *last, *lastElevation;
    };
    const Case cases[] = {
        {form.Button2, "竖曲线高程", 20, "2940", "3120", "424.08"},
        {form.Button3, "直线坡高程", 102, "3030", "4030", "477.68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        c.button->click();
        const RecordedWorkbook& book = recording.last();
        EXPECT_EQ(book.row(1), (std::vector<std::string>{"里程", "高程"}));
        EXPECT_EQ(book.lastRow(), c.lastRow);
        EXPECT_EQ(book.cell(2, 1), c.first);
        EXPECT_EQ(book.row(c.lastRow), (std::vector<std::string>{c.last, c.lastElevation}));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].kind, MessageKind::Titled);
        EXPECT_EQ(messages.log[0].title, "提示");
        EXPECT_EQ(messages.log[0].text, DoneMessage(c.what));
        EXPECT_EQ(form.Gauge1->value(), 0);
        EXPECT_FALSE(form.Gauge1->isHidden());  // this window keeps its gauge in view
    }
    // The curve list writes the captions even though Button1 was never clicked in this test.
    EXPECT_EQ(form.Label9->text(), "L=180");  // the curve list shows the elements first
}

// Stations one metre outside each range (2939 below 2940, 4031 past Edit10's 4030) take the
// out-of-range message; the ends themselves still count as inside.
TEST_F(SingleCurveWindowTest, SinglePointModes) {
    struct Case {
        QCheckBox* mode;
        QLineEdit* station;
        QPushButton* button;
        const char* wanted;
        QStringList messages;  // a plain message, then "坐标计算完成" titled 提示 when the station is on the line
    };
    const Case cases[] = {
        {form.CheckBox1, form.Edit6, form.Button2, "3000", {"里程：3000 高程为：425.28", "坐标计算完成"}},
        {form.CheckBox1, form.Edit6, form.Button2, "3120", {"里程：3120 高程为：424.08", "坐标计算完成"}},
        {form.CheckBox1, form.Edit6, form.Button2, "2939", {"所求里程不在曲线范围之内"}},
        {form.CheckBox2, form.Edit11, form.Button3, "4030", {"里程：4030 高程为：477.68", "坐标计算完成"}},
        {form.CheckBox2, form.Edit11, form.Button3, "3030", {"里程：3030 高程为：427.68", "坐标计算完成"}},
        {form.CheckBox2, form.Edit11, form.Button3, "4031", {"所求里程不在此单向坡度范围内"}},
    };
    // The mode is cleared after each case so it cannot carry into the next case, and single-point
    // runs must leave no workbook behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        messages.clear();
        c.mode->setChecked(true);
        c.station->setText(c.wanted);
        c.button->click();
        EXPECT_EQ(messages.texts(), c.messages);
        // The first message is plain both for an elevation and for an out-of-range station.
        EXPECT_EQ(messages.log[0].kind, MessageKind::Plain);
        if (c.messages.size() == 2) {
            EXPECT_EQ(messages.log[1].title, "提示");
        }
        c.mode->setChecked(false);
    }
    EXPECT_TRUE(recording.workbooks.empty());
}

// Row 3, column 2 is the elevation of the second data row; one failed cell gives one titled error,
// and the list still completes to row 102.
TEST_F(SingleCurveWindowTest, ACellThatCannotBeWrittenIsToldInABoxTitledError) {
    recording.failingCells = {{3, 2}};
    form.Button3->click();
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Titled);
    EXPECT_EQ(messages.log[0].title, "错误");
    EXPECT_EQ(messages.log[0].text, "错误--写入Excel数据出错");
    EXPECT_EQ(messages.log[1].text, DoneMessage("直线坡高程"));
    EXPECT_EQ(recording.last().lastRow(), 102);
}

// The first action runs while the list started by the second is in progress; the gauge maximum 18
// is the curve list's (3120-2940)/10 steps, and clicking the disabled Button3 must add no second
// workbook.
TEST_F(SingleCurveWindowTest, WhileOneListRunsNeitherListCanStart) {
    DuringRun(
        [&] {
            EXPECT_EQ(form.Gauge1->maximum(), 18);
            EXPECT_FALSE(form.Button2->isEnabled());
            EXPECT_FALSE(form.Button3->isEnabled());
            form.Button3->click();
        },
        [&] { form.Button2->click(); });
    EXPECT_EQ(recording.workbooks.size(), 1u);
    EXPECT_TRUE(form.Button2->isEnabled());
    EXPECT_TRUE(form.Button3->isEnabled());
}

// The help label answers with a single plain message and no workbook.
TEST_F(SingleCurveWindowTest, HelpLink) {
    form.Label19->clicked();
    EXPECT_EQ(messages.texts(), QStringList{"请参考相关资料"});
}

}  // namespace
}  // namespace setout::ui
