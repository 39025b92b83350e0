// The cosine-rule tool: angles from three sides, the third side from two
// sides and their angle.
#include <array>

#include <QLineEdit>
#include <QPushButton>

#include "ui/tools/Unit7.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Angles reads the three angle fields and Sides fills the three side fields.
class CosineRuleTest : public AppTest {
protected:
    QStringList Angles() const { return {form.Edit4->text(), form.Edit5->text(), form.Edit6->text()}; }
    void Sides(const char* a, const char* b, const char* c) {
        form.Edit1->setText(a);
        form.Edit2->setText(b);
        form.Edit3->setText(c);
    }

    TForm7& form = *app.form7();
};

TEST_F(CosineRuleTest, AnglesFromThreeSides) {
    EXPECT_EQ(form.windowTitle(), "余弦定理求角度和边   公式c*c=a*a+b*b-2*a*b*cos(C)");
    EXPECT_EQ(Angles(), QStringList({"", "", ""}));
    // The starting sides give a right triangle: 36.87°, 53.13° and 90°.
    form.Button1->click();
    EXPECT_EQ(Angles(), QStringList({"36.869897645844", "53.130102354156", "90"}));
    EXPECT_EQ(messages.texts(), QStringList{"三角形内角计算完成"});

    Sides("1", "1", "1");
    form.Button1->click();
    EXPECT_EQ(Angles(), QStringList({"60", "60", "60"}));
}

TEST_F(CosineRuleTest, SidesThatCloseNoTriangleEmptyTheAngles) {
    const std::array<const char*, 3> cases[] = {
        {"1", "2", "3"},  // flat
        {"1", "2", "5"},
        {"-3", "-4", "5"},  // the product of the half-perimeter terms is positive here
        {"0", "0", "0"},
    };
    for (const auto& [a, b, c] : cases) {
        // The 210-280-350 triangle (3:4:5 scaled by 70) fills the angles first, so their emptying
        // can be seen.
        Sides("210", "280", "350");
        form.Button1->click();  // angles to be emptied
        Sides(a, b, c);
        messages.clear();
        form.Button1->click();
        EXPECT_EQ(Angles(), QStringList({"", "", ""})) << a << " " << b << " " << c;
        EXPECT_EQ(messages.texts(), QStringList{"三边不能构成三角形！"});
    }
}

TEST_F(CosineRuleTest, ASideThatIsNoNumberIsReportedAndTheAnglesStay) {
    form.Button1->click();
    messages.clear();
    // The last character is the letter O, not a zero. It must give a single error report naming
    // the text, while the earlier angles stay.
    form.Edit2->setText("28O");
    form.Button1->click();
    EXPECT_EQ(Angles(), QStringList({"36.869897645844", "53.130102354156", "90"}));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
    EXPECT_TRUE(messages.log[0].text.contains("28O"));
}

TEST_F(CosineRuleTest, ThirdSide) {
    struct Case {
        const char *a, *b, *angle, *side, *message;
    };
    // The side is sqrt(a² + b² − 2ab·cos C). For example, 300, 400 and 90 give sqrt(250000) = 500;
    // 3, 4 and 60 give sqrt(13); 3, 4 and 180 give sqrt(49) = 7.
    const Case cases[] = {
        {"300", "400", "90", "500", "计算完成"}, {"3", "4", "60", "3.60555127546399", "计算完成"},
        {"7", "7", "0", "0", "计算完成"},  // not a tiny negative square
        {"3", "4", "180", "7", "计算完成"},      {"-3", "4", "90", "数据错误！", "数据错误！"},
    };
    for (const Case& c : cases) {
        messages.clear();
        form.edt1->setText(c.a);
        form.edt2->setText(c.b);
        form.edt3->setText(c.angle);
        form.btn3->click();
        EXPECT_EQ(form.edt4->text(), c.side) << c.a << " " << c.b << " " << c.angle;
        EXPECT_EQ(messages.texts(), QStringList{c.message});
    }

    messages.clear();
    // An empty angle gives an error report instead of the data-error text, and the previous result
    // stays in edt4.
    form.edt3->setText("");
    form.btn3->click();
    EXPECT_EQ(form.edt4->text(), "数据错误！");  // kept
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
}

}  // namespace
}  // namespace setout::ui
