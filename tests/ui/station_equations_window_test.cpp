// The windows on a road with a long chain (K0+150=K0+140, design stations
// K0+140…K0+150 twice) and a short chain (K0+240=K0+255, K0+240…K0+255
// missing), its tables written in design stations: every answer at a
// design station is the answer at its measure on the same road written
// without equations, and every station shown is a design station.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <map>

#include "automation/cad/plan_drawing.h"
#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/alignment/station_equations.h"
#include "core/formats/samples.h"
#include "core/tools/intersection_table.h"
#include "ui/alignment/Unit1.h"
#include "ui/alignment/Unit3.h"
#include "ui/alignment/intersection_table_window.h"
#include "ui/alignment/station_equation_window.h"
#include "ui/alignment/station_report_window.h"
#include "ui/cad/drawing_window.h"
#include "ui/profile/newshuqu.h"
#include "ui/profile/profile_picture_window.h"
#include "ui/widgets/table_grid.h"
#include "ui_test_support.h"

namespace setout::ui {
namespace {

class StationEquationsTest : public AppTest {
protected:
    // The sample road, or the same road in design stations with the two
    // equations in their window.
    void UseRoad(bool designed) {
        TextGrid table = EmptyEquationTable(2);
        TextGrid road = SampleAlignment(), profile = SampleProfile();
        if (designed) {
            table.setRow(1, {"K0+150", "K0+140"});
            table.setRow(2, {"K0+240", "K0+255"});
            const StationEquations equations(table);
            for (int r = 1; r <= CountElementRows(road); ++r)
                for (int c : {1, 2}) road.setCell(c, r, NumberText(equations.Design(ParseNumber(road.cell(c, r)))));
            for (int r = 1; r <= CountProfileRows(profile); ++r)
                profile.setCell(4, r, NumberText(equations.Design(ParseNumber(profile.cell(4, r)))));
        }
        equations().setGrid(table);
        app.mainTable().setGrid(road);
        app.profileTable().setGrid(profile);
    }
    TextGridModel& equations() { return app.equationWindow()->equationGrid->table(); }
    const TextGrid& EquationsTable() { return equations().grid(); }

