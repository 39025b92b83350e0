// 路基横断面 and 边坡放样: the tables with their samples, refused tables,
// the section picture and its saving, the list of break points, and the
// slope stake of a shot answered as the section itself answers it.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QXmlStreamReader>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "automation/cad/cad_operations.h"
#include "automation/outputs/section_output.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/station_report_window.h"
#include "ui/sections/section_window.h"
#include "ui/sections/slope_stake_window.h"
#include "ui/widgets/table_file_commands.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {

namespace {

// Rounds to millimetres and prints three decimals. Setting r to 0 when it equals 0 turns −0.0 into
// +0, so −0.0004 prints 0.000 rather than −0.000.
std::string Mm(double v) {
    double r = std::round(v * 1000) / 1000;
    if (r == 0) r = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", r);
    return buf;
}

// Reads every token; returns true only if the reader met no error anywhere in the text.
bool ParsesAsXml(const std::string& text) {
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    while (!xml.atEnd()) xml.readNext();
    return !xml.hasError();
}

// Each test gets its own folder named with the process id, removed by the destructor. The
// constructor opens the section window from the main window's menu, so every test starts with it
// shown.
class SectionWindowTest : public AppTest {
protected:
    SectionWindowTest()
        : dir_(std::filesystem::temp_directory_path() / ("setout-sections-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        app.form1()->NSections->trigger();
    }
    ~SectionWindowTest() override { std::filesystem::remove_all(dir_); }

    QString Path(const std::string& name) const { return QString::fromStdString((dir_ / name).string()); }
    TextGridModel& Table(SectionWindow::Table t) { return w.grid(t)->table(); }
    // Parses the four tab tables into a design and throws DataError for a refused table; the
    // refusal tests rely on this.
    SectionDesign Design() {
        return ReadSectionDesign(Table(SectionWindow::Template).grid(), Table(SectionWindow::Superelevation).grid(),
                                 Table(SectionWindow::Widening).grid(), Table(SectionWindow::Slopes).grid());
    }
    // The section as the window's tables and the main and profile tables
    // make it, computed here.
    CrossSection& Expected() {
        // Rebuilt on each call from the current tables and kept in expected_, so the returned
        // reference lasts until the next call or the end of the test.
        expected_ = std::make_unique<CrossSection>(app.mainTable().grid(), app.profileTable().grid(), Design());
        return *expected_;
    }

    SectionWindow& w = *app.sectionWindow();
    std::filesystem::path dir_;
    std::unique_ptr<CrossSection> expected_;
};

}  // namespace

// Opening alone draws the sample section, labelled with its station K0+150.000, and reports
// nothing.
TEST_F(SectionWindowTest, OpensFromTheMainMenuWithTheSamplesAndTheirPicture) {
    ASSERT_TRUE(w.isVisible());
    EXPECT_NE(w.PictureSvg().find("K0+150.000"), std::string::npos);
    EXPECT_TRUE(w.SaveButton->isEnabled());
    EXPECT_EQ(w.windowTitle(), "路基横断面");
    const char* captions[] = {"路幅", "超高", "加宽", "边坡"};
    const TextGrid samples[] = {SampleTemplate(), SampleSuperelevation(), SampleWidening(), SampleSlopes()};
    ASSERT_EQ(w.Tabs->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.Tabs->tabText(i), captions[i]);
        EXPECT_EQ(Table(SectionWindow::Table(i)).grid(), samples[i]) << captions[i];
    }
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
}

