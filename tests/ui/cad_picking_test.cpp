// The point picker and the azimuth tool's picks against the recording CAD:
// prompts, Esc, the XY exchange, the station box, deleting and the output;
// and against the drawing window: a waiting pick locks the other picks and
// a cancelled one leaves the typed points alone.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "automation/cad/cad_operations.h"
#include "automation/spreadsheet/sheet.h"
#include "ui/alignment/Unit1.h"
#include "ui/base/qt_text.h"
#include "ui/cad/drawing_canvas.h"
#include "ui/cad/drawing_window.h"
#include "ui/cad/shiqu.h"
#include "ui/tools/fansuan.h"
#include "ui/widgets/link_label.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

// Each pick-failure message below ends with this text, so every failure also points the user at
// the drawing window.
const QString kOpenADrawing = "\n请在图形窗口中打开DXF图形";
// The batch picker gives this text both when a pick fails and when the Esc that ends a sequence
// arrives.
const QString kPickFailed = "拾取点失败,请检查是否打开AutoCAD或者你已取消拾取点" + kOpenADrawing;
const QString kFirstPickFailed = "拾取第一点失败,请检查是否打开AutoCAD" + kOpenADrawing;
const QString kSecondPickFailed = "拾取第二点失败,请检查是否打开AutoCAD" + kOpenADrawing;

// Each test gets a RecordingCad with an open, empty drawing installed in the app. The destructor
// uninstalls it before the cad member is destroyed, so the app never keeps a pointer to a
// destroyed object.
class PickingTest : public AppTest {
protected:
    PickingTest() {
        // Resetting the drawing later in a test makes every following pick fail, as it would with
        // no drawing open.
        cad.drawing.emplace();
        app.InstallCad(&cad);
    }
    ~PickingTest() override { app.InstallCad(nullptr); }

    // Queues the picks; an Esc ends the sequence after them.
    void Picks(std::initializer_list<CadPoint> points) {
        for (const CadPoint& p : points) cad.picks.push_back(p);
        cad.picks.push_back(std::nullopt);
    }
    // These are the list box rows from top to bottom, which is newest first because new records go
    // to the top.
    QStringList Lines() const {
        QStringList lines;
        for (int i = 0; i < picker.ListBox1->count(); ++i) lines << picker.ListBox1->item(i)->text();
        return lines;
    }

    RecordingCad cad;
    // app belongs to the base fixture, so it already exists when these references bind.
    TFormshiqu& picker = *app.formshiqu();
    TFormfansuan& azimuth = *app.formfansuan();
};

TEST_F(PickingTest, PickerStartsWithItsTexts) {
    EXPECT_EQ(picker.windowTitle(), "批量拾取坐标到excel_6.1");
    EXPECT_TRUE(picker.windowFlags() & Qt::WindowStaysOnTopHint);
    const QStringList texts{picker.Label1->text(),    picker.Edit1->text(),   picker.Label2->text(),
                            picker.Edit2->text(),     picker.Label3->text(),  picker.Edit3->text(),
                            picker.Label4->text(),    picker.Edit4->text(),   picker.Button1->text(),
                            picker.CheckBox1->text(), picker.Button2->text(), picker.Label5->text(),
                            picker.Label7->text(),    picker.N1->text()};
    EXPECT_EQ(texts, QStringList({"点坐标X", "0", "Y", "0", "桩号前缀，如K0+", "K0+", "桩号", "100", "批量拾取点...",
                                  "XY互换", "输出到excel", "拾取坐标时，按ESC键结束。", "帮助及捐赠", "删除选中记录"}));
    EXPECT_TRUE(picker.Edit1->isReadOnly());
    EXPECT_FALSE(picker.CheckBox1->isChecked());
    EXPECT_FALSE(picker.isVisible());
    app.form1()->N15->trigger();
    EXPECT_TRUE(picker.isVisible());

    QStringList items;
    for (QAction* a : app.form1()->N10->actions()) items << a->text();
    // The picker's menu entry must come directly after the azimuth tool's entry in the same menu.
    EXPECT_EQ(items.indexOf("拾取CAD坐标"), items.indexOf("坐标反算") + 1);
    EXPECT_GT(items.indexOf("图形窗口(DXF)"), items.indexOf("结构物计算"));

    // Label7 is a link label, and its click shows a single message box.
    emit picker.Label7->clicked();
    EXPECT_EQ(messages.texts(), QStringList{"限于软件内容不提供帮助，请参考相关资料"});
}

