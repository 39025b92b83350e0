// --equations: the sample road written in design stations with a long chain
// (K0+150=K0+140) and a short chain (K0+240=K0+255) answers, at each design
// station, what the sample road answers at its measure; and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/alignment/station_equations.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/sections/section_tables.h"
#include "run_cli.h"

using nlohmann::json;
using namespace setout;

namespace {

// Saves an equation table with a long chain (measure 150 is design 150 back, 140 ahead, so designs
// 140 to 150 occur twice) and a short chain (design jumps from 240 to 255 at measure 250, so
// designs 240 to 255 don't exist). It also saves the sample tables rewritten into design stations.
// After measure 150 a design station is the measure minus 10, and after 250 it is the measure plus
// 5: measure 210 is K0+200, and measure 295 is K0+300.
class EquationCommands : public testing::Test {
protected:
    EquationCommands() {
        // Rows 1 and 2 receive the two equations; the same table is saved as eq.txt and used in
        // memory for the conversions.
        TextGrid table = EmptyEquationTable(2);
        table.setRow(1, {"K0+150", "K0+140"});
        table.setRow(2, {"K0+240", "K0+255"});
        SaveGridFile(table, dir.path("eq.txt"));
        const StationEquations equations(table);
        TextGrid road = SampleAlignment(), profile = SampleProfile();
        // Columns 1 and 2 of each element row are turned from measures into design stations; the
        // other columns stay as they are.
        for (int r = 1; r <= CountElementRows(road); ++r)
            for (int c : {1, 2}) road.setCell(c, r, NumberText(equations.Design(ParseNumber(road.cell(c, r)))));
        // Column 4 holds the grade-change station, as in the header written in the profile-plot
        // test below.
        for (int r = 1; r <= CountProfileRows(profile); ++r)
            profile.setCell(4, r, NumberText(equations.Design(ParseNumber(profile.cell(4, r)))));
        SaveGridFile(road, dir.path("road.txt"));
        SaveGridFile(profile, dir.path("profile.txt"));
        // The section's station ranges written in design stations too.
        for (auto [grid, name] : {std::pair<TextGrid, const char*>{SampleSuperelevation(), "super.txt"},
                                  std::pair<TextGrid, const char*>{SampleWidening(), "widen.txt"}}) {
            // Rows from 1 up to, but not including, the last row are converted, columns 0 and 1
            // only, and empty cells are kept empty.
            for (int r = 1; r < grid.rowCount(); ++r)
                for (int c : {0, 1})
                    if (!grid.cell(c, r).empty())
                        grid.setCell(c, r, NumberText(equations.Design(ParseNumber(grid.cell(c, r)))));
            SaveGridFile(grid, dir.path(name));
        }
    }
    std::string DesignedSection() const {
        return Designed() + " --superelevation " + dir("super.txt") + " --widening " + dir("widen.txt");
    }
    // The leading space lets the options be appended straight onto any command string.
    std::string Designed() const {
        return " --alignment " + dir("road.txt") + " --profile " + dir("profile.txt") + " --equations " + dir("eq.txt");
    }
    // dir(name) is used inside command strings, and dir.path(name) with the file functions.
    WorkDir dir{"equations"};
};

}  // namespace