// 打开表格 and 保存表格 act on the tab shown, and on no other table.
TEST_F(SectionWindowTest, TheFileCommandsActOnTheTabShown) {
    // files.answer is set before each command that asks for a path. The saved file is read back
    // into an empty slope table to show that the sample values reached the disk.
    w.Tabs->setCurrentIndex(SectionWindow::Slopes);
    files.answer = Path("slopes.txt");
    w.SaveAction->trigger();
    EXPECT_EQ(w.tables[SectionWindow::Slopes].fileLabel->text(), TableFileCommands::FileLabelText(Path("slopes.txt")));
    TextGrid saved = EmptySectionTable(kSlopeHeader, 1);
    LoadGridFile(saved, Path("slopes.txt").toStdString());
    EXPECT_EQ(saved.cell(1, 1), "填方");
    EXPECT_EQ(saved.cell(3, 2), "1.75");

    w.Tabs->setCurrentIndex(SectionWindow::Superelevation);
    // Opening slopes.txt while the superelevation tab is shown loads it there only: no other table
    // equals it, and the slope table still holds its sample.
    w.OpenAction->trigger();
    EXPECT_EQ(Table(SectionWindow::Superelevation).grid().cell(0, 0), "侧别");
    for (SectionWindow::Table other : {SectionWindow::Template, SectionWindow::Widening, SectionWindow::Slopes})
        EXPECT_NE(Table(other).grid(), Table(SectionWindow::Superelevation).grid()) << other;
    EXPECT_EQ(Table(SectionWindow::Slopes).grid(), SampleSlopes());

    // A saved table opened again draws as before, its empty cells included.
    Table(SectionWindow::Superelevation).setGrid(SampleSuperelevation());
    // With the superelevation sample restored, the picture is recorded, the slopes file reloaded
    // into its own tab and the section redrawn. An identical SVG shows the round trip changed
    // nothing the drawing uses.
    const std::string picture = w.PictureSvg();
    w.Tabs->setCurrentIndex(SectionWindow::Slopes);
    w.OpenAction->trigger();
    w.DrawButton->click();
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    EXPECT_EQ(w.PictureSvg(), picture);
}

TEST_F(SectionWindowTest, ARefusedTableIsToldWithItsRowAndNothingIsDrawn) {
    struct Case {
        SectionWindow::Table table;
        int col, row;
        const char* text;
    } cases[] = {
        {SectionWindow::Template, 2, 2, "abc"},        // a width that is no number
        {SectionWindow::Superelevation, 0, 2, "120"},  // overlapping ranges
        {SectionWindow::Widening, 1, 1, "50"},         // a range ending before it starts
        {SectionWindow::Slopes, 2, 2, "3"},            // steps not numbered 1, 2
    };
    // For each case the refusal text is taken from Design itself, and drawing, listing and staking
    // must each report exactly that text. The table is restored so the next case starts from the
    // samples.
    for (const Case& c : cases) {
        const TextGrid before = Table(c.table).grid();
        const std::string picture = w.PictureSvg();
        Table(c.table).setCell(c.col, c.row, c.text);
        std::string refusal;
        try {
            Design();
        } catch (const DataError& e) {
            refusal = e.what();
        }
        ASSERT_FALSE(refusal.empty()) << c.text;
        messages.clear();
        w.DrawButton->click();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(refusal)});
        EXPECT_EQ(w.PictureSvg(), picture);
        // The same refusal stops the list and the slope stake.
        messages.clear();
        w.ListButton->click();
        w.stakeWindow()->ComputeButton->click();
        // One message comes from the list and one from the stake window's Compute, both the same
        // refusal.
        EXPECT_EQ(messages.texts(), (QStringList{QString::fromStdString(refusal), QString::fromStdString(refusal)}));
        EXPECT_TRUE(spreadsheets.recording->workbooks.empty());
        Table(c.table).setGrid(before);
    }
}

