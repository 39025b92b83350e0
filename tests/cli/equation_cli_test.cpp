// --equations: the sample road written in design stations with a long chain
// (K0+150=K0+140) and a short chain (K0+240=K0+255) answers, at each design
// station, what the sample road answers at its measure; and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "core/alignment/alignment.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/alignment/station_equations.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "run_cli.h"

using nlohmann::json;
using namespace setout;

namespace {

class EquationCommands : public testing::Test {
protected:
    EquationCommands() {
        TextGrid table = EmptyEquationTable(2);
        table.setRow(1, {"K0+150", "K0+140"});
        table.setRow(2, {"K0+240", "K0+255"});
        SaveGridFile(table, dir.path("eq.txt"));
        const StationEquations equations(table);
        TextGrid road = SampleAlignment(), profile = SampleProfile();
        for (int r = 1; r <= CountElementRows(road); ++r)
            for (int c : {1, 2}) road.setCell(c, r, NumberText(equations.Design(ParseNumber(road.cell(c, r)))));
        for (int r = 1; r <= CountProfileRows(profile); ++r)
            profile.setCell(4, r, NumberText(equations.Design(ParseNumber(profile.cell(4, r)))));
        SaveGridFile(road, dir.path("road.txt"));
        SaveGridFile(profile, dir.path("profile.txt"));
    }
    std::string Designed() const {
        return " --alignment " + dir("road.txt") + " --profile " + dir("profile.txt") + " --equations " + dir("eq.txt");
    }
    WorkDir dir{"equations"};
};

}  // namespace

TEST_F(EquationCommands, PointAtDesignStationsIsThePointAtTheirMeasures) {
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
        json plain = RunCli("point --station " + NumberText(c.measure)).json();
        EXPECT_EQ(j["measure"], c.measure);
        EXPECT_EQ(j["chainage"], c.chainage);
        for (const char* key : {"x", "y", "azimuth", "elevation"}) EXPECT_EQ(j[key], plain[key]) << key;
        if (c.occurrenceAnswered) {
            EXPECT_EQ(j["occurrence"], c.occurrenceAnswered);
        } else {
            EXPECT_FALSE(j.contains("occurrence"));
        }
    }
    EXPECT_FALSE(RunCli("point --station 120").json().contains("measure"));
}

TEST_F(EquationCommands, InverseAnswersTheDesignStation) {
    json plain = RunCli("inverse --x 404491.729 --y 598087.503").json();
    json j = RunCli("inverse --x 404491.729 --y 598087.503" + Designed()).json();
    EXPECT_EQ(j["measure"], plain["station"]);
    EXPECT_EQ(j["station"], plain["station"].get<double>());  // before the first equation
    EXPECT_EQ(j["offset"], plain["offset"]);
    // A point past the long chain: its design station is 10 m less.
    json far = RunCli("point --station 180").json();
    char args[128];
    std::snprintf(args, sizeof args, "inverse --x %.9f --y %.9f", far["x"].get<double>(), far["y"].get<double>());
    json after = RunCli(args + Designed()).json();
    EXPECT_NEAR(after["measure"].get<double>(), 180, 1e-6);
    EXPECT_NEAR(after["station"].get<double>(), 170, 1e-6);
    EXPECT_EQ(after["chainage"], "K0+170.000");
    EXPECT_EQ(after["text"]["station"], "170");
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
    dir.Write("same.txt", "断链前桩号,断链后桩号\n100,100\n");
    EXPECT_EQ(RunCli("point --station 50 --equations " + dir("same.txt")).json()["error"],
              "断链表第1行：断链前后桩号相同");
}
