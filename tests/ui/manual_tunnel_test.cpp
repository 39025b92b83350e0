// The manual tunnel window: the conversion into the section frame, the base
// point from the road alignment, clearing, and the picture window.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/formats/samples.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/Unit3.h"
#include "ui/tunnel/chaoqianwa.h"
#include "ui/tunnel/chaoqianwafutu.h"
#include "ui/widgets/link_label.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class ManualTunnelTest : public AppTest {
protected:
    QStringList BasePoint() const { return {form.Edit1->text(), form.Edit2->text(), form.Edit3->text()}; }

    Tsuidao& form = *app.suidao();
};

TEST_F(ManualTunnelTest, TheMenuShowsItWithItsDefaults) {
    app.form1()->N27->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "隧道超欠挖坐标转换自定义坐标工具");
    EXPECT_EQ(BasePoint(), QStringList({"404485.530", "598090.754", "282.180"}));
    EXPECT_EQ(form.ComboBox1->currentText(), "右侧");
    EXPECT_EQ(form.ComboBox1->count(), 2);
    EXPECT_TRUE(form.Edit7->isReadOnly());
    QStringList lines = form.Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[12], "        本软件界面基准点三维坐标(x0,y0,z0)参数为现");
    EXPECT_TRUE(form.Memo1->isReadOnly());
}

TEST_F(ManualTunnelTest, TheDefaultsConvertTo4573And7OnEitherSideWithTheSign) {
    const std::tuple<const char*, const char*, const char*> cases[] = {{"右侧", "4.573", "7"}, {"左侧", "4.573", "-7"}};
    for (const auto& [side, xn, yn] : cases) {
        form.ComboBox1->setCurrentText(side);
        form.Button1->click();
        EXPECT_EQ(form.Edit7->text(), xn) << side;
        EXPECT_EQ(form.Edit8->text(), yn) << side;
        EXPECT_EQ(form.Button1->text(), "已经计算");
        EXPECT_TRUE(form.Timer1->isActive());
    }
    EXPECT_TRUE(messages.log.empty());
    form.Timer1Timer();
    EXPECT_EQ(form.Button1->text(), "计算");
    EXPECT_FALSE(form.Timer1->isActive());
}

TEST_F(ManualTunnelTest, ClearEmptiesEveryBoxAndAConversionThenFails) {
    form.Button1->click();
    form.ComboBox1->setCurrentText("左侧");
    form.Button2->click();
    for (QLineEdit* box :
         {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7, form.Edit8})
        EXPECT_EQ(box->text(), "") << box->objectName();
    EXPECT_EQ(form.ComboBox1->currentText(), "左侧");

    form.Button1->click();
    EXPECT_EQ(messages.texts(), QStringList{"数据输入错误"});
    EXPECT_EQ(form.Button1->text(), "计算");
    EXPECT_FALSE(form.Timer1->isActive());
}

TEST_F(ManualTunnelTest, AFailedConversionKeepsXnAndYn) {
    form.Button1->click();
    form.Edit3->setText("点不在线路范围内");
    form.Button1->click();
    EXPECT_EQ(form.Edit7->text(), "4.573");
    EXPECT_EQ(form.Edit8->text(), "7");
    EXPECT_EQ(form.Button1->text(), "计算");
    EXPECT_EQ(messages.texts(), QStringList{"数据输入错误"});
}

// The base point of the measured point comes from the inverse-station
// window, as it displays it, and so does the side.
TEST_F(ManualTunnelTest, BasePointFromTheRoadAlignment) {
    struct Case {
        const char *xa, *ya;
        QStringList base;
        const char* side;
    };
    const Case cases[] = {
        {"404479.331", "598094.006", {"404485.53", "598090.754", "282.18"}, "右侧"},
        {"404491.729", "598087.503", {"404485.53", "598090.754", "282.18"}, "左侧"},
        // Off the road: the failure text lands in the boxes, the side stays.
        {"404400", "597950", QStringList(3, "点不在线路范围内"), "左侧"},
    };
    form.ComboBox1->setCurrentText("左侧");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xa);
        form.Edit4->setText(c.xa);
        form.Edit5->setText(c.ya);
        form.Button3->click();
        EXPECT_EQ(BasePoint(), c.base);
        EXPECT_EQ(form.ComboBox1->currentText(), c.side);
        EXPECT_EQ(app.form3()->Edit1->text(), c.xa);
    }
    EXPECT_TRUE(messages.log.empty());
}

// An empty road table or an Xa that is no number: the user is told, and no
// earlier result is taken for this point's base point.
TEST_F(ManualTunnelTest, BasePointFailuresCopyNothing) {
    form.Edit4->setText("404491.729");
    form.Edit5->setText("598087.503");
    form.Button3->click();  // the inverse window now holds a result, left of the road
    form.ComboBox1->setCurrentText("右侧");
    form.Edit1->setText("1");

    app.mainTable().clearTable();
    form.Button3->click();
    EXPECT_EQ(messages.texts(), QStringList{"线路要素表数据缺失，请补充完整"});

    messages.clear();
    form.Edit4->setText("x");
    form.Button3->click();
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);

    EXPECT_EQ(form.Edit1->text(), "1");
    EXPECT_EQ(form.ComboBox1->currentText(), "右侧");
}

TEST_F(ManualTunnelTest, TheLinkShowsThePicture) {
    Tsuidaofutu& picture = *app.suidaofutu();
    EXPECT_FALSE(picture.isVisible());
    form.Label10->clicked();
    EXPECT_TRUE(picture.isVisible());
    EXPECT_EQ(picture.windowTitle(), "自定义坐标系示意图");
    EXPECT_EQ(picture.Image1->size(), QSize(411, 364));
}

// Esc in the inverse-station window stops the search this window started:
// the base point stays, and only the inverse window's boxes say so.
TEST_F(ManualTunnelTest, EscInTheInverseWindowStopsTheBasePointQuietly) {
    TextGrid long_ = SampleAlignment();
    long_.setCell(2, 4, "259140");  // a transition of 260 km: a long search
    app.mainTable().setGrid(long_);
    const QStringList before = BasePoint();
    TForm3& inverse = *app.form3();
    inverse.show();
    bool sent = false;
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
        if (!sent) QTest::keyClick(inverse.Edit1, Qt::Key_Escape);
        sent = true;
    });
    esc.start(0);
    form.Button3->click();
    esc.stop();
    ASSERT_TRUE(sent);
    EXPECT_EQ(BasePoint(), before);
    EXPECT_EQ(inverse.Edit3->text(), "已取消");
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("\n");
}

}  // namespace
}  // namespace setout::ui