TEST_F(SectionWindowTest, DrawsTheSectionAndSavesItAsPngAndSvg) {
    w.StationEdit->setText("K0+150");
    w.GroundEdit->setText("280");
    // Return in the ground field draws without the Draw button, here for K0+150 with the ground at
    // 280.
    QTest::keyClick(w.GroundEdit, Qt::Key_Return);
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    const std::string svg = w.PictureSvg();
    ASSERT_FALSE(svg.empty());
    EXPECT_FALSE(w.Picture->pixmap().isNull());
    EXPECT_TRUE(ParsesAsXml(svg));

    // Every break point labelled with its offset and elevation, and both
    // fill slopes ending at the catch points the section gives.
    CrossSection& section = Expected();
    const std::vector<BreakPoint> points = section.BreakPoints(150);
    for (const BreakPoint& p : points)
        EXPECT_NE(svg.find(Mm(p.offset) + " / " + Mm(p.elevation)), std::string::npos) << p.name;
    // The first and last break points are the road's edges, the left one at a negative offset, so
    // the left catch label is written with −c.
    const BreakPoint* edges[] = {&points.front(), &points.back()};
    const SectionSide sides[] = {SectionSide::Left, SectionSide::Right};
    for (int i = 0; i < 2; ++i) {
        const double edge = std::abs(edges[i]->offset);
        // CatchDistance takes the side's fill slope, the edge's distance from the centre line, the
        // edge's elevation and the ground at 280.
        double c = CatchDistance(section.design().slope(sides[i], SlopeKind::Fill), SlopeKind::Fill, edge,
                                 edges[i]->elevation, 280);
        EXPECT_NE(svg.find("坡脚 " + Mm(i == 0 ? -c : c) + " / 280.000"), std::string::npos) << i;
    }
    // With both sides in fill, no element named cut-slope appears.
    EXPECT_EQ(svg.find("cut-slope"), std::string::npos);

    ASSERT_TRUE(w.SaveButton->isEnabled());
    // The file's extension picks the format: the .svg file must equal PictureSvg byte for byte,
    // and the .png must load as an image.
    files.answer = Path("section.svg");
    w.SaveButton->click();
    EXPECT_EQ(ReadTextFile(Path("section.svg").toStdString()), svg);
    files.answer = Path("section.png");
    w.SaveButton->click();
    EXPECT_FALSE(QImage(Path("section.png")).isNull());
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
}

TEST_F(SectionWindowTest, ASideWithoutTheSlopeItNeedsIsDrawnWithoutIt) {
    // The left cut slope removed: ground above the road still draws the right one.
    TextGridModel& slopes = Table(SectionWindow::Slopes);
    // Emptying every column of row 3 is what removes that slope. Ground at 290 then needs cut
    // slopes, so the picture carries a note naming the missing left one and only a right catch
    // label, none with a minus sign.
    for (int col = 0; col < slopes.grid().colCount(); ++col) slopes.setCell(col, 3, "");
    w.GroundEdit->setText("290");
    w.DrawButton->click();
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    const std::string svg = w.PictureSvg();
    EXPECT_NE(svg.find("class=\"note\""), std::string::npos);
    EXPECT_NE(svg.find("左侧挖方边坡"), std::string::npos);
    EXPECT_NE(svg.find("坡口 "), std::string::npos);
    EXPECT_EQ(svg.find("坡口 -"), std::string::npos);
}

TEST_F(SectionWindowTest, BadFieldsAreToldAndDrawNothing) {
    struct Case {
        QLineEdit* field;
        const char* text;
        QPushButton* button;
    } cases[] = {
        {w.StationEdit, "K0+1x0", w.DrawButton},
        {w.GroundEdit, "", w.DrawButton},
        {w.StepEdit, "abc", w.ListButton},
    };
    // Each bad field is tried with its own button and restored afterwards, so only one field is
    // wrong at a time; an empty ground counts as bad too.
    for (const Case& c : cases) {
        const QString kept = c.field->text();
        c.field->setText(c.text);
        messages.clear();
        c.button->click();
        EXPECT_EQ(messages.texts(), QStringList{"输入数据错误"}) << c.text;
        c.field->setText(kept);
    }
    // A station off the alignment is the section's refusal.
    const std::string picture = w.PictureSvg();
    // 9999 parses as a station but lies off the alignment. It gives one message, from the section,
    // and leaves the picture and the workbooks untouched.
    w.StationEdit->setText("9999");
    messages.clear();
    w.DrawButton->click();
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(w.PictureSvg(), picture);
    EXPECT_TRUE(spreadsheets.recording->workbooks.empty());
}

