// The one-key window's 批量检查(点文件)...: the results, the summary, the
// section picture by station and its saving.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "automation/outputs/report_plots.h"
#include "core/formats/grid_file.h"
#include "ui/tunnel/Unit6.h"
#include "ui/tunnel/tunnel_report_window.h"
#include "ui_test_support.h"

namespace setout::ui {

namespace {

// Each test works in its own temporary folder, named by the process id so test programs running
// side by side do not share files. The constructor creates it, and the destructor removes it with
// everything written into it.
class TunnelReportTest : public AppTest {
protected:
    TunnelReportTest()
        : dir_(std::filesystem::temp_directory_path() / ("setout-tunnel-report-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~TunnelReportTest() override { std::filesystem::remove_all(dir_); }
    QString Path(const std::string& name) const { return QString::fromStdString((dir_ / name).string()); }
    // The ofstream is a temporary, so it is closed and flushed before the path comes back. Binary
    // mode keeps the newlines exactly as given.
    QString Write(const std::string& name, const std::string& text) {
        std::ofstream((dir_ / name).string(), std::ios::binary) << text;
        return Path(name);
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(TunnelReportTest, ChecksAFileAndDrawsItsStations) {
    // The last line has no elevation, so only three points reach the table and the summary counts
    // one error line.
    files.answer = Write("t.txt",
                         "T1,404481.28,598092.984,289.575\n"
                         "T2,404478,598096.5,291\n"
                         "T3,404481.28,598092.984,289.62\n"
                         "NOZ,404481.28,598092.984\n");
    // The batch command takes its file from files.answer instead of a dialog.
    app.form6()->NBatchCheck->trigger();
    TunnelReportWindow* w = app.tunnelReport();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    ASSERT_EQ(w->Results->rowCount(), 3);
    // The points beyond the tolerance first.
    EXPECT_EQ(w->Results->item(0, 0)->text(), "T1");
    EXPECT_EQ(w->Results->item(0, 4)->text(), "欠挖=0.546");
    EXPECT_EQ(w->Results->item(1, 0)->text(), "T2");
    EXPECT_TRUE(w->Summary->text().startsWith("共3点；")) << w->Summary->text();
    EXPECT_TRUE(w->Summary->text().contains("错误行1行"));
    // 全部, then stations 120 and 122.
    ASSERT_EQ(w->Stations->count(), 3);
    EXPECT_EQ(w->Stations->itemText(1), "120");
    w->Stations->setCurrentIndex(1);
    // Counts the point markers by searching again from one past each hit, so the filtered picture
    // can be checked without parsing it.
    std::string svg = w->PictureSvg();
    size_t marks = 0;
    for (size_t at = svg.find("class=\"point\""); at != std::string::npos; at = svg.find("class=\"point\"", at + 1))
        ++marks;
    EXPECT_EQ(marks, 2u);  // T1 and T3 at station 120
    EXPECT_FALSE(w->Picture->pixmap().isNull());

    // Saving follows the chosen extension: the SVG file must equal PictureSvg byte for byte, and
    // the PNG must decode as an image.
    files.answer = Path("section.svg");
    w->SaveButton->click();
    EXPECT_EQ(ReadTextFile(Path("section.svg").toStdString()), svg);
    files.answer = Path("section.png");
    w->SaveButton->click();
    EXPECT_FALSE(QImage(Path("section.png")).isNull());

    // With no documents folder, the workbook goes to the recording, and the closing box names its
    // recorded path.
    w->ExcelButton->click();
    EXPECT_EQ(messages.texts(),
              QStringList{FakeSpreadsheets::DoneMessage("批量超欠挖检查完成", kTunnelReportWorkbook)});
}

// A new tolerance sorts the points found again, without a new search: the
// table, the summary, the picture and the workbook follow the field.
TEST_F(TunnelReportTest, ANewToleranceSortsThePointsAgain) {
    // Under-break 0.513, over-break 3.759, under-break 0.546.
    files.answer = Write("t.txt",
                         "T3,404481.28,598092.984,289.62\n"
                         "T2,404478,598096.5,291\n"
                         "T1,404481.28,598092.984,289.575\n");
    app.form6()->NBatchCheck->trigger();
    TunnelReportWindow* w = app.tunnelReport();
    ASSERT_EQ(w->Results->rowCount(), 3);
    std::filesystem::remove(dir_ / "t.txt");  // no second reading of the file

    auto names = [&] {
        QStringList out;
        for (int r = 0; r < w->Results->rowCount(); ++r) out << w->Results->item(r, 0)->text();
        return out;
    };
    auto count = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    struct Case {
        const char* tolerance;
        QStringList order;  // beyond the tolerance first, each group in file order
        int beyond;
    };
    // With deviations T3 0.513, T2 3.759 and T1 0.546, tolerance 0.52 leaves T2 and T1 beyond it,
    // listed first in file order, with T3 after. Tolerance 5 leaves none beyond and 0.1 leaves all
    // three, both keeping file order.
    const Case cases[] = {
        {"0.52", {"T2", "T1", "T3"}, 2},
        {"5", {"T3", "T2", "T1"}, 0},
        {"0.1", {"T3", "T2", "T1"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        w->Tolerance->setText(c.tolerance);
        const QString told = QStringLiteral("超出限差%1m共%2点").arg(c.tolerance).arg(c.beyond);
        // The summary follows the field only after a delay, so the test waits up to three seconds
        // for the expected wording instead of reading it at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->Summary->text().contains(told); }, 3000)) << w->Summary->text();
        EXPECT_EQ(names(), c.order);
        int marked = 0;
        // Column 12 carries the beyond mark; the picture's within-colour points must number the
        // remaining 3 − beyond.
        for (int r = 0; r < 3; ++r) marked += w->Results->item(r, 12)->text() == "是";
        EXPECT_EQ(marked, c.beyond);
        const std::string svg = w->PictureSvg();
        EXPECT_NE(svg.find("限差 " + std::string(c.tolerance) + " m"), std::string::npos);
        EXPECT_EQ(count(svg, std::string("r=\"4\" fill=\"") + kWithinColour), 3u - c.beyond);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");

    // The workbook takes what the field shows even before the pause.
    w->Tolerance->setText("0.52");
    w->ExcelButton->click();
    // Rows 2 to 4 hold the points in table order, T2, T1, T3, and column 13 carries the beyond
    // mark, empty for T3.
    const RecordedWorkbook& book = spreadsheets.recording->last();
    EXPECT_EQ(book.cell(2, 1), "T2");
    EXPECT_EQ(book.cell(3, 13), "是");
    EXPECT_EQ(book.cell(4, 1), "T3");
    EXPECT_EQ(book.cell(4, 13), "");

    // A bad text changes nothing and no workbook is made from it.
    messages.clear();
    const size_t workbooks = spreadsheets.recording->workbooks.size();
    const QString summary = w->Summary->text();
    w->Tolerance->setText("-1");
    // Waits past the update delay, so a refused text would have had time to change the summary.
    QTest::qWait(600);
    EXPECT_EQ(w->Summary->text(), summary);
    w->ExcelButton->click();
    EXPECT_EQ(messages.texts(), QStringList{"数据输入错误"});
    EXPECT_EQ(spreadsheets.recording->workbooks.size(), workbooks);
}

// A tolerance that is not a number makes Run report an input error and leave the window hidden,
// even with a good point file.
TEST_F(TunnelReportTest, BadToleranceIsRefused) {
    app.tunnelReport()->Tolerance->setText(QStringLiteral("abc"));
    app.tunnelReport()->Run(Write("t.txt", "T1,404481.28,598092.984,289.575\n"));
    EXPECT_EQ(messages.texts().value(0), "数据输入错误");
    EXPECT_FALSE(app.tunnelReport()->isVisible());
}

}  // namespace setout::ui
