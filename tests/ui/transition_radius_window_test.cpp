// The transition radius tool: R大 from R小 or R小 from R大, its two input
// messages and the labels that follow the mode.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/tools/huanheR.h"
#include "ui/widgets/labeled_edit.h"
#include "ui/widgets/widget_style.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Fixture for the transition radius window. Its cases agree with 1/R大 = 1/R小 − Ls/A². For example,
// Ls 384, A 240 and R小 100 give 1/100 − 384/57600 = 1/300, so R大 is 300.
class TransitionRadiusTest : public AppTest {
protected:
    // Clicks the radio button rather than setting it, so the mode's own relabelling runs. It then
    // fills Ls, A and the known radius and presses the button, as a user would.
    void Calculate(bool findLarge, const char* length, const char* parameter, const char* radius) {
        (findLarge ? form.RadioButton1 : form.RadioButton2)->click();
        form.LabeledEdit1->setText(length);
        form.LabeledEdit2->setText(parameter);
        form.LabeledEdit3->setText(radius);
        form.Button1->click();
    }
    // Label and value are taken together, so one comparison checks both the mode's wording and the
    // number.
    QStringList Result() const { return {form.LabeledEdit5->EditLabel->text(), form.LabeledEdit5->text()}; }

    // Bound after AppTest's constructor has started the application, so the window already exists.
    TforR& form = *app.forR();
};

TEST_F(TransitionRadiusTest, StartsInTheFindLargeMode) {
    EXPECT_EQ(form.windowTitle(), "完整及非完整缓和曲线半径计算工具");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_EQ(form.LabeledEdit3->EditLabel->text(), "请输入R小半径");
    EXPECT_EQ(Result(), QStringList({"结果显示", ""}));
    form.Button1->click();
    EXPECT_EQ(Result(), QStringList({"R大半径为", "300"}));
    EXPECT_EQ(messages.texts(), QStringList{"计算完成"});
}

TEST_F(TransitionRadiusTest, Radii) {
    struct Case {
        bool findLarge;
        const char *length, *parameter, *radius, *label, *result;
    };
    // Finding R小 from R大 300 gives 1/R小 = 1/150 + 1/300 = 1/100. With Ls 576 and R小 100 the two
    // terms cancel, and the text for an infinite radius is shown instead of a number.
    const Case cases[] = {
        {false, "384", "240", "300", "R小半径为", "100"},
        {false, "384", "240", "0", "R小半径为", "150"},  // R大 infinite: a complete transition
        {true, "576", "240", "100", "R大半径为", "等于0，表示半径无穷大"},
        {true, "600", "240", "100", "R大半径为", "-2400"},  // signed as it comes
        {true, "100", "60", "30", "R大半径为", "180"},
    };
    for (const Case& c : cases) {
        messages.clear();
        Calculate(c.findLarge, c.length, c.parameter, c.radius);
        EXPECT_EQ(Result(), QStringList({c.label, c.result})) << c.length << " " << c.radius;
        EXPECT_EQ(messages.texts(), QStringList{"计算完成"});
    }
}

TEST_F(TransitionRadiusTest, ZeroInputsAreRefusedAndTheResultStays) {
    struct Case {
        bool findLarge;
        const char *length, *parameter, *radius, *message;
    };
    const Case cases[] = {
        {true, "384", "240", "0", "R小半径不可以为0"},
        {true, "0", "240", "0", "R小半径不可以为0"},  // checked before Ls and A
        {true, "0", "240", "100", "Ls或者A数据不可为0"},
        {false, "0", "240", "0", "Ls或者A数据不可为0"},
        {false, "384", "0", "300", "Ls或者A数据不可为0"},
    };
    // Gives the window a good result first, so each refused case can be seen to leave it
    // untouched.
    form.Button1->click();
    for (const Case& c : cases) {
        messages.clear();
        Calculate(c.findLarge, c.length, c.parameter, c.radius);
        EXPECT_EQ(Result(), QStringList({"R大半径为", "300"})) << c.message;
        EXPECT_EQ(messages.texts(), QStringList{c.message});
    }
}

TEST_F(TransitionRadiusTest, NoNumberAndAZeroDivisorGoToTheErrorReport) {
    form.Button1->click();
    messages.clear();
    Calculate(true, "384", "A", "100");
    EXPECT_EQ(Result(), QStringList({"R大半径为", "300"}));
    Calculate(false, "384", "240", "-150");  // A²/R大 + Ls = 0
    // The label follows the mode chosen for the failed run, while the number from the earlier good
    // run stays.
    EXPECT_EQ(Result(), QStringList({"R小半径为", "300"}));
    ASSERT_EQ(messages.log.size(), 2u);
    for (const RecordedMessage& m : messages.log) EXPECT_EQ(m.kind, MessageKind::ErrorReport);
}

// LabeledEdit3 starts holding 100 and keeps it through both switches; only its label text and
// colour change.
TEST_F(TransitionRadiusTest, TheModeRelabelsTheKnownRadiusWithoutClearingIt) {
    form.RadioButton2->click();
    EXPECT_EQ(form.LabeledEdit3->EditLabel->text(), "请输入R大半径");
    EXPECT_EQ(form.LabeledEdit3->EditLabel->palette().color(QPalette::WindowText), kBlue);
    EXPECT_EQ(form.LabeledEdit3->text(), "100");
    form.RadioButton1->click();
    EXPECT_EQ(form.LabeledEdit3->EditLabel->text(), "请输入R小半径");
    EXPECT_EQ(form.LabeledEdit3->EditLabel->palette().color(QPalette::WindowText), kMaroon);
}

}  // namespace
}  // namespace setout::ui
