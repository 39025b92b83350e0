// The inverse-station window: the sample point, its messages, the progress
// bar and the busy caption.
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/formats/samples.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/Unit3.h"
#include "ui/tunnel/Unit6.h"
#include "ui/tunnel/chaoqianwa.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class InverseWindowTest : public AppTest {
protected:
    QStringList Results() const {
        return {form.Edit3->text(), form.Edit4->text(), form.Edit5->text(), form.Edit6->text(), form.Edit7->text()};
    }
    void ExpectIdle() const {
        EXPECT_EQ(form.Button1->text(), "计算");
        EXPECT_FALSE(form.Timer1->isActive());
        EXPECT_FALSE(form.Gauge1->isVisible());
    }

    TForm3& form = *app.form3();
};

TEST_F(InverseWindowTest, TheMenuShowsItWithNothingCalculated) {
    EXPECT_FALSE(form.isVisible());
    app.form1()->N25->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "由坐标反算里程");
    EXPECT_EQ(form.Edit1->text(), "404491.729");
    EXPECT_EQ(form.Edit2->text(), "598087.503");
    EXPECT_EQ(Results(), QStringList(5, "未计算"));
    ExpectIdle();
}

TEST_F(InverseWindowTest, TheSamplePointLiesSevenMetresLeftAtStation120) {
    form.Button1->click();
    EXPECT_EQ(Results(), QStringList({"120", "左边距=7", "404485.53", "598090.754", "282.18"}));
    EXPECT_TRUE(messages.log.empty());
    EXPECT_EQ(form.Button1->text(), "正在计算");
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_FALSE(form.Gauge1->isVisible());
    EXPECT_EQ(form.Gauge1->value(), 0);

    form.Timer1Timer();
    ExpectIdle();
}

TEST_F(InverseWindowTest, PointsOffTheNormalsAndOnTheCentreLine) {
    struct Case {
        const char *x, *y;
        QStringList results;
    };
    const QString off = "点不在线路范围内";
    const Case cases[] = {
        {"404400", "597950", QStringList(5, off)},  // before the first row's start
        // The first row's start point, exactly on the centre line.
        {"404424.426", "597987.49", {"0", "右边距=0", "404424.426", "597987.49", "276.18"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        form.Edit1->setText(c.x);
        form.Edit2->setText(c.y);
        form.Button1->click();
        EXPECT_EQ(Results(), c.results);
        EXPECT_TRUE(messages.log.empty());
    }
}

// Whatever stops a calculation, the results stay, "计算" is back at once and
// the bar is hidden.
TEST_F(InverseWindowTest, FailuresLeaveTheResultsAndTheWindowIdle) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        MessageKind kind;
        QString message;
    };
    TextGridModel& table = app.mainTable();
    const Case cases[] = {
        {"empty table", [&] { table.clearTable(); }, MessageKind::Plain, "线路要素表数据缺失，请补充完整"},
        {"X no number", [&] { form.Edit1->setText("4o4491"); }, MessageKind::ErrorReport, "4o4491"},
        {"bad cell", [&] { table.setCell(8, 3, "r"); }, MessageKind::ErrorReport, "'r'"},
        // A row of no length fails in the middle of the search, the bar shown.
        {"zero-length row", [&] { table.setCell(2, 3, "131.884"); }, MessageKind::ErrorReport, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        table.setGrid(SampleAlignment());
        form.Edit1->setText("404491.729");
        c.spoil();
        form.Button1->click();
        EXPECT_EQ(Results(), QStringList(5, "未计算"));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].kind, c.kind);
        EXPECT_TRUE(messages.log[0].text.contains(c.message)) << messages.log[0].text;
        ExpectIdle();
    }
}

// The bar is sized n + Σ(⌊Se − Ss⌋ + 110) over the transition rows + 110
// and moves while the search lets window events run; nothing that would
// start another search can be clicked meanwhile.
TEST_F(InverseWindowTest, WhileSearchingTheBarMovesAndNoOtherSearchCanStart) {
    bool visible = false, busyCaption = false, anyEnabled = true;
    int maximum = 0, value = 0;
    QTimer during;  // fires each time the search lets events run
    QObject::connect(&during, &QTimer::timeout, [&] {
        visible = form.Gauge1->isVisible();
        maximum = form.Gauge1->maximum();
        value = std::max(value, form.Gauge1->value());
        busyCaption = form.Button1->text() == "正在计算";
        anyEnabled =
            form.Button1->isEnabled() || app.suidao()->Button3->isEnabled() || app.form6()->Button3->isEnabled();
    });
    during.start(0);
    form.show();
    form.Button1->click();
    during.stop();
    EXPECT_TRUE(visible);
    EXPECT_EQ(maximum, 5 + (50 + 110) + (55 + 110) + (98 + 110) + 110);
    EXPECT_GT(value, 0);
    EXPECT_TRUE(busyCaption);
    EXPECT_FALSE(anyEnabled);
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(app.suidao()->Button3->isEnabled());
    EXPECT_TRUE(app.form6()->Button3->isEnabled());
}

// Esc pressed in the window while the search runs stops it: the result boxes
// say so, the caption and the bar are back at once, and nothing else is
// shown. The next search runs to its end again.
TEST_F(InverseWindowTest, EscCancelsALongSearch) {
    TextGrid long_ = SampleAlignment();
    long_.setCell(2, 4, "259140");  // 259.14 mistyped: a transition of 260 km
    app.mainTable().setGrid(long_);
    form.show();
    int sent = 0;
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
        if (sent++ == 0) QTest::keyClick(form.Edit1, Qt::Key_Escape);
    });
    esc.start(0);
    form.Button1->click();
    esc.stop();
    ASSERT_GT(sent, 0);
    EXPECT_EQ(Results(), QStringList(5, "已取消"));
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("\n");
    ExpectIdle();
    EXPECT_TRUE(form.Button1->isEnabled());

    // Esc outside the search, or in another window, stops nothing.
    app.mainTable().setGrid(SampleAlignment());
    QTest::keyClick(form.Edit1, Qt::Key_Escape);
    sent = 0;
    QTimer elsewhere;
    QObject::connect(&elsewhere, &QTimer::timeout, [&] {
        if (sent++ == 0) QTest::keyClick(app.form1()->Edit5, Qt::Key_Escape);
    });
    elsewhere.start(0);
    form.Button1->click();
    elsewhere.stop();
    EXPECT_EQ(Results(), QStringList({"120", "左边距=7", "404485.53", "598090.754", "282.18"}));
}

}  // namespace
}  // namespace setout::ui