TEST_F(EquationCommands, PointAtDesignStationsIsThePointAtTheirMeasures) {
    // Worked cases: K0+145 is measure 145 as occurrence 1 and 155 as occurrence 2 (145 + 10);
    // K0+150 occurrence 1 is the equation itself, measure 150; K0+255 is the ahead side of the
    // short chain, measure 250; K0+300 is 295 (300 − 5).
    struct Case {
        const char* station;
        const char* occurrence;  // "" for none
        double measure;
        const char* chainage;
        int occurrenceAnswered;  // 0: not in the answer
    } cases[] = {
        {"K0+100", "", 100, "K0+100.000", 0},
        {"K0+145", "--occurrence 1", 145, "K0+145.000", 1},
        {"K0+145", "--occurrence 2", 155, "K0+145.000", 2},
        {"K0+150", "--occurrence 1", 150, "K0+150.000=K0+140.000", 2},
        {"K0+200", "", 210, "K0+200.000", 0},
        {"K0+255", "", 250, "K0+240.000=K0+255.000", 0},
        {"K0+300", "", 295, "K0+300.000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station + std::string(" ") + c.occurrence);
        CliRun r = RunCli(std::string("point --station ") + c.station + " " + c.occurrence + Designed());
        ASSERT_EQ(r.status, 0) << r.out;
        json j = r.json();
        // The plain run uses the sample tables at the measure, so coordinates, azimuth and
        // elevation must match exactly.
        json plain = RunCli("point --station " + NumberText(c.measure)).json();
        EXPECT_EQ(j["measure"], c.measure);
        EXPECT_EQ(j["chainage"], c.chainage);
        for (const char* key : {"x", "y", "azimuth", "elevation"}) EXPECT_EQ(j[key], plain[key]) << key;
        // An occurrence is answered only for stations in the long chain; at the equation, K0+150
        // asked as occurrence 1 is answered as 2.
        if (c.occurrenceAnswered) {
            EXPECT_EQ(j["occurrence"], c.occurrenceAnswered);
        } else {
            EXPECT_FALSE(j.contains("occurrence"));
        }
    }
    // Without --equations the answer has no measure field.
    EXPECT_FALSE(RunCli("point --station 120").json().contains("measure"));
}

TEST_F(EquationCommands, InverseAnswersTheDesignStation) {
    json plain = RunCli("inverse --x 404491.729 --y 598087.503").json();
    json j = RunCli("inverse --x 404491.729 --y 598087.503" + Designed()).json();
    EXPECT_EQ(j["measure"], plain["station"]);
    // The point lies at 120, before the first equation, so design station and measure coincide.
    EXPECT_EQ(j["station"], plain["station"].get<double>());  // before the first equation
    EXPECT_EQ(j["offset"], plain["offset"]);
    // A point past the long chain: its design station is 10 m less.
    json far = RunCli("point --station 180").json();
    char args[128];
    // Nine decimals keep the coordinates close enough for inverse to land on measure 180 within
    // 1e-6.
    std::snprintf(args, sizeof args, "inverse --x %.9f --y %.9f", far["x"].get<double>(), far["y"].get<double>());
    json after = RunCli(args + Designed()).json();
    EXPECT_NEAR(after["measure"].get<double>(), 180, 1e-6);
    EXPECT_NEAR(after["station"].get<double>(), 170, 1e-6);
    EXPECT_EQ(after["chainage"], "K0+170.000");
    EXPECT_EQ(after["text"]["station"], "170");
}

TEST_F(EquationCommands, ReportAndSectionsSpeakDesignStations) {
    // A point 5 m right of measure 180 (design K0+170).
    json centre = RunCli("surface --station 180 --offset 5").json();
    char line[128];
    // One point named Q at the surface point's x and y, elevation 290.
    std::snprintf(line, sizeof line, "Q,%.6f,%.6f,290\n", centre["x"].get<double>(), centre["y"].get<double>());
    dir.Write("pts.txt", line);
    CliRun r = RunCli("report --points " + dir("pts.txt") + " --out " + dir("r.csv") + Designed());
    ASSERT_EQ(r.status, 0) << r.out;
    const json p = r.json()["points"][0];
    EXPECT_NEAR(p["station"].get<double>(), 170, 1e-6);
    EXPECT_NEAR(p["measure"].get<double>(), 180, 1e-6);
    EXPECT_EQ(p["chainage"], "K0+170.000");
    EXPECT_NE(ReadTextFile(dir.path("r.csv")).find("Q,"), std::string::npos);
    // The CSV row carries the design station 170 followed by its chainage.
    EXPECT_NE(ReadTextFile(dir.path("r.csv")).find(",170,K0+170.000,"), std::string::npos);

    // The surface at a design station is the sample's at its measure, with
    // the superelevation and widening written in design stations.
    json designed = RunCli("surface --station K0+170 --offset 5" + DesignedSection()).json();
    // The section tables were converted in the fixture, so the superelevation and widening apply
    // at the same measures, and every field except the station must equal the plain answer.
    EXPECT_EQ(designed["measure"], 180.0);
    EXPECT_EQ(designed["station"], 170.0);
    for (const char* key : {"x", "y", "elevation", "centre_elevation", "segment"})
        EXPECT_EQ(designed[key], centre[key]) << key;
    json stake = RunCli("slope-stake --x " + NumberText(centre["x"].get<double>()) + " --y " +
                        NumberText(centre["y"].get<double>()) + " --h 250" + DesignedSection())
                     .json();
    EXPECT_NEAR(stake["station"].get<double>(), 170, 1e-6);

    // The list steps along the line and labels each station as designed,
    // the equations written as designers write them.
    CliRun list = RunCli("sections --start 0 --end K0+300 --spacing 50 --out " + dir("s.csv") + DesignedSection());
    ASSERT_EQ(list.status, 0) << list.out;
    EXPECT_EQ(list.json()["stations"], 6);  // measures 0 to 250; K0+300 is measure 295
    const std::string csv = ReadTextFile(dir.path("s.csv"));
    // Measure 150 and measure 250 are labelled as their equations, and measure 200 as design 190
    // (200 − 10).
    for (const char* label : {",K0+150.000=K0+140.000,", ",K0+240.000=K0+255.000,", "\n190,K0+190.000,"})
        EXPECT_NE(csv.find(label), std::string::npos) << label;
}

TEST_F(EquationCommands, BatchStepsAlongTheLineLabelledAsDesigned) {
    ASSERT_EQ(RunCli("batch --spacing 50 --out " + dir("plain.csv")).status, 0);
    CliRun r = RunCli("batch --spacing 50 --out " + dir("designed.csv") + Designed());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> plain = SplitLines(ReadTextFile(dir.path("plain.csv")));
    const std::vector<std::string> designed = SplitLines(ReadTextFile(dir.path("designed.csv")));
    // The equations relabel rows but add none: both lists cover the same measures.
    ASSERT_EQ(plain.size(), designed.size());
    // Measures 0, 50, … 350; 150 and 250 are the equations.
    const char* labels[] = {"0", "50", "100", "K0+150.000=K0+140.000", "190", "K0+240.000=K0+255.000", "305", "355"};
    for (size_t i = 1; i < plain.size(); ++i) {
        std::vector<std::string> a = SplitGridLine(plain[i]), b = SplitGridLine(designed[i]);
        EXPECT_EQ(b[0], labels[i - 1]);
        // Columns 0 and 7 both carry the label, and columns 1 to 6 must match the plain list
        // exactly.
        EXPECT_EQ(b[7], labels[i - 1]);
        for (size_t c = 1; c <= 6; ++c) EXPECT_EQ(a[c], b[c]) << i << " " << c;
    }

    // Every whole design station: the sample's whole metres with each
    // equation in place of its measure's row.
    ASSERT_EQ(RunCli("batch --whole --out " + dir("wplain.csv")).status, 0);
    CliRun whole = RunCli("batch --whole --out " + dir("w.csv") + Designed());
    ASSERT_EQ(whole.status, 0) << whole.out;
    const std::vector<std::string> wplain = SplitLines(ReadTextFile(dir.path("wplain.csv")));
    const std::vector<std::string> wdesigned = SplitLines(ReadTextFile(dir.path("w.csv")));
    ASSERT_EQ(wplain.size(), wdesigned.size());
    EXPECT_EQ(SplitGridLine(wdesigned[151])[0], "K0+150.000=K0+140.000");
    EXPECT_EQ(SplitGridLine(wdesigned[152])[0], "141");
    EXPECT_EQ(SplitGridLine(wdesigned[251])[0], "K0+240.000=K0+255.000");
    for (size_t i : {size_t{1}, size_t{151}, size_t{200}, wplain.size() - 1})
        EXPECT_EQ(SplitGridLine(wplain[i])[1], SplitGridLine(wdesigned[i])[1]) << i;
}

TEST_F(EquationCommands, PlanLabelsDesignStationsAndMarksTheEquations) {
    CliRun r =
        RunCli("plan --out " + dir("p.dxf") + " --alignment " + dir("road.txt") + " --equations " + dir("eq.txt"));
    ASSERT_EQ(r.status, 0) << r.out;
    // The length is measured along the line, so the equations leave it unchanged.
    EXPECT_NEAR(r.json()["length"].get<double>(), 357.14, 1e-9);  // along the line
    const json info = RunCli("dxf-info --file " + dir("p.dxf")).json();
    std::vector<std::string> texts = info["texts"];
    // Expected texts include both equations with their chain lengths (long 10 m, short 15 m),
    // whole design-station ticks, and element labels in design stations. Worked: the element at
    // measure 203.755 is labelled K0+193.755 (203.755 − 10).
    for (const char* want : {"K0+150=K0+140", "长链10m", "K0+240=K0+255", "短链15m", "K0+200", "K0+300",
                             "K0+193.755 缓和", "K0+000.000 直线"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    // The label must not also appear in its measure form.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "K0+203.755 缓和"), texts.end());
    // A table whose stations name no place along the line is refused.
    dir.Write("late.txt", "断链前桩号,断链后桩号\nK0+050,K0+400\n");
    CliRun bad =
        RunCli("plan --out " + dir("q.dxf") + " --alignment " + dir("road.txt") + " --equations " + dir("late.txt"));
    // A back station of K0+050 and an ahead station of K0+400 is refused with status 1.
    EXPECT_EQ(bad.status, 1) << bad.out;
}

TEST_F(EquationCommands, ElevationAtDesignStationsIsTheElevationAtTheirMeasures) {
    struct Case {
        const char* station;
        const char* occurrence;  // "" for none
        double measure;
        const char* chainage;
    } cases[] = {
        {"K0+139", "", 139, "K0+139.000"},
        {"K0+145", "--occurrence 1", 145, "K0+145.000"},
        {"K0+145", "--occurrence 2", 155, "K0+145.000"},
        {"K0+150", "--occurrence 1", 150, "K0+150.000=K0+140.000"},
        {"K0+140", "--occurrence 2", 150, "K0+150.000=K0+140.000"},
        {"K0+239", "", 249, "K0+239.000"},
        {"K0+255", "", 250, "K0+240.000=K0+255.000"},
        {"K0+256", "", 251, "K0+256.000"},
    };
    // Only the profile and the equations are given; the alignment isn't needed for elevations.
    const std::string tables = " --profile " + dir("profile.txt") + " --equations " + dir("eq.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station + std::string(" ") + c.occurrence);
        CliRun r = RunCli(std::string("elevation --station ") + c.station + " " + c.occurrence + tables);
        ASSERT_EQ(r.status, 0) << r.out;
        json plain = RunCli("elevation --station " + NumberText(c.measure)).json();
        EXPECT_EQ(r.json()["elevation"], plain["elevation"]);
        EXPECT_EQ(r.json()["measure"], c.measure);
        EXPECT_EQ(r.json()["chainage"], c.chainage);
    }
    // K0+245 lies in the short chain's gap, so no measure answers it.
    EXPECT_EQ(RunCli("elevation --station K0+245" + tables).json()["error"],
              "K0+240.000～K0+255.000为短链，该桩号不存在");
    // A station in the long chain without --occurrence is refused with status 1.
    EXPECT_EQ(RunCli("elevation --station K0+145" + tables).status, 1);
    EXPECT_FALSE(RunCli("elevation --station 120").json().contains("measure"));
}

TEST_F(EquationCommands, ElevationsStepAlongTheLineLabelledAsDesigned) {
    const std::string tables = " --profile " + dir("profile.txt") + " --equations " + dir("eq.txt");
    // The step counts along measures. K0+100 to K0+300 runs over measures 100 to 290, 20 rows,
    // matching the plain run over 100 to 290.
    CliRun r = RunCli("elevations --start K0+100 --end K0+300 --step 10 --out " + dir("e.csv") + tables);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(RunCli("elevations --start 100 --end 290 --step 10 --out " + dir("plain.csv")).status, 0);
    const std::vector<std::string> designed = SplitLines(ReadTextFile(dir.path("e.csv")));
    const std::vector<std::string> plain = SplitLines(ReadTextFile(dir.path("plain.csv")));
    ASSERT_EQ(designed.size(), plain.size());  // measures 100 … 290: K0+300 is measure 295
    // Measures 100, 110, … 290 as designed.
    std::vector<std::string> labels = {"100", "110", "120", "130", "140", "K0+150.000=K0+140.000"};
    for (int d = 150; d <= 230; d += 10) labels.push_back(std::to_string(d));
    labels.push_back("K0+240.000=K0+255.000");
    for (int d = 265; d <= 295; d += 10) labels.push_back(std::to_string(d));
    ASSERT_EQ(labels.size() + 1, designed.size());
    for (size_t i = 1; i < designed.size(); ++i) {
        EXPECT_EQ(SplitGridLine(designed[i])[0], labels[i - 1]) << i;
        EXPECT_EQ(SplitGridLine(designed[i])[1], SplitGridLine(plain[i])[1]) << i;
    }
    // A start inside the long chain takes its occurrence.
    CliRun second =
        RunCli("elevations --start K0+145 --occurrence 2 --end K0+170 --step 5 --out " + dir("o.csv") + tables);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(SplitGridLine(SplitLines(ReadTextFile(dir.path("o.csv")))[1])[0], "145");
    EXPECT_EQ(second.json()["rows"], 6);  // measures 155 … 180
    // A start inside the short chain's gap is refused.
    EXPECT_EQ(RunCli("elevations --start K0+245 --end K0+300 --step 5 --out " + dir("x.csv") + tables).status, 1);
}

TEST_F(EquationCommands, ProfilePlotLabelsDesignStationsAndMarksTheEquations) {
    // Grade changes at K0+100, K0+200 and K0+300 (measures 100, 210, 295).
    auto profile = [](const char* second, const char* third) {
        // A three-point profile in which only the stations of points 2 and 3 vary, so it can be
        // written once in design stations and once in measures.
        return std::string("变坡点,i1(%),i2(%),R,变坡点里程,变坡点高程\n1,2,-1,2000,100,300\n2,-1,1.5,3000,") + second +
               ",298.9\n3,1.5,-0.5,4000," + third + ",300.175\n";
    };
    dir.Write("near.txt", profile("K0+200", "K0+300"));
    dir.Write("near_plain.txt", profile("210", "295"));
    CliRun r = RunCli("profile-plot --station K0+170 --out " + dir("d.svg") + " --profile " + dir("near.txt") +
                      " --equations " + dir("eq.txt"));
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(RunCli("profile-plot --station 180 --out " + dir("p.svg") + " --profile " + dir("near_plain.txt")).status,
              0);
    const std::string designed = ReadTextFile(dir.path("d.svg")), plain = ReadTextFile(dir.path("p.svg"));
    auto text = [](const std::string& svg, const std::string& start) {
        // Returns a text element's content from just after ">" + start up to the next "<", or an
        // empty string if no such text exists.
        const size_t at = svg.find(">" + start);
        return at == std::string::npos ? std::string() : svg.substr(at + 1, svg.find('<', at) - at - 1);
    };
    // The same line: the marked station's and the grade changes' elevations.
    const std::string mark = text(plain, "K0+180.000 H=");
    ASSERT_FALSE(mark.empty()) << plain;
    // substr(10) drops the ten-character chainage (for example "K0+180.000"), so only the
    // elevation parts of the labels are compared.
    EXPECT_EQ(text(designed, "K0+170.000 H="), "K0+170.000" + mark.substr(10));
    EXPECT_EQ(text(designed, "K0+200.000 H="), "K0+200.000" + text(plain, "K0+210.000 H=").substr(10));
    EXPECT_EQ(text(designed, "K0+300.000 H="), "K0+300.000" + text(plain, "K0+295.000 H=").substr(10));
    EXPECT_NE(designed.find("K0+150.000=K0+140.000 长链10m"), std::string::npos);
    EXPECT_NE(designed.find("K0+240.000=K0+255.000 短链15m"), std::string::npos);
    // The axis: a station in the short chain's gap is no tick.
    EXPECT_NE(plain.find(">K0+250.000<"), std::string::npos);
    EXPECT_EQ(designed.find(">K0+250.000<"), std::string::npos);
    // K0+145 without --occurrence is refused here too, with status 1.
    EXPECT_EQ(RunCli("profile-plot --station K0+145 --out " + dir("q.svg") + " --profile " + dir("near.txt") +
                     " --equations " + dir("eq.txt"))
                  .status,
              1);
}

TEST_F(EquationCommands, LandXmlCarriesTheEquations) {
    CliRun out = RunCli("landxml-export --alignment " + dir("road.txt") + " --profile " + dir("profile.txt") +
                        " --equations " + dir("eq.txt") + " --name R --out " + dir("r.xml"));
    ASSERT_EQ(out.status, 0) << out.out;
    const std::string xml = ReadTextFile(dir.path("r.xml"));
    // Each equation's staInternal is its measure along the line: 150 for the long chain and 250
    // for the short one.
    EXPECT_NE(xml.find("<StaEquation staBack=\"150\" staAhead=\"140\" staInternal=\"150\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<StaEquation staBack=\"240\" staAhead=\"255\" staInternal=\"250\""), std::string::npos);

    // Read back with the equations: the tables in design stations as written.
    CliRun in = RunCli("landxml-import --file " + dir("r.xml") + " --out-alignment " + dir("a.txt") +
                       " --out-profile " + dir("p.txt") + " --out-equations " + dir("e.txt"));
    ASSERT_EQ(in.status, 0) << in.out;
    EXPECT_EQ(in.json()["equations"], 2);
    // (The sample's own joints miss by a millimetre or two: those warnings stay.)
    auto aboutEquations = [](const json& warnings) {
        int n = 0;
        for (const json& w : warnings) n += w.get<std::string>().find("StaEquation") != std::string::npos;
        return n;
    };
    EXPECT_EQ(aboutEquations(in.json()["warnings"]), 0) << in.out;
    // eq and eqBack start as an empty equation table and the others as sample copies; LoadGridFile
    // then fills each from its file.
    TextGrid road = SampleAlignment(), back = SampleAlignment(), eq = EmptyEquationTable(0), eqBack = eq;
    LoadGridFile(road, dir.path("road.txt"));
    LoadGridFile(back, dir.path("a.txt"));
    LoadGridFile(eq, dir.path("eq.txt"));
    LoadGridFile(eqBack, dir.path("e.txt"));
    for (int r = 1; r <= CountElementRows(road); ++r)
        for (int c : {1, 2}) EXPECT_EQ(ParseStation(back.cell(c, r)), ParseStation(road.cell(c, r))) << r << c;
    for (int r = 1; r <= 2; ++r)
        for (int c : {0, 1}) EXPECT_EQ(ParseStation(eqBack.cell(c, r)), ParseStation(eq.cell(c, r)));
    // Without a table for them, the stations stay continuous and a warning says so.
    CliRun plain = RunCli("landxml-import --file " + dir("r.xml") + " --out-alignment " + dir("c.txt"));
    ASSERT_EQ(plain.status, 0);
    EXPECT_FALSE(plain.json().contains("equations"));
    // Exactly one warning must mention StaEquation.
    EXPECT_EQ(aboutEquations(plain.json()["warnings"]), 1) << plain.out;
}

TEST_F(EquationCommands, TunnelChecksAnswerDesignStations) {
    // A shot 4.8 m right of measure 180, 7.395 m above the design line.
    json p = RunCli("point --station 180 --right 4.8").json();
    char shot[160];
    // z is the centre elevation at measure 180 plus 7.395.
    std::snprintf(shot, sizeof shot, "--x %.6f --y %.6f --z %.6f", p["right"]["x"].get<double>(),
                  p["right"]["y"].get<double>(), p["elevation"].get<double>() + 7.395);
    json plain = RunCli(std::string("tunnel ") + shot).json();
    json designed = RunCli(std::string("tunnel ") + shot + Designed()).json();
    // The check itself must not change with the equations; only the station labelling does (plain
    // "180", designed "170").
    for (const char* key : {"result", "kind", "amount", "position"}) EXPECT_EQ(designed[key], plain[key]) << key;
    EXPECT_EQ(plain["station"], "180");
    EXPECT_EQ(designed["station"], "170");
    EXPECT_EQ(designed["chainage"], "K0+170.000");
    EXPECT_NEAR(designed["measure"].get<double>(), 180, 1e-6);

    // The same shot, named T, is written as a points file for tunnel-report.
    std::snprintf(shot, sizeof shot, "T,%.6f,%.6f,%.6f\n", p["right"]["x"].get<double>(), p["right"]["y"].get<double>(),
                  p["elevation"].get<double>() + 7.395);
    dir.Write("t.txt", shot);
    json report = RunCli("tunnel-report --points " + dir("t.txt") + Designed()).json();
    EXPECT_EQ(report["points"][0]["station"], "170");
    EXPECT_EQ(report["points"][0]["amount"], plain["amount"]);
}

TEST_F(EquationCommands, Refusals) {
    struct Case {
        std::string args;
        int status;
        const char* error;
    } cases[] = {
        {"point --station K0+145" + Designed(), 1,
         "K0+145.000位于长链范围内，有前段和后段两处，请用 --occurrence 1 或 2 指定"},
        {"point --station K0+245" + Designed(), 1, "K0+240.000～K0+255.000为短链，该桩号不存在"},
        {"point --station 100 --equations " + dir("missing.txt"), 2, nullptr},
    };
    for (const Case& c : cases) {
        CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        if (c.error) {
            EXPECT_EQ(r.json()["error"], c.error);
        }
    }
    // An equation with the same back and ahead station is refused, and the error names its row of
    // the table.
    dir.Write("same.txt", "断链前桩号,断链后桩号\n100,100\n");
    EXPECT_EQ(RunCli("point --station 50 --equations " + dir("same.txt")).json()["error"],
              "断链表第1行：断链前后桩号相同");
}
