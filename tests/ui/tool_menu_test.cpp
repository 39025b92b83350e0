// The survey tool windows as the "工具" menu shows them: created hidden at
// start-up, shown without waiting, some kept on top, closing only hides.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "alignment/Unit1.h"
#include "tools/Unit10.h"
#include "tools/Unit12.h"
#include "tools/Unit7.h"
#include "tools/fansuan.h"
#include "tools/huanheR.h"
#include "widgets/labeled_edit.h"
#include "ui_test_support.h"
#include "tools/zhengsuan.h"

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
    const QStringList expected{"度分秒转度", "度转度分秒", "坐标正算", "坐标反算", "非完缓求半径R",
                               "余弦定理求边角", "交点转线元起点参数", "结构物计算"};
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
