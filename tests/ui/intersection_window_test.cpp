// From two intersection points to the start of the curve at the second,
// and the diagram window behind the link.
#include <array>

#include <QLineEdit>
#include <QPushButton>

#include "ui/tools/Unit10.h"
#include "ui/tools/Unit11.h"
#include "ui/widgets/link_label.h"
#include "ui/widgets/tool_pictures.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Enter fills Edit1 to Edit6 in order. Results reads Edit7 to Edit11: X, Y, station, bearing in
// decimal degrees, and bearing in degrees, minutes and seconds.
class IntersectionWindowTest : public AppTest {
protected:
    // Input order follows the first case: JD1 at (0,0), JD2 at (100,0), JD2 station 500 and
    // distance 30 give the point (70,0) at station 470.
    void Enter(const std::array<const char*, 6>& texts) {
        QLineEdit* inputs[] = {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6};
        for (size_t i = 0; i < texts.size(); ++i) inputs[i]->setText(texts[i]);
    }
    QStringList Results() const {
        return {form.Edit7->text(), form.Edit8->text(), form.Edit9->text(), form.Edit10->text(), form.Edit11->text()};
    }

    TForm10& form = *app.form10();
};

// Button1 computes from the defaults the inputs start with.
TEST_F(IntersectionWindowTest, DefaultsGiveTheCurveStartBeforeJD2) {
    EXPECT_EQ(form.windowTitle(), "交点转线元曲线起点参数");
    form.Button1->click();
    // 323.012 m from JD2 back towards JD1, which lies south-east of JD2.
    EXPECT_EQ(Results(), QStringList({"8073.831", "6558.728", "8182.979", "334.206964", "334度12分25.1秒"}));
    EXPECT_EQ(messages.texts(), QStringList{"计算完成"});
}

// JD2 lies due +X, −X, +Y and −Y of JD1 in turn, giving bearings of 0, 180, 90 and 270; the last
// case checks rounding: 1.23449 becomes 1.234 and 2.34567 becomes 2.346.
TEST_F(IntersectionWindowTest, JD2DueEachWay) {
    struct Case {
        std::array<const char*, 6> inputs;
        QStringList results;
    };
    const Case cases[] = {
        {{"0", "0", "100", "0", "500", "30"}, {"70", "0", "470", "0", "0度0分0秒"}},
        {{"0", "0", "-100", "0", "500", "30"}, {"-70", "0", "470", "180", "180度0分0秒"}},
        {{"0", "0", "0", "100", "500", "30"}, {"0", "70", "470", "90", "90度0分0秒"}},
        {{"0", "0", "0", "-100", "500", "30"}, {"0", "-70", "470", "270", "270度0分0秒"}},
        // T2 = 0: the curve starts at JD2 itself, rounded to millimetres.
        {{"0", "0", "1.23449", "2.34567", "500", "0"}, {"1.234", "2.346", "500", "62.242859", "62度14分34.3秒"}},
    };
    for (const Case& c : cases) {
        Enter(c.inputs);
        form.Button1->click();
        EXPECT_EQ(Results(), c.results) << c.inputs[2] << " " << c.inputs[3];
    }
}

// The first click with the defaults fills the degree text, and both failures keep it. Putting JD2
// at 7355.431, 6905.908 places it on JD1.
TEST_F(IntersectionWindowTest, FailuresMarkTheFourValuesAndKeepTheDmsText) {
    form.Button1->click();
    for (const char* x2 : {"7355.431", "x"}) {  // JD2 on JD1, then not a number
        messages.clear();
        form.Edit3->setText(x2);
        form.Edit4->setText("6905.908");
        form.Button1->click();
        EXPECT_EQ(Results(), QStringList({"结果无效", "结果无效", "结果无效", "结果无效", "334度12分25.1秒"})) << x2;
        EXPECT_EQ(messages.texts(), QStringList{"输入数据错误!!!"});
    }
}

// Clicking the link shows the diagram window, which is sized to its 837 by 367 picture.
TEST_F(IntersectionWindowTest, TheLinkShowsTheDiagram) {
    TForm11& diagram = *app.form11();
    EXPECT_FALSE(diagram.isVisible());
    emit form.Label1->clicked();
    EXPECT_TRUE(diagram.isVisible());
    EXPECT_EQ(diagram.windowTitle(), "交点转线元曲线起点示意图");
    EXPECT_EQ(diagram.Image1->size(), QSize(837, 367));
    EXPECT_EQ(diagram.size(), QSize(837, 367));
}

}  // namespace
}  // namespace setout::ui
