// The drawing assistant against a sheet in memory and a recording CAD: its
// controls and typed values, the count search, the active-cell and remark
// picks, drawing with its messages, the sheet window shown by every read and
// followed when its file changes, and the docking of the main window.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

#include "automation/cad/cad_operations.h"
#include "ui/alignment/Unit1.h"
#include "ui/app/setout_app.h"
#include "ui/base/sheet_seam.h"
#include "ui/cad/Unit8.h"
#include "ui/sheet/sheet_window.h"
#include "ui/widgets/widget_style.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

using drawing::EntityKind;

// The error text the assistant shows when it cannot read the sheet; the count search also shows it
// when it meets a text cell in the column.
const QString kNotOpen = QStringLiteral("错误--未打开Excel\r\n请在表格窗口中打开工作簿");

// Test fixture that hands the app an in-memory sheet source and a CAD that records its calls, so
// that no workbook or CAD program is needed.
class AssistantTest : public AppTest {
protected:
    // Both are installed in the constructor body, which runs after the members exist. The
    // destructor body runs before they are destroyed, so the app never holds pointers to dead
    // members.
    AssistantTest() {
        InstallSheets(&sheets);
        app.InstallCad(&cad);
    }
    ~AssistantTest() override {
        InstallSheets(nullptr);
        app.InstallCad(nullptr);
    }

    // Column B holds the X values and C the Y values from row 2 on, D the
    // remarks; the active cell is `active`.
    void Points(std::vector<std::vector<std::string>> rows, CellAddress active = {}) {
        // The header row puts the first point in row 2, which is the start row that Start and the
        // assistant's initial value use.
        rows.insert(rows.begin(), {"桩号", "X", "Y", "备注"});
        sheets.sheet = TypedSheet(rows, active);
    }
    // SpinEdit3 and SpinEdit4 are the start row and column of the X values, and SpinEdit5 is the
    // number of points to draw.
    void Start(int row, int col, int count) {
        form.SpinEdit3->setValue(row);
        form.SpinEdit4->setValue(col);
        form.SpinEdit5->setValue(count);
    }
    // Returns the recorded entities of one kind in drawing order. The result is empty when nothing
    // was ever drawn and no drawing is attached.
    std::vector<const drawing::Entity*> Drawn(EntityKind kind) const {
        std::vector<const drawing::Entity*> found;
        if (cad.drawing)
            for (const auto& e : cad.drawing->entities)
                if (e.kind == kind) found.push_back(&e);
        return found;
    }

    MemorySheetSource sheets;
    RecordingCad cad;
    // Bound when the fixture is built, after the base class, so `app` already exists. The
    // reference stays valid for the whole test.
    TForm8& form = *app.form8();
};

TEST_F(AssistantTest, ControlsAsCreated) {
    EXPECT_EQ(form.windowTitle(), "Dorim绘图助理3.4(客户坐标系绘图版)2015.12.24");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.GroupBox2->title(), "设置:       ");
    EXPECT_EQ(form.Label3->text(), "Excel中起始X位置：  ");
    EXPECT_EQ(form.Label6->text(), "导入坐标个数：    ");
    EXPECT_EQ(form.Label9->text(), "字体宽度");
    EXPECT_EQ(form.Button1->text(), "画图");
    EXPECT_EQ(form.GroupBox1->title(), "操作说明");
    const QStringList memo = form.Memo1->toPlainText().split('\n');
    ASSERT_EQ(memo.size(), 10);
    EXPECT_EQ(memo[4], "“原点X”，\"原点Y\"下面的输入");
    EXPECT_EQ(memo[9], "中的表格坐标数据绘图。");
    EXPECT_TRUE(form.Memo1->isReadOnly());
    for (QCheckBox* box : {form.CheckBox1, form.CheckBox2, form.CheckBox3}) EXPECT_FALSE(box->isChecked());

    // Initial values, and a value outside the limits goes to the nearer one.
    struct Field {
        QSpinBox* field;
        // Setting `below` must give `lowest` and setting `above` must give `highest`, so each
        // field clamps at both ends.
        int initial, below, lowest, above, highest;
    } fields[] = {
        {form.SpinEdit3, 2, 0, 1, 70000, 65536},
        {form.SpinEdit4, 1, -5, 1, 65537, 65536},
        {form.SpinEdit5, 2, 1, 2, 100000, 65536},
        {form.SpinEdit6, 5, 0, 1, 90001, 90000},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(f.field->value(), f.initial) << f.field->objectName();
        f.field->setValue(f.below);
        EXPECT_EQ(f.field->value(), f.lowest) << f.field->objectName();
        f.field->setValue(f.above);
        EXPECT_EQ(f.field->value(), f.highest) << f.field->objectName();
    }
    // The origin field takes large negative values unchanged, so its lower limit sits below
    // -2000000.
    form.SpinEdit1->setValue(-2000000);
    EXPECT_EQ(form.SpinEdit1->value(), -2000000);
}

