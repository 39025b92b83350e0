// The main window's spreadsheet outputs: the batch list, the whole-station
// list and the element table, written into a recording.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ui/alignment/Unit1.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/base/qt_text.h"
#include "ui/tunnel/Unit6.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class BatchWindowTest : public AppTest {
protected:
    TForm1& form = *app.form1();
    TextGridModel& table = app.mainTable();
    Recording& recording = *spreadsheets.recording;
    static QString DoneMessage(const char* what) { return FakeSpreadsheets::DoneMessage("坐标计算完成", what); }
};

TEST_F(BatchWindowTest, StartsWithTheBatchFrameAndTheMenuEntries) {
    EXPECT_EQ(form.GroupBox2->title(), "批量计算");
    EXPECT_EQ(form.Label4->text(), "批量计算间距");
    EXPECT_EQ(form.Edit4->text(), "10");
    EXPECT_EQ(form.Button2->text(), "输出到 Excel");
    EXPECT_FALSE(form.Gauge1->isVisible());
    QStringList items;
    for (QAction* a : form.N1->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"打开平曲线参数(*.txt或*.csv)", "保存平曲线参数(*.txt或*.csv)", "导入LandXML...",
                                  "导出LandXML...", "输出平曲线要素到Excel", "辅助填写平曲部分要素", "输出整桩里程坐标",
                                  "退出"}));
}

// 取消 shows beside the gauge while a list runs and stops it: no box, no
// workbook kept or shown, the gauge and the button hidden again.
TEST_F(BatchWindowTest, CancelStopsAList) {
    form.show();
    form.Edit4->setText("0.01");
    EXPECT_TRUE(form.CancelButton->isHidden());
    bool shownWhileRunning = false;
    QTimer::singleShot(0, &form, [&] {
        shownWhileRunning = form.CancelButton->isVisible() && form.Gauge1->isVisible();
        form.CancelButton->click();
    });
    form.Button2->click();
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    ASSERT_EQ(recording.workbooks.size(), 1u);
    EXPECT_TRUE(recording.last().discarded);
    EXPECT_TRUE(spreadsheets.shown.isEmpty());
    EXPECT_TRUE(form.CancelButton->isHidden());
    EXPECT_FALSE(form.Gauge1->isVisible());

    form.Edit4->setText("10");  // the next list is not stopped by the last click
    form.Button2->click();
    EXPECT_EQ(messages.texts(), QStringList{DoneMessage("批量坐标")});
}

TEST_F(BatchWindowTest, BatchTakesTheFieldsAndEndsInAShownWorkbook) {
    form.Edit1->setText("5");
    form.Button2->click();
    ASSERT_EQ(recording.workbooks.size(), 1u);
    const RecordedWorkbook& book = recording.last();
    EXPECT_EQ(book.cell(1, 2), "5m左边桩X坐标");
    EXPECT_EQ(book.cell(1, 4), "0m右边桩X坐标");
    EXPECT_EQ(book.lastRow(), 37);
    EXPECT_EQ(book.cell(37, 1), "350");
    EXPECT_TRUE(book.closed);
    EXPECT_EQ(messages.texts(), QStringList{DoneMessage("批量坐标")});
    EXPECT_EQ(spreadsheets.shown, QStringList{FakeSpreadsheets::RecordedPath("批量坐标")});
    EXPECT_FALSE(form.Gauge1->isVisible());
    EXPECT_EQ(form.Gauge1->value(), 0);
}