TEST_F(SectionWindowTest, TheListWritesTheBreakPointsToAWorkbook) {
    // A K-style start and a plain end number are both accepted. The workbook must match, cell for
    // cell, what RunSectionListOutput writes for 100 to 160 every 30 m from the same section.
    w.StartEdit->setText("K0+100");
    w.EndEdit->setText("160");
    w.StepEdit->setText("30");
    w.ListButton->click();
    EXPECT_EQ(messages.texts(), QStringList{FakeSpreadsheets::DoneMessage(kSectionListDone, kSectionListWorkbook)});
    ASSERT_EQ(spreadsheets.recording->workbooks.size(), 1u);
    RecordingSpreadsheet direct;
    RunSectionListOutput(Expected(), 100, 160, 30, direct.sheet);
    EXPECT_EQ(spreadsheets.recording->last().cells, direct.book().cells);
    EXPECT_FALSE(w.Gauge->isVisible());

    // A spacing that gives no list is told before a workbook is started.
    w.StepEdit->setText("0");
    messages.clear();
    w.ListButton->click();
    EXPECT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(spreadsheets.recording->workbooks.size(), 1u);
}

TEST_F(SectionWindowTest, TheListCanBeCancelled) {
    // With the step at 1, cancelling mid-run gives no message, leaves the one workbook marked
    // discarded and enables listing again.
    w.StepEdit->setText("1");
    DuringRun(
        [&] {
            EXPECT_TRUE(w.Gauge->isVisible());
            EXPECT_FALSE(w.ListButton->isEnabled());
            w.CancelButton->click();
        },
        [&] { w.ListButton->click(); });
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    ASSERT_EQ(spreadsheets.recording->workbooks.size(), 1u);
    EXPECT_TRUE(spreadsheets.recording->last().discarded);
    EXPECT_TRUE(w.ListButton->isEnabled());
}

TEST_F(SectionWindowTest, TheSlopeStakeAnswersAsTheSection) {
    w.StakeAction->trigger();
    SlopeStakeWindow& s = *w.stakeWindow();
    ASSERT_TRUE(s.isVisible());
    CrossSection& section = Expected();
    // For each shot the plane point comes from the station and offset, and the height is that
    // side's edge elevation plus aboveEdge. For example, station 60 at offset −15 takes the first
    // (left) break point's elevation minus 4.
    struct Case {
        double station, offset, aboveEdge;  // the shot's height above its side's edge
    } cases[] = {
        {60, -15, -4},   // left fill, beyond the toe
        {200, 9, -3},    // right fill inside the toe
        {150, 12, 2.5},  // right cut on the superelevated curve
        {150, -10, 1},   // left cut
    };
    bool outward = false, inward = false;
    for (const Case& c : cases) {
        auto [px, py] = section.PlanePoint(c.station, c.offset);
        const std::vector<BreakPoint> points = section.BreakPoints(c.station);
        const double edgeZ = (c.offset < 0 ? points.front() : points.back()).elevation;
        // The texts are written to six decimals and the same texts are parsed back for the
        // reference Stake, so the window and the reference see identical numbers.
        char text[3][32];
        std::snprintf(text[0], sizeof text[0], "%.6f", px);
        std::snprintf(text[1], sizeof text[1], "%.6f", py);
        std::snprintf(text[2], sizeof text[2], "%.6f", edgeZ + c.aboveEdge);
        s.XEdit->setText(text[0]);
        s.YEdit->setText(text[1]);
        s.HEdit->setText(text[2]);
        messages.clear();
        QTest::keyClick(s.HEdit, Qt::Key_Return);
        EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");

        const double h = std::stod(text[2]);
        const SlopeStake e = section.Stake(std::stod(text[0]), std::stod(text[1]), h);
        const bool fill = e.kind == SlopeKind::Fill;
        EXPECT_EQ(s.ChainageEdit->text().toStdString(), ChainageText(e.station));
        EXPECT_EQ(s.OffsetEdit->text().toStdString(), Mm(e.offset));
        EXPECT_EQ(s.EdgeOffsetEdit->text().toStdString(), Mm(e.edgeOffset));
        EXPECT_EQ(s.EdgeElevationEdit->text().toStdString(), Mm(e.edgeElevation));
        EXPECT_EQ(s.KindEdit->text(), fill ? "填方" : "挖方");
        EXPECT_EQ(s.CatchLabel->text(), fill ? "坡脚偏距" : "坡口偏距");
        EXPECT_EQ(s.CatchEdit->text().toStdString(), Mm(e.catchOffset));
        // The sign of move picks the wording and its size is shown unsigned; outward and inward
        // record that the cases cover both directions.
        EXPECT_EQ(s.MoveEdit->text().toStdString(), (e.move > 0 ? "向外移 " : "向内移 ") + Mm(std::abs(e.move)) + " m");
        (e.move > 0 ? outward : inward) = true;
        // The picture of that station shows the shot and its catch point.
        EXPECT_NE(s.PictureSvg().find("测点 " + Mm(e.offset) + " / " + Mm(h)), std::string::npos);
        EXPECT_NE(s.PictureSvg().find((fill ? "坡脚 " : "坡口 ") + Mm(e.catchOffset)), std::string::npos);
    }
    EXPECT_TRUE(outward && inward);
}

