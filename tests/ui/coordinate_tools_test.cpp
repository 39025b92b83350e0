// The forward and azimuth tools, which work out again on every change of an
// input, and the azimuth tool's direction sketch.
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "ui/tools/fansuan.h"
#include "ui/tools/zhengsuan.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

using CoordinateToolsTest = AppTest;

TEST_F(CoordinateToolsTest, ForwardPointFollowsEveryInput) {
    TFormzhengsuan& form = *app.formzhengsuan();
    EXPECT_EQ(form.windowTitle(), "由方位角求坐标");
    EXPECT_EQ(form.Edit5->text(), "70.710678");  // until the first change
    struct Case {
        const char *xa, *ya, *distance, *azimuth, *xb, *yb;
    };
    const Case cases[] = {
        {"0", "0", "100", "90", "0", "100"},  // no tiny remainder of cos 90°
        {"0", "0", "100", "45", "70.711", "70.711"},
        {"1000", "2000", "50", "30", "1043.301", "2025"},
        {"10", "20", "100", "270", "10", "-80"},
        {"0", "0", "", "45", "结果无效", "结果无效"},
        {"0", "0", "100", "4５", "结果无效", "结果无效"},
    };
    for (const Case& c : cases) {
        form.Edit1->setText(c.xa);
        form.Edit2->setText(c.ya);
        form.Edit3->setText(c.distance);
        form.Edit4->setText(c.azimuth);
        EXPECT_EQ(form.Edit5->text(), c.xb) << c.distance << " " << c.azimuth;
        EXPECT_EQ(form.Edit6->text(), c.yb) << c.distance << " " << c.azimuth;
    }
    EXPECT_TRUE(messages.log.empty());
}

class AzimuthToolTest : public AppTest {
protected:
    void Enter(const char* xa, const char* ya, const char* xb, const char* yb) {
        form.Edit1->setText(xa);
        form.Edit2->setText(ya);
        form.Edit3->setText(xb);
        form.Edit4->setText(yb);
    }
    QStringList Results() const { return {form.Edit7->text(), form.Edit5->text(), form.Edit6->text()}; }

    // The window as painted; the sketch is its only drawing.
    QImage Painted() { return form.grab().toImage(); }
    bool Drawn(const QImage& image, int x, int y) const {
        return image.pixelColor(x, y) != image.pixelColor(2, image.height() - 2);
    }

    TFormfansuan& form = *app.formfansuan();
};

TEST_F(AzimuthToolTest, StartsWithItsOwnTextsAndNoSketch) {
    EXPECT_EQ(form.windowTitle(), "方位角计算");
    EXPECT_EQ(Results(), QStringList({"AB间距=141.421", "45", "45-0-0"}));
    EXPECT_FALSE(form.sketchDegrees());
    EXPECT_TRUE(form.Button1->isEnabled());
}

TEST_F(AzimuthToolTest, DistanceAndAzimuthInEveryDirection) {
    struct Case {
        const char *xb, *yb, *distance, *azimuth, *dms;
    };
    const Case cases[] = {
        {"100", "100", "AB间距=141.421", "45", "45-0-0"},       {"0", "100", "AB间距=100", "90", "90-0-0"},  // due east
        {"-100", "0", "AB间距=100", "180", "180-0-0"},                                                     // due south
        {"0", "-100", "AB间距=100", "270", "270-0-0"},                                                     // due west
        {"100", "-100", "AB间距=141.421", "315", "315-0-0"},    {"100", "0", "AB间距=100", "0", "0-0-0"},  // due north
        {"3", "4", "AB间距=5", "53.130102354156", "53-7-48.4"},
    };
    for (const Case& c : cases) {
        Enter("0", "0", c.xb, c.yb);
        EXPECT_EQ(Results(), QStringList({c.distance, c.azimuth, c.dms})) << c.xb << " " << c.yb;
    }
    EXPECT_EQ(form.sketchDegrees(), 53);
    EXPECT_FALSE(form.sketchInvalid());
}

TEST_F(AzimuthToolTest, NoAzimuthMarksAllResultsAndTheSketchInvalid) {
    Enter("0", "0", "0", "100");
    for (const char* yb : {"0", "x"}) {  // A on B, then not a number
        form.Edit4->setText(yb);
        EXPECT_EQ(Results(), QStringList({"无效的输入", "无效的输入", "无效的输入"})) << yb;
        EXPECT_TRUE(form.sketchInvalid());
        EXPECT_EQ(form.sketchDegrees(), 90);  // the last sketch stays under the text
    }
    form.Edit4->setText("-100");
    EXPECT_EQ(form.Edit5->text(), "270");
    EXPECT_FALSE(form.sketchInvalid());
}

TEST_F(AzimuthToolTest, SketchShowsNorthLineArcAndDirection) {
    Enter("0", "0", "0", "100");  // 90 degrees
    QImage image = Painted();
    const int h = image.height();
    EXPECT_TRUE(Drawn(image, 35, h - 55));   // north line
    EXPECT_TRUE(Drawn(image, 60, h - 35));   // direction line to the east
    EXPECT_TRUE(Drawn(image, 70, h - 35));   // the arc at 90 degrees
    EXPECT_FALSE(Drawn(image, 35, h - 20));  // nothing south of O yet

    Enter("0", "0", "-100", "0");  // 180 degrees: the direction line points down
    image = Painted();
    EXPECT_TRUE(Drawn(image, 35, h - 10));
    EXPECT_FALSE(Drawn(image, 20, h - 35));  // the arc has not reached the west
}

}  // namespace
}  // namespace setout::ui