TEST_F(BatchWindowTest, SpacingsThatGiveFewOrNoStations) {
    struct Case {
        const char* spacing;
        size_t workbooks;  // 0: the count failed before a workbook was started
        int lastRow;
        QStringList messages;
    };
    const Case cases[] = {
        {"357.14", 1, 3, {DoneMessage("批量坐标")}},
        {"0", 0, 0, {"数据输入错误"}},
        {"-10", 1, 1, {"数据输入错误"}},  // the headings only: not kept, not announced
        {"ten", 0, 0, {"数据输入错误"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        messages.clear();
        recording.workbooks.clear();
        form.Edit4->setText(c.spacing);
        form.Button2->click();
        ASSERT_EQ(recording.workbooks.size(), c.workbooks);
        if (c.workbooks) {
            EXPECT_EQ(recording.last().lastRow(), c.lastRow);
            EXPECT_EQ(recording.last().discarded, c.lastRow == 1);
        }
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_FALSE(form.Gauge1->isVisible());
        EXPECT_TRUE(form.Button2->isEnabled());
    }
}

TEST_F(BatchWindowTest, WhileABatchRunsNoSecondListCanStart) {
    DuringRun(
        [&] {
            EXPECT_TRUE(form.Gauge1->isVisible());
            EXPECT_EQ(form.Gauge1->maximum(), 35);
            EXPECT_FALSE(form.Button2->isEnabled());
            EXPECT_FALSE(form.N6->isEnabled());
            // The one-key check would lend the main table to its outline.
            EXPECT_FALSE(app.form6()->Button3->isEnabled());
            form.Button2->click();
            form.N6->trigger();
        },
        [&] { form.Button2->click(); });
    EXPECT_EQ(recording.workbooks.size(), 1u);
    EXPECT_TRUE(form.Button2->isEnabled());
    EXPECT_TRUE(form.N6->isEnabled());
    EXPECT_TRUE(app.form6()->Button3->isEnabled());
}

TEST_F(BatchWindowTest, ACellThatCannotBeWrittenIsToldPlainlyAndTheListGoesOn) {
    recording.failingCells = {{5, 1}, {6, 1}};
    form.Button2->click();
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages.log[0].text, "错误--写入Excel数据出错");
    EXPECT_EQ(messages.log[1].text, DoneMessage("批量坐标"));
    EXPECT_EQ(recording.last().lastRow(), 37);
}

TEST_F(BatchWindowTest, WholeStationListAtTheSample) {
    const TextGrid before = table.grid();
    form.N6->trigger();
    const RecordedWorkbook& book = recording.last();
    EXPECT_EQ(book.lastRow(), 359);
    EXPECT_EQ(book.cell(2, 1), "0");
    EXPECT_EQ(book.cell(359, 1), "357");
    EXPECT_EQ(messages.texts(), QStringList{DoneMessage("整桩坐标")});
    EXPECT_EQ(table.grid(), before);
    EXPECT_EQ(form.Edit4->text(), "10");
}

// Row 1 starting between whole metres: the grid shows it moved to its first
// whole metre while the list runs, the table cannot be changed meanwhile,
// and everything is back afterwards.
TEST_F(BatchWindowTest, WholeStationShowsRowOneMovedAndPutsItBack) {
    table.setCell(1, 1, "0.4");
    form.CheckBox1->click();  // edit mode on: the row buttons are enabled
    const TextGrid before = table.grid();
    DuringRun(
        [&] {
            EXPECT_EQ(Cell(table, 1, 1), "1");
            EXPECT_NE(Cell(table, 3, 1), before.cell(3, 1));
            EXPECT_EQ(Cell(table, 2, 1), "81.018");
            EXPECT_EQ(form.Edit4->text(), "1");
            for (QWidget* w :
                 std::initializer_list<QWidget*>{form.Button2, form.StringGrid1, form.CheckBox1, form.Button1,
                                                 form.Button4, app.intersectionTable()->convertButton})
                EXPECT_FALSE(w->isEnabled()) << w->objectName();
            for (QAction* a : {form.N2, form.N5, form.N6, form.NLandXmlImport})
                EXPECT_FALSE(a->isEnabled()) << a->objectName();
        },
        [&] { form.N6->trigger(); });
    EXPECT_EQ(recording.last().cell(2, 1), "1");
    EXPECT_EQ(table.grid(), before);
    EXPECT_EQ(form.Edit4->text(), "10");
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(form.StringGrid1->isEnabled());
    EXPECT_TRUE(form.N2->isEnabled());
    EXPECT_TRUE(form.NLandXmlImport->isEnabled());
    EXPECT_TRUE(app.intersectionTable()->convertButton->isEnabled());
}

TEST_F(BatchWindowTest, WholeStationPutsBackRowOneWhenTheListFails) {
    table.setCell(1, 1, "0.4");
    const TextGrid before = table.grid();
    recording.failToStart = true;
    form.N6->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"数据输入错误"});
    EXPECT_EQ(table.grid(), before);
    EXPECT_EQ(form.Edit4->text(), "10");
}