// Two picks and the Esc give three numbered prompts. Stations count from the base in Edit4: 100 +
// 1 gives K0+101, and with one record already stored, 100 + 2 gives K0+102.
TEST_F(PickingTest, SequenceRecordsNewestFirstUntilEsc) {
    // The second point has seven decimals, so the x text is shown to be kept as given, not
    // rounded.
    Picks({{1.5, 2.25, 0}, {404424.4261234, 597987.49, 0}});
    picker.Button1->click();
    EXPECT_EQ(cad.prompts,
              std::vector<std::string>({"Varnel请你拾取第1点:", "Varnel请你拾取第2点:", "Varnel请你拾取第3点:"}));
    EXPECT_EQ(Lines(), QStringList({"K0+102 x=404424.4261234 y=597987.49", "K0+101 x=1.5 y=2.25"}));
    EXPECT_EQ(picker.stations, QStringList({"K0+102", "K0+101"}));
    EXPECT_EQ(picker.xTexts, QStringList({"404424.4261234", "1.5"}));
    EXPECT_EQ(picker.yTexts, QStringList({"597987.49", "2.25"}));
    EXPECT_EQ(picker.Edit1->text(), "404424.4261234");
    EXPECT_EQ(picker.windowTitle(), "K0+102拾取成功");
    // One station input box for each recorded point, then the failure text for the Esc that ended
    // the sequence.
    ASSERT_EQ(messages.log.size(), 3u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Input);
    EXPECT_EQ(messages.log[0].title, "请输入拾取点的桩号");
    EXPECT_EQ(messages.log[0].text, "请输入桩号");
    EXPECT_EQ(messages.log[2].text, kPickFailed);
}