// Typed values go to the nearer limit when the typing ends, however many
// digits were typed; what is no whole number cannot be typed.
TEST_F(AssistantTest, TypedValuesGoToTheNearerLimit) {
    // The window must be shown so that typed keys reach the spin boxes.
    ShowWindow(&form);
    struct Case {
        QSpinBox* field;
        const char* typed;
        int value;
    } cases[] = {
        {form.SpinEdit5, "1", 2},         {form.SpinEdit5, "300", 300},
        {form.SpinEdit3, "99999", 65536}, {form.SpinEdit3, "0", 1},
        {form.SpinEdit4, "-7", 1},        {form.SpinEdit6, "1234567", 90000},
        {form.SpinEdit5, "12x", 12},      {form.SpinEdit1, "-99999999999", INT_MIN},
        {form.SpinEdit2, "+250", 250},
    };
    // Each case replaces the whole text and ends it with Return. "1" in the count field becomes
    // its minimum of 2. The x in "12x" is refused, leaving 12. A value past the int range becomes
    // INT_MIN.
    for (const Case& c : cases) {
        c.field->selectAll();
        QTest::keyClicks(c.field, c.typed);
        QTest::keyClick(c.field, Qt::Key_Return);
        EXPECT_EQ(c.field->value(), c.value) << c.field->objectName() << " " << c.typed;
    }
    // The least value reads back as shown.
    QTest::keyClick(form.SpinEdit1, Qt::Key_Return);
    // Pressing Return again re-reads the displayed INT_MIN text, and the value must not move.
    EXPECT_EQ(form.SpinEdit1->value(), INT_MIN);
    // Leaving the field ends the typing too.
    form.SpinEdit5->selectAll();
    QTest::keyClicks(form.SpinEdit5, "1");
    // The focus-out event is sent directly, so the test does not depend on real window focus. The
    // typed "1" still clamps to 2.
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form.SpinEdit5, &leaving);
    EXPECT_EQ(form.SpinEdit5->value(), 2);
}

TEST_F(AssistantTest, ToolsMenuShowsTheAssistantAndTheSheetWindow) {
    QMenu* tools = app.form1()->N10;
    QList<QAction*> items = tools->actions();
    // Gives the index of the named action in the menu's own order, or -1 when the menu has no such
    // child. The ASSERT_GE below guards that case.
    auto at = [&](const char* name) { return items.indexOf(tools->findChild<QAction*>(name)); };
    ASSERT_GE(at("N16"), 0);
    EXPECT_EQ(items[at("N16")]->text(), "绘图助理3.4");
    // The assistant's item must be directly followed by N17.
    EXPECT_EQ(at("N16") + 1, at("N17"));
    items[at("N16")]->trigger();
    EXPECT_TRUE(form.isVisible());
    tools->findChild<QAction*>("SheetWindowItem")->trigger();
    EXPECT_TRUE(app.sheetWindow()->isVisible());
    EXPECT_EQ(items.last()->text(), "表格窗口");
}