TEST_F(SectionWindowTest, TheShotIsPickedInTheDrawing) {
    // RecordingCad is installed through InstallCad: emplace gives it an open drawing, and each
    // queued pick answers one pick request.
    RecordingCad cad;
    cad.drawing.emplace();
    app.InstallCad(&cad);
    w.StakeAction->trigger();
    SlopeStakeWindow& s = *w.stakeWindow();
    auto [px, py] = Expected().PlanePoint(60, -15);
    cad.picks.push_back(CadPoint{px, py, 0});
    s.PickButton->click();
    // A pick fills only X and Y, as millimetre text, and leaves the results empty until a height
    // is given; Return then stakes the picked point at station 60.
    EXPECT_EQ(s.XEdit->text().toStdString(), Mm(px));
    EXPECT_EQ(s.YEdit->text().toStdString(), Mm(py));
    EXPECT_TRUE(s.ChainageEdit->text().isEmpty());
    EXPECT_TRUE(s.PickButton->isEnabled());
    s.HEdit->setText("275");
    QTest::keyClick(s.HEdit, Qt::Key_Return);
    EXPECT_EQ(s.ChainageEdit->text(), "K0+060.000");

    // A pick given up (Esc) keeps the typed shot and says where to pick.
    cad.picks.push_back(std::nullopt);
    messages.clear();
    s.PickButton->click();
    EXPECT_EQ(s.XEdit->text().toStdString(), Mm(px));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "拾取实测点失败\n请在图形窗口中打开DXF图形");
    // The recorder is uninstalled before cad, a local, is destroyed at the end of the test.
    app.InstallCad(nullptr);
}

TEST_F(SectionWindowTest, TheSlopeStakeTellsAShotItCannotStake) {
    w.StakeAction->trigger();
    SlopeStakeWindow& s = *w.stakeWindow();
    s.ComputeButton->click();  // the sample shot
    ASSERT_FALSE(s.MoveEdit->text().isEmpty());

    s.XEdit->setText("1x");
    messages.clear();
    s.ComputeButton->click();
    EXPECT_EQ(messages.texts(), QStringList{"输入数据错误"});

    // Far from the alignment: the section's own refusal, the results cleared.
    s.XEdit->setText("0");
    // The expected refusal comes from the section's own Stake at X 0 with the window's Y and H.
    // The window must report that text and clear its results.
    std::string refusal;
    try {
        Expected().Stake(0, std::stod(s.YEdit->text().toStdString()), std::stod(s.HEdit->text().toStdString()));
    } catch (const DataError& e) {
        refusal = e.what();
    }
    ASSERT_FALSE(refusal.empty());
    messages.clear();
    s.ComputeButton->click();
    EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(refusal)});
    EXPECT_TRUE(s.MoveEdit->text().isEmpty());
}

