// The whole-line profile window: its table and the elevation at one station.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "newshuqu.h"
#include "profile.h"
#include "table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class ProfileWindowTest : public AppTest {
protected:
    TForm4& form = *app.form4();
    TextGridModel& table = app.profileTable();
};

TEST_F(ProfileWindowTest, StartsWithTheSampleProfileAndItsNote) {
    EXPECT_EQ(form.windowTitle(), "全线路高程计算");
    EXPECT_EQ(table.grid().rowCount(), 7);
    EXPECT_EQ(Cell(table, 1, 0), "   前坡坡度i1%");
    EXPECT_EQ(Cell(table, 5, 3), "425.68");
    EXPECT_EQ(CountProfileRows(table.grid()), 3);
    EXPECT_EQ(form.Label6->text(), "当前打开文件：示例");
    EXPECT_EQ(form.Edit1->text(), "3100");
    EXPECT_EQ(form.Edit2->text(), "");
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_EQ(form.Memo1->toPlainText().split('\n').size(), 9);
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_FALSE(table.isEditable());
}

TEST_F(ProfileWindowTest, EditModeAddRowAndClear) {
    form.CheckBox1->click();
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(table.isEditable());
    form.Button1->click();
    EXPECT_EQ(table.grid().rowCount(), 8);
    form.Button2->click();
    EXPECT_EQ(table.grid().rowCount(), 8);
    EXPECT_EQ(CountProfileRows(table.grid()), 0);
    EXPECT_EQ(Cell(table, 4, 0), "   变坡点里程");
    form.CheckBox1->click();
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_FALSE(table.isEditable());
}

TEST_F(ProfileWindowTest, SinglePointElevation) {
    const std::pair<const char*, const char*> cases[] = {{"3100", "424.78"}, {"3030", "425.655"}, {"5000", "421.43"}};
    for (const auto& [station, elevation] : cases) {
        messages.clear();
        form.Edit1->setText(station);
        form.Button3->click();
        EXPECT_EQ(form.Edit2->text(), elevation) << station;
        EXPECT_EQ(messages.texts(), QStringList{"单点高程计算完成"});
    }
}

TEST_F(ProfileWindowTest, EnterInTheStationBoxCalculates) {
    form.Edit1->setText("3030");
    QTest::keyClick(form.Edit1, Qt::Key_Enter);
    EXPECT_EQ(form.Edit2->text(), "425.655");
    EXPECT_EQ(messages.texts(), QStringList{"单点高程计算完成"});
}

TEST_F(ProfileWindowTest, AStationThatIsNotANumberChangesNothing) {
    form.Button3->click();
    messages.clear();
    form.Edit1->setText("K3+100");
    form.Button3->click();
    EXPECT_EQ(form.Edit2->text(), "424.78");
    EXPECT_EQ(messages.texts(), QStringList{"输入数据错误"});
}

TEST_F(ProfileWindowTest, AFaultyTableGivesZeroAndStillFinishes) {
    table.setCell(1, 2, "5%");
    form.Button3->click();
    EXPECT_EQ(form.Edit2->text(), "0");
    EXPECT_EQ(messages.texts(), QStringList({"输入数据错误", "单点高程计算完成"}));
}

TEST_F(ProfileWindowTest, ExitOnlyHidesTheWindow) {
    form.show();
    form.N4->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(CountProfileRows(table.grid()), 3);
}

}  // namespace
}  // namespace setout::ui