// The search runs down column B from row 2. Case one stops at the empty cell after 3 values. Case
// two stops at the exact 0 after 2, so -0.6 counts. Case three finds 1, and the field's minimum
// shows it as 2. Case four runs to the end of the sheet.
TEST_F(AssistantTest, AutomaticCountStopsOnlyAtAnExactZeroOrAnEmptyCell) {
    struct Case {
        std::vector<std::vector<std::string>> rows;
        int shown;
    } cases[] = {
        {{{"", "5"}, {"", "0.25"}, {"", "3"}, {"", ""}, {"", "7"}}, 3},
        {{{"", "-0.6"}, {"", "1"}, {"", "0"}, {"", "7"}}, 2},
        {{{"", "5"}, {"", "0"}, {"", "3"}}, 2},  // a count of 1 shows as 2
        {{{"", "5"}, {"", "4"}, {"", "3"}, {"", "2"}, {"", "1"}}, 5},
    };
    for (const Case& c : cases) {
        Points(c.rows);
        Start(2, 2, 2);
        // Ticking runs the search and locks the count field. The second click below unticks it and
        // unlocks the field.
        form.CheckBox1->click();
        EXPECT_EQ(form.SpinEdit5->value(), c.shown);
        EXPECT_FALSE(form.SpinEdit5->isEnabled());
        EXPECT_EQ(form.CheckBox1->text(), "搜索坐标数完毕");
        form.CheckBox1->click();
        EXPECT_TRUE(form.SpinEdit5->isEnabled());
        EXPECT_EQ(form.CheckBox1->text(), "自动搜索坐标数");
    }
    // None of these searches may raise a message.
    EXPECT_TRUE(messages.texts().isEmpty());

    // A text in the run: the message, and the count reached.
    Points({{"", "5"}, {"", "4"}, {"", "K0+100"}});
    form.CheckBox1->click();
    EXPECT_EQ(form.SpinEdit5->value(), 2);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].title, "错误");
    EXPECT_EQ(messages.log[0].text, kNotOpen);
}

TEST_F(AssistantTest, ActiveCellPickAdjustsATooLargeCount) {
    // The active cell is row 3, column B. From there only rows 3 and 4 hold values, so the typed
    // count of 6 is cut to 2.
    Points({{"", "5", "1"}, {"", "4", "2"}, {"", "3", "3"}}, {3, 2});
    form.SpinEdit5->setValue(6);
    form.CheckBox2->click();
    EXPECT_EQ(form.SpinEdit3->value(), 3);
    EXPECT_EQ(form.SpinEdit4->value(), 2);
    EXPECT_FALSE(form.SpinEdit3->isEnabled() || form.SpinEdit4->isEnabled());
    EXPECT_EQ(form.CheckBox2->text(), "拾取X位置完毕");
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Titled);
    EXPECT_EQ(messages.log[0].title, "提示");
    EXPECT_EQ(messages.log[0].text, "输入坐标数大于自动搜索坐标数，\r\n坐标数自动改为自动搜索个数");
    // Picking the active cell also ticks the automatic count, which is what produces the adjusted
    // count and the notice.
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.CheckBox1->text(), "搜索坐标数完毕");
    EXPECT_EQ(form.SpinEdit5->value(), 2);  // rows 3 and 4

    // Unticking the pick unlocks the start fields again.
    form.CheckBox2->click();
    EXPECT_TRUE(form.SpinEdit3->isEnabled() && form.SpinEdit4->isEnabled());
    EXPECT_EQ(form.CheckBox2->text(), "自动拾取X位置");
}

TEST_F(AssistantTest, PicksWithoutAnOpenSheetLeaveTheFields) {
    // With no sheet, the remark pick changes nothing: the start row stays 7 and the row label
    // reads that row. The error comes first in the log.
    sheets.sheet.reset();
    Start(7, 3, 2);
    form.CheckBox3->click();
    EXPECT_EQ(form.SpinEdit3->value(), 7);
    EXPECT_EQ(form.Label7->text(), "行:7");
    ASSERT_FALSE(messages.log.empty());
    EXPECT_EQ(messages.log[0].text, kNotOpen);
    EXPECT_EQ(messages.log[0].title, "错误");
}

TEST_F(AssistantTest, RemarkPickKeepsTheStartFields) {
    // The remark pick stores the active cell D6 and shows it in the labels, but the start fields
    // keep 2 and 2.
    Points({{"", "5", "1", "A"}}, {6, 4});
    Start(2, 2, 2);
    form.CheckBox3->click();
    EXPECT_EQ(form.SpinEdit3->value(), 2);
    EXPECT_EQ(form.SpinEdit4->value(), 2);
    EXPECT_EQ(form.Label7->text(), "行:6");
    EXPECT_EQ(form.Label8->text(), "列:4");
    EXPECT_EQ(form.remarkCell(), (CellAddress{6, 4}));
    EXPECT_EQ(form.CheckBox3->text(), "拾取Excel备注完毕");
    // Unticking only restores the caption; the stored remark cell is kept.
    form.CheckBox3->click();
    EXPECT_EQ(form.CheckBox3->text(), "拾取Excel备注并输出");
    EXPECT_EQ(form.remarkCell(), (CellAddress{6, 4}));
}

