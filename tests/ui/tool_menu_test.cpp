// The survey tool windows as the "工具" menu shows them: created hidden at
// start-up, shown without waiting, some kept on top, closing only hides.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

#include "ui/alignment/Unit1.h"
#include "ui/profile/newshuqu.h"
#include "ui/tools/Unit10.h"
#include "ui/tools/Unit12.h"
#include "ui/tools/Unit7.h"
#include "ui/tools/fansuan.h"
#include "ui/tools/huanheR.h"
#include "ui/tools/zhengsuan.h"
#include "ui/widgets/labeled_edit.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class ToolMenuTest : public AppTest {
protected:
    struct Entry {
        QAction* item;
        QWidget* window;
        bool onTop;
    };
    std::vector<Entry> Entries() const {
        TForm1& f = *app.form1();
        return {{f.N13, app.formzhengsuan(), false}, {f.N14, app.formfansuan(), true}, {f.N17, app.forR(), true},
                {f.N18, app.form7(), false},         {f.N19, app.form10(), false},     {f.N20, app.form12(), true}};
    }
};

TEST_F(ToolMenuTest, ItemsComeInTheirOrder) {
    const QStringList expected{"度分秒转度",    "度转度分秒",     "坐标正算",           "坐标反算",
                               "非完缓求半径R", "余弦定理求边角", "交点转线元起点参数", "结构物计算"};
    QStringList shown;
    for (QAction* a : app.form1()->N10->actions())
        if (expected.contains(a->text())) shown << a->text();
    EXPECT_EQ(shown, expected);
}

TEST_F(ToolMenuTest, EachItemShowsItsWindow) {
    for (const Entry& e : Entries()) {
        SCOPED_TRACE(e.item->text().toStdString());
        EXPECT_FALSE(e.window->isVisible());
        EXPECT_EQ(bool(e.window->windowFlags() & Qt::WindowStaysOnTopHint), e.onTop);
        EXPECT_FALSE(e.window->windowFlags() & Qt::WindowMaximizeButtonHint);
        e.item->trigger();
        EXPECT_TRUE(e.window->isVisible());
    }
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(ToolMenuTest, ClosingHidesAndKeepsTheInputs) {
    TForm1& f = *app.form1();
    f.N20->trigger();
    app.form12()->Edit1->setText("1234.5");
    app.form12()->close();
    EXPECT_FALSE(app.form12()->isVisible());
    f.N20->trigger();
    EXPECT_EQ(app.form12()->Edit1->text(), "1234.5");
}

}  // namespace
}  // namespace setout::ui

namespace setout::ui {
namespace {

// A window whose own creation does not place it opens centred over the main
// window at its first showing, and keeps the place the user gives it later.
TEST_F(ToolMenuTest, UnplacedWindowsOpenCentredOverTheMainWindow) {
    TForm1& main = *app.form1();
    main.move(40, 60);
    QWidget* profile = app.form4();
    main.N23->trigger();  // 全线纵坡高程计算
    EXPECT_LE((profile->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 4);
    EXPECT_TRUE(profile->screen()->availableGeometry().contains(profile->frameGeometry()));
    profile->close();
    profile->move(40, 30);
    main.N23->trigger();
    EXPECT_EQ(profile->pos(), QPoint(40, 30));
}

}  // namespace
}  // namespace setout::ui
