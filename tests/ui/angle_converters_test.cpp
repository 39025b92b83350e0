// The two angle converters, which convert on every change of an input.
#include <QLineEdit>
#include <QPushButton>

#include "ui/alignment/Unit1.h"
#include "ui/tools/Unit2.h"
#include "ui/tools/Unit5.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

using AngleConvertersTest = AppTest;

TEST_F(AngleConvertersTest, DegreesToDms) {
    TForm2& form = *app.form2();
    EXPECT_EQ(form.windowTitle(), "度转度分秒");
    // The window opens with its starting input already converted, the same result as the 56.896
    // case below.
    EXPECT_EQ(form.Edit2->text(), "56度53分45.6秒");
    // In the comma case the comma is not read as a decimal point. Bad or empty input is written
    // into Edit2 as text, not shown in a message box.
    const std::pair<const char*, const char*> cases[] = {
        {"0.5", "0度30分0秒"},
        {"29.99999", "30度0分0秒"},  // 60 seconds carry into 60 minutes, which carry into
                                     // the degrees
        {"56.896", "56度53分45.6秒"},
        {"", "无效输入"},
        {"1,5", "无效输入"},
    };
    for (const auto& [input, expected] : cases) {
        form.Edit1->setText(input);
        EXPECT_EQ(form.Edit2->text(), expected) << input;
    }
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(AngleConvertersTest, DmsToDegrees) {
    TForm5& form = *app.form5();
    EXPECT_EQ(form.windowTitle(), "度分秒转换工具");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.Button1->text(), "完成并关闭  ");
    struct Case {
        const char *d, *m, *s, *expected;
    };
    // 30°30'30" is 30 + 30/60 + 30/3600 = 30.508333…, shown to 13 decimals. In the second case −30
    // + 15/60 gives −29.75.
    const Case cases[] = {
        {"30", "30", "30", "30.5083333333333"},
        {"-30", "15", "0", "-29.75"},  // each part keeps its own sign
        {"90", "0", "0", "90"},
        {"90", "", "0", "无效的输入"},
        {"90", "0", "x", "无效的输入"},
    };
    // Every setText converts at once, so some intermediate results may be invalid. Only the value
    // after all three fields are set is checked.
    for (const Case& c : cases) {
        form.Edit1->setText(c.d);
        form.Edit2->setText(c.m);
        form.Edit3->setText(c.s);
        EXPECT_EQ(form.Edit4->text(), c.expected) << c.d << " " << c.m << " " << c.s;
    }
}

TEST_F(AngleConvertersTest, DmsButtonHandsOverEvenAnInvalidResult) {
    TForm5& form = *app.form5();
    // Empty minutes turn Edit4 into the invalid text, and the button copies Edit4 into the main
    // window's Edit3 without checking it.
    form.Edit2->setText("");
    form.Button1->click();
    EXPECT_EQ(app.form1()->Edit3->text(), "无效的输入");
}

}  // namespace
}  // namespace setout::ui