TEST_F(AssistantTest, CountTwoDrawsOneLineAndTwoRemarksShiftedByTheOrigin) {
    // The origin (100, 200) is subtracted from each point: (150.5, 260) becomes (50.5, 60) and
    // (110, 230) becomes (10, 30). Two points make one line. The remarks come from D2 and D3,
    // placed at their points with the text height 3 from SpinEdit6.
    Points({{"K0+100", "150.5", "260", "ZH"}, {"K0+120", "110", "230", "120"}, {"", "0"}}, {2, 4});
    form.CheckBox3->click();  // remarks from D2
    Start(2, 2, 2);
    form.SpinEdit1->setValue(100);
    form.SpinEdit2->setValue(200);
    form.SpinEdit6->setValue(3);
    form.Button1->click();

    auto lines = Drawn(EntityKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->p0, (drawing::Vec3{50.5, 60, 0}));
    EXPECT_EQ(lines[0]->p1, (drawing::Vec3{10, 30, 0}));
    auto texts = Drawn(EntityKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "ZH");
    EXPECT_EQ(texts[1]->text, "120");
    EXPECT_EQ(texts[1]->p0, (drawing::Vec3{10, 30, 0}));
    EXPECT_EQ(texts[1]->size, 3);
    // A run opens with attaching to the CAD and drawing, and ends with zoom extents.
    EXPECT_EQ(cad.calls.front(), "attach draw");
    EXPECT_EQ(cad.calls.back(), "zoomExtents");
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].title, "提示");
    EXPECT_EQ(messages.log[0].text, "绘图完毕");
    // The progress bar is back at 0 when the run ends.
    EXPECT_EQ(form.Gauge1->value(), 0);
}

TEST_F(AssistantTest, CountAboveTheSearchDrawsNothing) {
    // Only 3 points are found against a count of 5. The run stops before any CAD call and shows
    // only the notice.
    Points({{"", "5", "1"}, {"", "4", "2"}, {"", "3", "3"}});
    Start(2, 2, 5);
    form.Button1->click();
    EXPECT_TRUE(cad.calls.empty());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].title, "提示");
    EXPECT_EQ(messages.log[0].text, "输入坐标数大于自动搜索坐标数，\r\n程序自动退出计算");
}

TEST_F(AssistantTest, AFailureKeepsWhatWasDrawn) {
    // The Y in row 4 is a text, so the run fails at the third point. The line from row 2 to row 3
    // is already drawn and remains.
    Points({{"", "5", "1"}, {"", "4", "2"}, {"", "3", "三"}, {"", "2", "4"}});
    Start(2, 2, 4);
    form.Button1->click();
    EXPECT_EQ(Drawn(EntityKind::Line).size(), 1u);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].title, "错误");
    EXPECT_EQ(messages.log[0].text, "意外错误:请将AutoCAD设置为画图状态，请重新操作");
}

TEST_F(AssistantTest, ASecondClickWhileDrawingIsRefused) {
    Points({{"", "5", "1"}, {"", "4", "2"}, {"", "3", "3"}});
    Start(2, 2, 3);
    // The second click comes while the first run is still going. It is refused without a message
    // and draws nothing of its own, so three points give two lines.
    DuringRun([&] { form.Button1->click(); }, [&] { form.Button1->click(); });
    EXPECT_EQ(Drawn(EntityKind::Line).size(), 2u);
    EXPECT_EQ(messages.texts(), QStringList{"绘图完毕"});
    form.Button1->click();  // and drawing again afterwards is not
    EXPECT_EQ(Drawn(EntityKind::Line).size(), 4u);
}

TEST_F(AssistantTest, ReadsTheSheetWindowsWorkbook) {
    // Removing the in-memory source makes the assistant read the workbook opened in the sheet
    // window, here a CSV file with X in column A.
    InstallSheets(nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("points.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("X,Y\n1,2\n3,4\n5,6\n");
    file.close();
    ASSERT_TRUE(app.sheetWindow()->OpenFile(path));
    // The selected cell (2, 1) becomes the start row through the active-cell pick. Three points
    // then give two lines.
    app.sheetWindow()->SelectCell({2, 1});
    form.CheckBox2->click();
    EXPECT_EQ(form.SpinEdit3->value(), 2);
    form.SpinEdit5->setValue(3);
    form.Button1->click();
    EXPECT_EQ(Drawn(EntityKind::Line).size(), 2u);
    EXPECT_EQ(messages.texts(), QStringList{"绘图完毕"});
}

// Every read of the sheet brings the sheet window into view, while the
// assistant stays the window the user works in.
TEST_F(AssistantTest, ReadingTheSheetShowsTheSheetWindowUnfocused) {
    Points({{"", "5", "1"}, {"", "4", "2"}}, {2, 2});
    Start(2, 2, 2);
    SheetWindow* sheet = app.sheetWindow();
    struct Case {
        const char* what;
        QAbstractButton* button;
    } cases[] = {{"count search", form.CheckBox1}, {"active cell", form.CheckBox2}, {"drawing", form.Button1}};
    // Each case hides the sheet window and checks that the assistant is active before clicking. It
    // then expects the sheet window shown again while the assistant stays active. Only the drawing
    // case raises a message.
    ShowWindow(&form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->hide();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &form);
        c.button->click();
        QApplication::processEvents();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &form);
    }
    EXPECT_EQ(messages.texts(), QStringList{"绘图完毕"});
}