TEST_F(BatchWindowTest, WholeStationFailuresBeforeTheListChangeNothing) {
    struct Case {
        const char* start;
        const char* end;
        MessageKind kind;
        const char* message;
    };
    const Case cases[] = {
        {"x", "81.018", MessageKind::ErrorReport, nullptr},  // the error's own text
        {"0.2", "0.6", MessageKind::Plain, "所求里程超出曲线起止里程范围"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        messages.clear();
        table.setCell(1, 1, c.start);
        table.setCell(2, 1, c.end);
        const TextGrid before = table.grid();
        form.N6->trigger();
        EXPECT_TRUE(recording.workbooks.empty());
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].kind, c.kind);
        if (c.message) {
            EXPECT_EQ(messages.log[0].text, c.message);
        }
        EXPECT_EQ(table.grid(), before);
        EXPECT_TRUE(form.N6->isEnabled());
    }
}

TEST_F(BatchWindowTest, ElementTableOutput) {
    form.N4->trigger();
    const RecordedWorkbook& book = recording.last();
    EXPECT_EQ(book.row(1), (std::vector<std::string>{"", "", "线", "元", "要", "素", "表"}));
    EXPECT_EQ(book.cell(2, 1), "   曲线说明");
    EXPECT_EQ(book.cell(7, 9), table.grid().cell(8, 5));
    EXPECT_EQ(book.lastRow(), 7);
    EXPECT_EQ(messages.texts(), QStringList{FakeSpreadsheets::DoneMessage("线元要素表输出完毕！", "线元要素表")});

    messages.clear();
    recording.failToStart = true;
    form.N4->trigger();
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].kind, MessageKind::ErrorReport);
}

// The window's own path to a file: a real workbook in the Documents folder,
// named after the command, told and then shown.
TEST_F(BatchWindowTest, BatchWritesAWorkbookFileIntoTheDocumentsFolder) {
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    spreadsheets.documents = StdText(documents.path());
    // The file is complete before the user is told the list is done, and
    // the spreadsheet program gets it only once that box is closed: opened
    // first, it would cover the box.
    qint64 sizeWhenDone = -1;
    QStringList shownWhenDone{"not told"};
    messages.onShow = [&](const RecordedMessage& m) {
        if (!m.text.startsWith("坐标计算完成")) return;
        shownWhenDone = spreadsheets.shown;
        const QStringList made = QDir(documents.filePath("Setout")).entryList({"批量坐标-*.xlsx"}, QDir::Files);
        if (made.size() == 1) sizeWhenDone = QFileInfo(QDir(documents.filePath("Setout")).filePath(made[0])).size();
    };
    form.Button2->click();
    const QStringList files = QDir(documents.filePath("Setout")).entryList({"批量坐标-*.xlsx"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = QDir(documents.filePath("Setout")).filePath(files[0]);
    EXPECT_GT(QFileInfo(path).size(), 1000);
    EXPECT_EQ(sizeWhenDone, QFileInfo(path).size());
    EXPECT_EQ(spreadsheets.shown, QStringList{path});
    EXPECT_TRUE(shownWhenDone.isEmpty()) << shownWhenDone.join("|");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("坐标计算完成\n工作簿已保存到：") + path});

    // A workbook the desktop cannot open is told so after the closing box.
    messages.clear();
    spreadsheets.openFailure = QStringLiteral("没有程序");
    form.Button2->click();
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].startsWith("坐标计算完成\n工作簿已保存到：")) << messages.texts()[0];
    EXPECT_TRUE(messages.texts()[1].endsWith(QStringLiteral("，但无法用表格程序打开：没有程序")))
        << messages.texts()[1];
}

// While a list runs the gauge shows in a place kept for it: the window does
// not grow and no control moves.
TEST_F(BatchWindowTest, TheGaugeMovesNoControl) {
    form.resize(form.sizeHint());
    QCoreApplication::processEvents();
    const QSize before = form.size();
    const QPoint button = form.Button2->mapTo(&form, QPoint());
    DuringRun(
        [&] {
            EXPECT_TRUE(form.Gauge1->isVisible());
            EXPECT_EQ(form.Button2->mapTo(&form, QPoint()), button);
        },
        [&] { form.Button2->click(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(form.size(), before);
    EXPECT_EQ(form.Button2->mapTo(&form, QPoint()), button);
}

}  // namespace
}  // namespace setout::ui
