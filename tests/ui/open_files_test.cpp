// Files named on the command line: each opens in the window of its kind.
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "automation/spreadsheet/workbook_files.h"
#include "core/alignment/station_equations.h"
#include "core/formats/gbk.h"
#include "core/formats/landxml.h"
#include "core/formats/samples.h"
#include "core/sections/section_tables.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/alignment/station_equation_window.h"
#include "ui/app/open_files.h"
#include "ui/base/qt_text.h"
#include "ui/cad/drawing_window.h"
#include "ui/profile/newshuqu.h"
#include "ui/sections/section_window.h"
#include "ui/sheet/sheet_window.h"
#include "ui/tunnel/Unit6.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class OpenFilesTest : public AppTest {
protected:
    // Writes the bytes unchanged, so each test chooses the encoding itself, and returns the full
    // path. A failed open is recorded but does not stop the test.
    QString Write(const QString& name, const std::string& bytes) const {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }

    // Removed with its files when the fixture is destroyed.
    QTemporaryDir dir;
};

// Where a table file should land: the window, its table, its file label
// and, in the section window, the tab.
struct TableTarget {
    QWidget* window;
    TextGridModel& table;
    QLabel* label;
    // -1 for targets outside the section window, where there is no tab to check.
    int tab = -1;
};

struct TableCase {
    const char* file;
    std::string header;
    bool gbk;  // else UTF-8
    // A function of the app, so the target's window and table are looked up only after OpenFiles
    // has run.
    std::function<TableTarget(SetoutApp&)> target;
};

TableTarget SectionTab(SetoutApp& app, SectionWindow::Table table) {
    SectionWindow& w = *app.sectionWindow();
    // The tab expected is the table's own enum value, and the file label is that table's own.
    return {&w, w.grid(table)->table(), w.tables[table].fileLabel, table};
}

std::string HeaderLine(const TextGrid& table) {
    std::string line;
    // Joins header row 0, read as cell(column, row), with commas; for example, cells "a", "b", "c"
    // give "a,b,c".
    for (int c = 0; c < table.colCount(); ++c) line += (c ? "," : "") + table.cell(c, 0);
    return line;
}

TEST_F(OpenFilesTest, EachTableFileOpensInItsWindowByItsHeader) {
    // 线路.csv and 断面.log share one header. Only the .log suffix sends the second to the tunnel
    // section window.
    const TableCase cases[] = {
        {"线路.csv", HeaderLine(EmptyElementTable(0)), true,
         [](SetoutApp& a) {
             return TableTarget{a.form1(), a.mainTable(), a.form1()->Label11};
         }},
        {"断面.log", HeaderLine(EmptyElementTable(0)), true,
         [](SetoutApp& a) {
             return TableTarget{a.form6(), a.form6()->StringGrid1->table(), a.form6()->Label8};
         }},
        {"竖曲线.ini", "竖曲线要素说明,前坡坡度i1%,后坡坡度i2%,曲线半径R,变坡点里程,变坡点高程", false,
         [](SetoutApp& a) {
             return TableTarget{a.form4(), a.profileTable(), a.form4()->Label6};
         }},
        {"交点.txt", HeaderLine(EmptyIntersectionTable(0)), false,
         [](SetoutApp& a) {
             IntersectionTableWindow* w = a.intersectionTable();
             return TableTarget{w, w->intersectionGrid->table(), w->fileLabel};
         }},
        {"路幅.csv", kTemplateHeader, true, [](SetoutApp& a) { return SectionTab(a, SectionWindow::Template); }},
        {"超高.txt", kSuperelevationHeader, false,
         [](SetoutApp& a) { return SectionTab(a, SectionWindow::Superelevation); }},
        {"加宽.csv", kWideningHeader, true, [](SetoutApp& a) { return SectionTab(a, SectionWindow::Widening); }},
        {"边坡.csv", kSlopeHeader, false, [](SetoutApp& a) { return SectionTab(a, SectionWindow::Slopes); }},
        {"断链.csv", kEquationHeader, true,
         [](SetoutApp& a) {
             StationEquationWindow* w = a.equationWindow();
             return TableTarget{w, w->equationGrid->table(), w->fileLabel};
         }},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The header ends in a trailing comma and CRLF line ends, followed by one data row.
        // Recognition must ignore that comma.
        const std::string text = c.header + ",\r\n测试行,1,2\r\n";
        const QString path = Write(c.file, c.gbk ? Utf8ToGbk(text) : text);
        // Every case starts from the Template tab, so a case landing on another tab shows that
        // opening the file switched tabs.
        app.sectionWindow()->Tabs->setCurrentIndex(SectionWindow::Template);

        OpenFiles(app, {path});
        const TableTarget target = c.target(app);
        EXPECT_EQ(Cell(target.table, 0, 1), "测试行");
        EXPECT_EQ(target.label->text(), QStringLiteral("当前打开文件:") + c.file);
        EXPECT_TRUE(target.window->isVisible());
        if (target.tab >= 0) {
            EXPECT_EQ(app.sectionWindow()->Tabs->currentIndex(), target.tab);
        }
        EXPECT_TRUE(messages.log.empty()) << messages.texts().join("\n");
    }
}