// The automatic count follows the workbook when its file changes on disk.
TEST_F(AssistantTest, TheAutomaticCountFollowsAChangedFile) {
    InstallSheets(nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("points.csv");
    // WriteOnly truncates the file, and the QFile is closed when the lambda returns, so each save
    // replaces the whole content.
    auto save = [&](const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    save("X,Y\n1,2\n3,4\n5,6\n");
    ASSERT_TRUE(app.sheetWindow()->OpenFile(path));
    Start(2, 1, 2);
    form.CheckBox1->click();
    EXPECT_EQ(form.SpinEdit5->value(), 3);
    save("X,Y\n1,2\n3,4\n5,6\n7,8\n9,10\n");
    // The change reaches the form through an asynchronous file notification, so the test waits up
    // to 5000 ms for 5 data rows to show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.SpinEdit5->value() == 5; }, 5000));

    // Unticked, the count is the user's again.
    form.CheckBox1->click();
    save("X,Y\n1,2\n3,4\n");
    // After unticking, even an explicit refresh leaves the user's count of 5, and no message
    // appears.
    app.sheetWindow()->Refresh();
    EXPECT_EQ(form.SpinEdit5->value(), 5);
    EXPECT_TRUE(messages.log.empty());
}

// From the third move on, the main window docks against the assistant's
// right edge, level with its top, as far as the screen lets it: the
// offscreen screen has no room for both side by side, so there it stops at
// the screen's right edge.
TEST_F(AssistantTest, MainWindowDocksOnTheRightFromTheThirdMove) {
    ShowWindow(&form);
    QApplication::processEvents();
    const QPoint before = app.form1()->pos();
    // The first two moves must leave the main window where it was. The cap of x < 200 only bounds
    // the loop if moves are not counted.
    for (int x = 10; form.moveCount() < 2 && x < 200; x += 10) {
        form.move(x, 40);
        QApplication::processEvents();
        ASSERT_EQ(app.form1()->pos(), before);
    }
    ASSERT_GE(form.moveCount(), 2);
    const QRect area = form.screen()->availableGeometry();
    const int width = form.frameGeometry().width();
    // The three positions test the left side, near the right edge (where the main window is pushed
    // back inside the screen) and near the bottom (where its top is lifted).
    for (QPoint at : {QPoint(30, 50), QPoint(area.right() - width, 50), QPoint(40, area.bottom() - 60)}) {
        form.move(at);
        QApplication::processEvents();
        const QRect frame = form.frameGeometry(), main = app.form1()->frameGeometry();
        SCOPED_TRACE(testing::Message() << "assistant at " << frame.x() << "," << frame.y() << ", main window at "
                                        << main.x() << "," << main.y());
        EXPECT_TRUE(area.contains(main));
        // For example, an assistant whose frame ends at x 299 puts the main window at 300, unless
        // that would carry its right edge past the screen.
        EXPECT_EQ(main.left(), std::min(frame.right() + 1, area.right() + 1 - main.width()));
        EXPECT_EQ(main.top(), std::min(frame.top(), area.bottom() + 1 - main.height()));
    }
}

// Switching to another program and back makes the assistant, when shown,
// the window the program comes back to.
TEST_F(AssistantTest, ComingBackToTheProgramActivatesTheAssistant) {
    ShowWindow(&form);
    ShowWindow(app.form1());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), app.form1());
    // The state changes are emitted by hand to stand in for leaving the program and coming back.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &form);

    // With the assistant hidden, the main window keeps the activation instead.
    form.hide();
    ShowWindow(app.form1());
    QApplication::processEvents();
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), app.form1());
}

}  // namespace
}  // namespace setout::ui