    // The main window's point at a station: azimuth, elevation, the stakes.
    QStringList PointAt(const QString& station) {
        TForm1& f = *app.form1();
        for (QLineEdit* box : {f.Edit6, f.Edit7, f.Edit8, f.Edit9, f.Edit10, f.Edit11}) box->clear();
        f.Edit5->setText(station);
        f.Button3->click();
        return {f.Edit6->text(), f.Edit7->text(), f.Edit8->text(), f.Edit9->text(), f.Edit10->text(), f.Edit11->text()};
    }
};

TEST_F(StationEquationsTest, PointAndElevationAtDesignStationsAreThoseAtTheirMeasures) {
    struct Case {
        const char* station;
        std::optional<int> place;  // the pick inside the long chain: 0 前段, 1 后段
        double measure;
    } cases[] = {
        {"K0+100", {}, 100}, {"K0+145", 0, 145},  {"K0+145", 1, 155},  {"K0+150", 0, 150},
        {"K0+200", {}, 210}, {"K0+255", {}, 250}, {"K0+300", {}, 295},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        UseRoad(false);
        const QStringList plain = PointAt(QString::number(c.measure));
        app.form4()->Edit1->setText(QString::number(c.measure));
        app.form4()->Button3->click();
        const QString plainElevation = app.form4()->Edit2->text();

        UseRoad(true);
        messages.clear();
        messages.choiceAnswer = c.place;
        EXPECT_EQ(PointAt(c.station), plain);
        app.form4()->Edit1->setText(c.station);
        app.form4()->Button3->click();
        EXPECT_EQ(app.form4()->Edit2->text(), plainElevation);
        // Only a station inside the long chain (its ends included) asks
        // which place.
        EXPECT_EQ(messages.offered.isEmpty(), !c.place.has_value()) << messages.offered.join("|");
        messages.offered.clear();
    }
}

TEST_F(StationEquationsTest, StationsThatNameNoPlaceOrAreNotPickedGiveNothing) {
    UseRoad(true);
    messages.choiceAnswer = std::nullopt;  // the pick list cancelled
    EXPECT_EQ(PointAt("K0+145"), QStringList(6, QString()));
    EXPECT_EQ(messages.offered, QStringList({"前段（连续里程 145）", "后段（连续里程 155）"}));
    messages.clear();
    EXPECT_EQ(PointAt("K0+250"), QStringList(6, QString()));
    EXPECT_EQ(messages.texts(), QStringList({"K0+240.000～K0+255.000为短链，该桩号不存在"}));
}

TEST_F(StationEquationsTest, TheInverseAnswersTheDesignStation) {
    TForm3& inverse = *app.form3();
    struct Case {
        double measure;
        double station;  // the design station
        const char* place;
    } cases[] = {{120, 120, ""}, {145, 145, "（前段）"}, {155, 145, "（后段）"}, {180, 170, ""}, {270, 275, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measure);
        UseRoad(false);
        const std::optional<StationPoint> p = PointAtStation(SampleAlignment(), c.measure);
        ASSERT_TRUE(p);
        inverse.Edit1->setText(QString::fromStdString(MillimetreText(p->x)));
        inverse.Edit2->setText(QString::fromStdString(MillimetreText(p->y)));
        inverse.Button1->click();
        const QString plainOffset = inverse.Edit4->text(), plainElevation = inverse.Edit7->text();
        UseRoad(true);
        inverse.Button1->click();
        // The point's coordinates are rounded to the millimetre: so is its station.
        QString station = inverse.Edit3->text();
        ASSERT_TRUE(station.endsWith(QString::fromUtf8(c.place))) << station;
        station.chop(QString::fromUtf8(c.place).size());
        EXPECT_NEAR(ParseStation(station.toStdString()), c.station, 0.0015) << station;
        EXPECT_EQ(inverse.Edit4->text(), plainOffset);
        EXPECT_EQ(inverse.Edit7->text(), plainElevation);
    }
}

TEST_F(StationEquationsTest, TheWindowShowsEachEquationOrWhyTheTableCannotBeUsed) {
    app.form1()->NEquations->trigger();
    StationEquationWindow& window = *app.equationWindow();
    EXPECT_TRUE(window.isVisible());
    UseRoad(true);
    const TextGrid& summary = window.summaryGrid->table().grid();
    ASSERT_EQ(summary.rowCount(), 3);
    EXPECT_EQ(summary.row(1), std::vector<std::string>({"K0+150.000=K0+140.000", "长链10m", "150"}));
    EXPECT_EQ(summary.row(2), std::vector<std::string>({"K0+240.000=K0+255.000", "短链15m", "250"}));
    EXPECT_TRUE(window.problemLabel->text().isEmpty());

    equations().setCell(1, 2, "K0+240");  // equal stations
    EXPECT_EQ(window.summaryGrid->table().grid().rowCount(), 1);
    EXPECT_FALSE(window.problemLabel->text().isEmpty());
    // The windows refuse to compute on it, saying why.
    messages.clear();
    EXPECT_EQ(PointAt("K0+100"), QStringList(6, QString()));
    EXPECT_EQ(messages.texts(), QStringList({window.problemLabel->text()}));
}

// The lists step along the line and are labelled with design stations: the
// batch at a spacing has the plain road's coordinates row by row, and the
// whole-station list goes through both places of the long chain, skips the
// short chain's gap and lists each equation.
TEST_F(StationEquationsTest, ListsAreLabelledWithDesignStations) {
    TForm1& form = *app.form1();
    Recording& recording = *spreadsheets.recording;
    UseRoad(false);
    form.Button2->click();
    UseRoad(true);
    form.Button2->click();
    ASSERT_EQ(recording.workbooks.size(), 2u);
    const RecordedWorkbook &plain = recording.workbooks[0], &designed = recording.workbooks[1];
    ASSERT_EQ(designed.lastRow(), plain.lastRow());
    std::map<std::string, int> rowOf;  // the designed list's station column
    for (int row = 2; row <= designed.lastRow(); ++row) {
        for (int col = 2; col <= 7; ++col) EXPECT_EQ(designed.cell(row, col), plain.cell(row, col)) << row;
        rowOf[designed.cell(row, 1)] = row;
        EXPECT_EQ(designed.cell(row, 8), designed.cell(row, 1));
    }
    EXPECT_EQ(plain.cell(rowOf["K0+150.000=K0+140.000"], 1), "150");
    EXPECT_EQ(plain.cell(rowOf["190"], 1), "200");
    EXPECT_EQ(plain.cell(rowOf["K0+240.000=K0+255.000"], 1), "250");
    EXPECT_EQ(plain.cell(rowOf["265"], 1), "260");

    form.N6->trigger();
    ASSERT_EQ(recording.workbooks.size(), 3u);
    const RecordedWorkbook& whole = recording.last();
    std::map<std::string, int> listed;
    for (int row = 2; row <= whole.lastRow(); ++row) ++listed[whole.cell(row, 1)];
    EXPECT_EQ(listed["145"], 2);
    EXPECT_EQ(listed["K0+150.000=K0+140.000"], 1);
    EXPECT_EQ(listed["K0+240.000=K0+255.000"], 1);
    for (const char* gap : {"240", "241", "250", "254", "255"}) EXPECT_EQ(listed[gap], 0) << gap;
    EXPECT_EQ(listed["256"], 1);
    // The table itself is left as typed.
    EXPECT_EQ(app.mainTable().grid().cell(1, 1), SampleAlignment().cell(1, 1));
}

// 绘制线路 draws along the measure and marks each equation; the converted
// intersection-point table is written in design stations.
TEST_F(StationEquationsTest, ThePlanAndTheIntersectionConversionSpeakDesignStations) {
    UseRoad(true);
    DrawingWindow& window = *app.drawingWindow();
    window.findChild<QAction*>(QStringLiteral("PlanItem"))->trigger();
    ASSERT_TRUE(window.hasDrawing());
    const drawing::Drawing& d = window.drawing();
    std::vector<std::string> marks;
    for (const drawing::Entity& e : d.entities)
        if (d.layers.at(e.layer).name == drawing::kEquationLayer && !e.text.empty()) marks.push_back(e.text);
    EXPECT_EQ(marks, (std::vector<std::string>{"K0+150=K0+140", "长链10m", "K0+240=K0+255", "短链15m"}));
    EXPECT_TRUE(messages.log.empty()) << messages.texts().join("|");

    // A straight from K0+100 through one intersection point to the end:
    // every station it writes after the long chain is 10 m less than counted.
    IntersectionTableWindow& jd = *app.intersectionTable();
    TextGrid points = EmptyIntersectionTable(3);
    points.setRow(1, {"QD", "1000", "1000", "", "", "", "100"});
    points.setRow(2, {"JD1", "1100", "1000", "50", "10", "10", ""});
    points.setRow(3, {"ZD", "1100", "1200", "", "", "", ""});
    jd.intersectionGrid->table().setGrid(points);
    messages.answerYes = true;
    jd.convertButton->click();
    ASSERT_EQ(messages.log.size(), 2u) << messages.texts().join("|");  // replace?, done
    const TextGrid& road = app.mainTable().grid();
    ASSERT_EQ(CountElementRows(road), 5);
    const StationEquations equations(EquationsTable());
    const TextGrid measured = ElementTableInMeasures(road, equations);
    // Continuous from K0+100 along the line, element after element.
    EXPECT_EQ(measured.cell(1, 1), "100");
    for (int row = 2; row <= 5; ++row)
        EXPECT_NEAR(ParseNumber(measured.cell(1, row)), ParseNumber(measured.cell(2, row - 1)), 1e-6) << row;
    const double end = ParseNumber(measured.cell(2, 5));
    EXPECT_NEAR(ParseNumber(road.cell(2, 5)), end > 250 ? end - 10 + 15 : end - 10, 1e-6);
    EXPECT_NEAR(ParseNumber(jd.intersectionGrid->table().grid().cell(kJdStation, 3)), ParseNumber(road.cell(2, 5)),
                1e-6);
}

// The profile window's elevation list runs from the measure of its first
// design station to that of its last, labelled as designed, with the plain
// road's elevations; the picture marks each equation.
TEST_F(StationEquationsTest, TheProfileWindowListsAndDrawsInDesignStations) {
    TForm4& form = *app.form4();
    Recording& recording = *spreadsheets.recording;
    UseRoad(false);
    form.Edit3->setText("100"), form.Edit4->setText("295"), form.Edit5->setText("10");
    form.Button4->click();
    UseRoad(true);
    form.Edit3->setText("K0+100"), form.Edit4->setText("K0+300");
    form.Button4->click();
    ASSERT_EQ(recording.workbooks.size(), 2u);
    const RecordedWorkbook &plain = recording.workbooks[0], &designed = recording.workbooks[1];
    ASSERT_EQ(designed.lastRow(), plain.lastRow());
    std::map<std::string, int> rowOf;
    for (int row = 2; row <= designed.lastRow(); ++row) {
        EXPECT_EQ(designed.cell(row, 2), plain.cell(row, 2)) << row;
        rowOf[designed.cell(row, 1)] = row;
    }
    EXPECT_EQ(plain.cell(rowOf["K0+150.000=K0+140.000"], 1), "150");
    EXPECT_EQ(plain.cell(rowOf["190"], 1), "200");
    EXPECT_EQ(plain.cell(rowOf["285"], 1), "280");

    // The sample profile lies from K3+030 to K4+830: two equations within it.
    TextGrid within = EmptyEquationTable(2);
    within.setRow(1, {"K3+500", "K3+490"});
    within.setRow(2, {"K4+200", "K4+215"});
    equations().setGrid(within);
    app.profileTable().setGrid(SampleProfile());
    const std::string svg = app.profilePicture()->PictureSvg();
    for (const char* text : {"K3+500.000=K3+490.000 长链10m", "K4+200.000=K4+215.000 短链15m"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
}

// The point-file report finds each point on the road in measures and writes
// its design station; the rest of its row is the plain road's.
TEST_F(StationEquationsTest, TheStationReportWritesDesignStations) {
    QTemporaryDir dir;
    const QString path = dir.filePath("points.txt");
    std::string text = "点名 X Y Z\n";
    for (double measure : {120.0, 180.0, 270.0}) {
        const std::optional<StationPoint> p = PointAtStation(SampleAlignment(), measure);
        text += "P " + MillimetreText(p->x) + " " + MillimetreText(p->y) + " 280\n";
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.c_str());
    file.close();
    StationReportWindow& report = *app.stationReport();
    auto cells = [&report](int row) {
        QStringList line;
        for (int col = 0; col < report.Results->columnCount(); ++col)
            line << (report.Results->item(row, col) ? report.Results->item(row, col)->text() : QString());
        return line;
    };
    UseRoad(false);
    report.Run(path);
    std::vector<QStringList> plain;
    for (int row = 0; row < 3; ++row) plain.push_back(cells(row));
    UseRoad(true);
    report.Run(path);
    const double shift[] = {0, -10, 5};  // the design station minus the measure
    for (int row = 0; row < 3; ++row) {
        QStringList designed = cells(row), expected = plain[static_cast<size_t>(row)];
        SCOPED_TRACE(expected.join(" "));
        EXPECT_NEAR(designed[4].toDouble(), expected[4].toDouble() + shift[row], 1e-9);
        EXPECT_NEAR(ParseStation(designed[5].toStdString()), expected[4].toDouble() + shift[row], 1e-9);
        for (int col : {4, 5}) designed[col] = expected[col] = QString();
        EXPECT_EQ(designed, expected);
    }
}

}  // namespace
}  // namespace setout::ui