TEST_F(OpenFilesTest, DrawingLandXmlAndWorkbookOpenInTheirWindows) {
    const QString drawing = dir.filePath("图.dxf");
    ASSERT_TRUE(QFile::copy(SETOUT_DXF_FIXTURES "/entities_r12.dxf", drawing));
    const QString road = dir.filePath("线路.xml");
    const TextGrid elements = SampleAlignment();
    // The alignment name "道路" reappears in the main window's label after the import.
    WriteLandXmlFile(FilePath(road), elements, nullptr, "道路");
    const QString book = dir.filePath("坐标.xlsx");
    {
        std::unique_ptr<Workbook> w = OpenXlsxWorkbook(FilePath(book), false, false);
        w->WriteCell(1, 1, "K0+100");
        w->Close();
    }
    // Answers yes to the question whether to replace the main table's elements.
    messages.answerYes = true;

    // Three files of three non-table kinds in one call, each expected in its own window.
    OpenFiles(app, {drawing, road, book});
    EXPECT_TRUE(app.drawingWindow()->hasDrawing());
    EXPECT_TRUE(app.drawingWindow()->isVisible());
    EXPECT_EQ(app.drawingWindow()->windowTitle(), "图形 - 图.dxf");
    EXPECT_EQ(app.mainTable().grid(), elements);
    EXPECT_EQ(app.form1()->Label11->text(), "当前打开文件:线路.xml 线路:道路");
    EXPECT_TRUE(app.sheetWindow()->workbook().isOpen());
    EXPECT_TRUE(app.sheetWindow()->isVisible());
    // The import asks and tells as from the menu (the sample's elements
    // were rounded to the millimetre), and takes its file from the command
    // line: the test's chooser is asked nothing and is back in place.
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join("\n");
    EXPECT_EQ(texts[0], "主界面线元表中已有数据，是否用导入的线路替换？");
    EXPECT_TRUE(texts[1].startsWith("导入完成，但有以下提示")) << texts[1];
    EXPECT_TRUE(files.asked.empty());
    EXPECT_EQ(&Files(), &files);
}

// A file that cannot be opened is named in a message; the files after it
// still open, and what was in the tables stays.
TEST_F(OpenFilesTest, FilesThatCannotBeOpenedAreNamedAndTheOthersStillOpen) {
    // One file of each failing kind, with a valid profile table last. This shows that earlier
    // failures do not stop later files.
    const QString unknown = Write("未知.csv", "名称,数量\r\n甲,1\r\n");
    const QString missing = dir.filePath("没有.csv");
    const QString notText = Write("坏.txt", "\x81\x20\x81\x20,1\r\n");
    const QString profile = Write("竖曲线.csv", HeaderLine(EmptyProfileTable(0)) + "\r\n测试行,1\r\n");

    const QString notWorkbook = Write("坏.xlsx", "no zip at all");
    const QString notDrawing = Write("坏.dxf", "0\nSECTION\n2\nNOTHING\n");

    OpenFiles(app, {unknown, missing, notText, notWorkbook, notDrawing, profile});
    const QStringList texts = messages.texts();
    // One message per failing file, in the order the files were given; the profile file adds none.
    ASSERT_EQ(texts.size(), 5) << texts.join("\n");
    EXPECT_EQ(texts[0], "无法识别的表格文件：" + unknown);
    EXPECT_EQ(texts[1], "找不到文件：" + missing);
    EXPECT_TRUE(texts[2].contains("坏.txt")) << texts[2];
    EXPECT_TRUE(texts[3].contains("坏.xlsx")) << texts[3];
    EXPECT_TRUE(texts[4].contains("坏.dxf")) << texts[4];
    EXPECT_FALSE(app.drawingWindow()->hasDrawing());
    EXPECT_FALSE(app.sheetWindow()->workbook().isOpen());
    // No failing file touched the main table.
    EXPECT_EQ(app.mainTable().grid(), SampleAlignment());
    EXPECT_EQ(Cell(app.profileTable(), 0, 1), "测试行");
    // The last file still opened into the profile table with its label.
    EXPECT_EQ(app.form4()->Label6->text(), "当前打开文件:竖曲线.csv");
}

// The same header matches with leading blanks, quotes or trailing empty columns, and the suffix
// matches in any case. The suffix log picks the tunnel section kind for the element header. A
// header missing a column, or an empty line, gives an empty kind.
TEST(TableKindOfTest, HeadersAreComparedWithoutBlanksQuotesOrTrailingCommas) {
    const struct {
        const char* line;
        const char* suffix;
        const char* kind;
    } cases[] = {
        {"   曲线说明,   起点桩号,   终点桩号,       起点X,       起点Y,   切线角(度),     转向,  起点半径,  终点半径",
         "txt", "平曲线参数"},
        {"\"   曲线说明\",起点桩号,终点桩号,起点X,起点Y,切线角(度),转向,起点半径,终点半径,,", "CSV", "平曲线参数"},
        {"曲线说明,起点桩号,终点桩号,起点X,起点Y,切线角(度),转向,起点半径,终点半径", "LOG", "隧道断面平曲线"},
        {"起点桩号,终点桩号,侧别,起点加宽,终点加宽", "txt", "加宽参数"},
        {"起点桩号,终点桩号,侧别,起点加宽", "txt", ""},
        {"", "txt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableKindOf(QString::fromUtf8(c.line), QString::fromUtf8(c.suffix)), QString::fromUtf8(c.kind))
            << c.line;
}

}  // namespace
}  // namespace setout::ui