// The station report with the section's tables in use: the design surface
// and the cut or fill of every point, and the points beyond the tolerance.
TEST_F(SectionWindowTest, TheStationReportAddsTheCutAndFill) {
    // Each shot lies at a known station and offset, with its height set from the design surface:
    // 0.2 above (cut), 0.1 below (fill), and 0.01 above, inside the 0.05 limit the summary shows.
    // FAR at the origin is a fourth row that is not checked below.
    CrossSection& section = Expected();
    struct Shot {
        const char* name;
        double station, offset, aboveSurface;
    } shots[] = {{"CUT", 150, -5, 0.2}, {"FILL", 150, 3, -0.1}, {"OK", 120, 2, 0.01}};
    std::string text;
    for (const Shot& s : shots) {
        auto [x, y] = section.PlanePoint(s.station, s.offset);
        char line[160];
        std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f\n", s.name, x, y,
                      section.Surface(s.station, s.offset).elevation + s.aboveSurface);
        text += line;
    }
    text += "FAR 0 0 1\n";
    const QString points = Path("points.txt");
    std::ofstream(points.toStdString(), std::ios::binary) << text;
    StationReportWindow* report = app.stationReport();
    QTableWidget* results = report->Results;

    report->Run(points);
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    ASSERT_EQ(results->rowCount(), 4);
    ASSERT_EQ(results->columnCount(), 13);
    EXPECT_EQ(results->horizontalHeaderItem(12)->text(), "填挖");
    // Coordinates are read back from the table, so the reference Check uses exactly the numbers
    // the report printed; design elevation is column 10 and cut or fill is column 12.
    for (int row = 0; row < 3; ++row) {
        const double x = std::stod(results->item(row, 1)->text().toStdString());
        const double y = std::stod(results->item(row, 2)->text().toStdString());
        const double z = std::stod(results->item(row, 3)->text().toStdString());
        const CutFill c = section.Check(x, y, z);
        EXPECT_EQ(results->item(row, 10)->text().toStdString(), MillimetreText(c.designElevation)) << row;
        EXPECT_EQ(results->item(row, 12)->text().toStdString(), MillimetreText(c.cutFill)) << row;
    }
    EXPECT_TRUE(report->Summary->text().contains(
        "；填挖限差0.05m：挖方超限1点（最大0.200），填方超限1点（最大0.100），限差内1点"))
        << report->Summary->text();
    // Raising the limit to 0.15 moves the 0.1 fill inside it while the 0.2 cut stays over, and the
    // summary follows without running the report again.
    report->Tolerance->setText("0.15");
    EXPECT_TRUE(report->Summary->text().contains("；填挖限差0.15m：挖方超限1点（最大0.200），填方超限0点，限差内2点"))
        << report->Summary->text();

    // A refused table is told and the report is not made.
    Table(SectionWindow::Slopes).setCell(2, 2, "3");
    // Step 3 is the same refused slope table as in the refusal test, and the one message names 边坡.
    report->Run(points);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_TRUE(messages.texts().front().contains("边坡")) << messages.texts().front();

    // Without a 路幅 table the report is the plain one.
    messages.clear();
    Table(SectionWindow::Template).clearTable();
    report->Run(points);
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");
    EXPECT_EQ(results->columnCount(), 12);
    EXPECT_FALSE(report->Summary->text().contains("填挖"));
}

}  // namespace setout::ui