// For each case, an empty list with base 100 offers 100 + 1: "100" gives K0+101 and "100.5" gives
// K0+101.5. With the exchange on, the CAD y (20) becomes x, and a typed answer replaces the
// offered station.
TEST_F(PickingTest, StationSwapAndBase) {
    struct Case {
        const char* base;
        bool swap;
        std::optional<QString> typed;
        const char* line;
    };
    const Case cases[] = {
        {"100", false, std::nullopt, "K0+101 x=10 y=20"},
        {"100.5", false, std::nullopt, "K0+101.5 x=10 y=20"},
        {"100", true, std::nullopt, "K0+101 x=20 y=10"},  // the CAD x goes to Y
        {"100", false, QString("K1+000"), "K1+000 x=10 y=20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // All four stores are cleared so that every case counts from zero records.
        picker.ListBox1->clear();
        picker.stations.clear();
        picker.xTexts.clear();
        picker.yTexts.clear();
        picker.Edit4->setText(c.base);
        picker.CheckBox1->setChecked(c.swap);
        // With no typed answer, the offered station is the one recorded.
        messages.inputAnswer = c.typed;
        Picks({{10, 20, 0}});
        picker.Button1->click();
        EXPECT_EQ(Lines(), QStringList{c.line});
        // yTexts must follow the exchange as well, not just the shown line.
        EXPECT_EQ(picker.yTexts.front(), c.swap ? "10" : "20");
    }
}

TEST_F(PickingTest, FailedPicksRecordNothing) {
    // Only one failure message appears, and the point field keeps its starting "0".
    cad.drawing.reset();  // no drawing open
    picker.Button1->click();
    EXPECT_EQ(messages.texts(), QStringList{kPickFailed});
    EXPECT_EQ(picker.Edit1->text(), "0");

    // A base that is no number: the general error report, the point shown
    // but not recorded, and the sequence over.
    cad.drawing.emplace();
    messages.clear();
    // The point's x (7) reaches Edit1 before the station is worked out from the base. The failure
    // to read "abc" then stops everything, so neither queued point is recorded.
    picker.Edit4->setText("abc");
    Picks({{7, 8, 0}, {9, 9, 0}});
    picker.Button1->click();
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
    EXPECT_EQ(picker.Edit1->text(), "7");
    EXPECT_TRUE(picker.stations.isEmpty());
    EXPECT_EQ(picker.ListBox1->count(), 0);
}

TEST_F(PickingTest, DeleteTheSelectedRecord) {
    Picks({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
    picker.Button1->click();
    // With no row selected, the delete action removes nothing.
    picker.N1->trigger();  // nothing selected
    EXPECT_EQ(picker.stations.size(), 3);

    // Row 1 is the middle record, K0+102, and it must leave the list box and the parallel lists
    // together.
    picker.ListBox1->setCurrentRow(1);
    picker.N1->trigger();
    EXPECT_EQ(picker.stations, QStringList({"K0+103", "K0+101"}));
    EXPECT_EQ(picker.xTexts, QStringList({"3", "1"}));
    EXPECT_EQ(Lines(), QStringList({"K0+103 x=3 y=3", "K0+101 x=1 y=1"}));

    // The next point counts the records again, so K0+103 is offered twice.
    Picks({{4, 4, 0}});
    // Two records remain, so the station is 100 + 2 + 1 = 103.
    picker.Button1->click();
    EXPECT_EQ(picker.stations.front(), "K0+103");
}

// The lists are stored newest first, but the workbook gets a header in row 1 and then the records
// oldest first in rows 2 to 4.
TEST_F(PickingTest, OutputOldestFirst) {
    Picks({{1, 11, 0}, {2, 22, 0}, {3, 33, 0}});
    picker.Button1->click();
    // This keeps only the output's own messages for the check below.
    messages.clear();
    picker.Button2->click();
    const RecordedWorkbook& book = spreadsheets.recording->last();
    EXPECT_EQ(book.row(1), (std::vector<std::string>{"桩号", "X坐标", "Y坐标"}));
    EXPECT_EQ(book.row(2), (std::vector<std::string>{"K0+101", "1", "11"}));
    EXPECT_EQ(book.row(4), (std::vector<std::string>{"K0+103", "3", "33"}));
    EXPECT_EQ(book.lastRow(), 4);
    EXPECT_EQ(messages.texts(), QStringList{FakeSpreadsheets::DoneMessage("坐标输出完成！！！", "拾取坐标")});
    EXPECT_EQ(picker.stations.size(), 3);  // output keeps the records
}

// No records is an empty list, not a failure: a workbook file with the
// header row alone.
TEST_F(PickingTest, OutputWithoutRecordsGivesAWorkbookWithTheHeader) {
    // The temporary folder stands in for the documents folder, so a real workbook file is written
    // under its Setout subfolder.
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    spreadsheets.documents = StdText(documents.path());
    picker.Button2->click();
    const QDir folder(documents.filePath("Setout"));
    const QStringList files = folder.entryList({"拾取坐标-*.xlsx"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = folder.filePath(files[0]);
    // The file is read back from disk, and it must hold the header row alone.
    const Sheet sheet = ReadWorkbookFile(StdText(path));
    EXPECT_EQ(sheet.rowCount(), 1);
    EXPECT_EQ(sheet.ReadCellText(1, 1), "桩号");
    EXPECT_EQ(sheet.ReadCellText(1, 2), "X坐标");
    EXPECT_EQ(sheet.ReadCellText(1, 3), "Y坐标");
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("坐标输出完成！！！\n工作簿已保存到：") + path}));
}

TEST_F(PickingTest, OutputFailures) {
    Picks({{1, 11, 0}});
    picker.Button1->click();
    messages.clear();
    // Cell (2, 2) is the first record's x. Writing it fails, which gives the titled error; the
    // done message still follows.
    spreadsheets.recording->failingCells.insert({2, 2});
    picker.Button2->click();
    ASSERT_GE(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Titled);
    EXPECT_EQ(messages.log[0].title, "错误");
    EXPECT_TRUE(messages.log[0].text.startsWith("错误--写入Excel数据出错"));
    EXPECT_EQ(messages.log[1].text, FakeSpreadsheets::DoneMessage("坐标输出完成！！！", "拾取坐标"));
    // Column 3 of the same row is written after the failure.
    EXPECT_EQ(spreadsheets.recording->last().cell(2, 3), "11");  // the output went on

    // No workbook at all: the general error report, nothing written.
    messages.clear();
    // When no workbook starts, the only message is the error report, and there is no done message.
    spreadsheets.recording->failToStart = true;
    picker.Button2->click();
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
}

// The picked point is shown to three decimals, rounding halves to even: 1.0625 gives 1.062 and
// 1.1875 gives 1.188. With the exchange on, 597987.4899 becomes 597987.490, shown as 597987.49 in
// the x field.
TEST_F(PickingTest, AzimuthToolPicksRoundToEven) {
    struct Case {
        std::optional<CadPoint> pick;
        bool swap;
        QString message, x, y;
    };
    // 1.0625 and 1.1875 are exact halves of a millimetre. A cancelled pick
    // keeps the typed point, unexchanged.
    const Case cases[] = {
        {CadPoint{1.0625, 1.1875, 0}, false, "拾取第一点成功", "1.062", "1.188"},
        {CadPoint{404424.4261, 597987.4899, 0}, true, "拾取第一点成功", "597987.49", "404424.426"},
        {std::nullopt, true, kFirstPickFailed, "3021.5", "4107.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.toStdString());
        // The typed point is reset for every case, so the cancelled case has known values to keep.
        azimuth.Edit1->setText("3021.5");
        azimuth.Edit2->setText("4107.25");
        messages.clear();
        cad.prompts.clear();
        // Only one pick is queued because this button picks a single point, with no Esc sequence.
        cad.picks.push_back(c.pick);
        azimuth.CheckBox1->setChecked(c.swap);
        azimuth.Button1->click();
        EXPECT_EQ(cad.prompts, std::vector<std::string>{"Varnel请你拾取第一点:"});
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(azimuth.Edit1->text(), c.x);
        EXPECT_EQ(azimuth.Edit2->text(), c.y);
    }
}

// B is picked at (0, 100), due east of A, so Edit5 shows 90 without another click. With no drawing
// open, the failed pick leaves B and the azimuth unchanged.
TEST_F(PickingTest, AzimuthToolPicksB) {
    cad.picks.push_back(CadPoint{0, 100, 0});
    azimuth.Button2->click();
    EXPECT_EQ(cad.prompts, std::vector<std::string>{"Varnel请你拾取第二点:"});
    EXPECT_EQ(messages.texts(), QStringList{"拾取第二点成功"});
    EXPECT_EQ(azimuth.Edit3->text(), "0");
    EXPECT_EQ(azimuth.Edit5->text(), "90");  // the results follow at once

    messages.clear();
    cad.drawing.reset();
    azimuth.Button2->click();
    EXPECT_EQ(messages.texts(), QStringList{kSecondPickFailed});
    EXPECT_EQ(azimuth.Edit3->text(), "0");
    EXPECT_EQ(azimuth.Edit4->text(), "100");
    EXPECT_EQ(azimuth.Edit5->text(), "90");
}

// Picks waiting in the drawing window itself.
class WaitingPickTest : public AppTest {
protected:
    // This drawing window takes the place of the recording CAD. A new drawing lets a pick wait for
    // input in its canvas.
    WaitingPickTest() { drawingWindow.newDrawing(); }

    // The buttons that start a pick, in every window.
    std::vector<QPushButton*> PickButtons() const { return {azimuth.Button1, azimuth.Button2, picker.Button1}; }
    // The fields a pick may change.
    QStringList Fields() const {
        return {azimuth.Edit1->text(), azimuth.Edit2->text(), azimuth.Edit3->text(),
                azimuth.Edit4->text(), picker.Edit1->text(),  picker.Edit2->text()};
    }

    DrawingWindow& drawingWindow = *app.drawingWindow();
    TFormfansuan& azimuth = *app.formfansuan();
    TFormshiqu& picker = *app.formshiqu();
};

// While a pick waits, no other pick can start (a click on another pick
// button does nothing) and the drawing window stays above every window; Esc
// ends it with the message, and every typed point is as it was.
TEST_F(WaitingPickTest, OtherPicksAreOffAndEscKeepsTheTypedPoints) {
    const struct {
        QPushButton* start;
        QString message;
    } cases[] = {
        {azimuth.Button1, kFirstPickFailed},
        {azimuth.Button2, kSecondPickFailed},
        {picker.Button1, kPickFailed},
    };
    // Every field gets a distinct value, so any field a pick overwrites will show up in the
    // comparison.
    azimuth.Edit1->setText("3021.5");
    azimuth.Edit2->setText("4107.25");
    azimuth.Edit3->setText("3100");
    azimuth.Edit4->setText("4200.125");
    picker.Edit1->setText("12.5");
    picker.Edit2->setText("7.25");
    const QStringList typed = Fields();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        messages.clear();
        bool waited = false;
        // A zero timer fires only inside an event loop. Here that is the loop the waiting pick
        // runs while the click below has not yet returned, so the lambda sees the pick in
        // progress.
        QTimer::singleShot(0, &drawingWindow, [&] {
            waited = drawingWindow.picking();
            EXPECT_TRUE(drawingWindow.windowFlags() & Qt::WindowStaysOnTopHint);
            for (QPushButton* button : PickButtons()) {
                EXPECT_FALSE(button->isEnabled()) << button->text();
                // QAbstractButton::click does nothing on a disabled button, and the empty message
                // log confirms that no second pick started.
                button->click();
            }
            EXPECT_TRUE(messages.log.empty());
            // Esc in the canvas cancels the waiting pick, and the click then returns.
            QTest::keyClick(drawingWindow.canvas, Qt::Key_Escape);
        });
        c.start->click();
        EXPECT_TRUE(waited);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(Fields(), typed);
        EXPECT_TRUE(picker.stations.isEmpty());
        for (QPushButton* button : PickButtons()) EXPECT_TRUE(button->isEnabled()) << button->text();
        // The stay-on-top flag is removed once the pick ends.
        EXPECT_FALSE(drawingWindow.windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

}  // namespace
}  // namespace setout::ui
