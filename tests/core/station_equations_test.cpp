// Station equations: a road with a long chain (K1+100=K1+080, 20 m of
// stations twice) and a short chain (K2+000=K2+050, 50 m of stations
// missing). Design stations to measures and back around, on and inside
// each equation, and the table's refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/alignment/station_equations.h"
#include "core/errors.h"
#include "core/formats/samples.h"

using namespace setout;

namespace {

TextGrid Table(std::vector<std::vector<std::string>> rows) {
    TextGrid g = EmptyEquationTable(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) g.setRow(static_cast<int>(r) + 1, rows[r]);
    return g;
}

const StationEquations& Road() {
    static const StationEquations road(Table({{"K1+100", "K1+080"}, {}, {"2000", "K2+050"}}));
    return road;
}

}  // namespace

TEST(StationEquations, DesignStationsToMeasures) {
    struct Case {
        double station;
        int occurrence;  // 0: none given
        double measure;
    } cases[] = {
        {500, 0, 500},   {1079, 0, 1079}, {1090, 1, 1090}, {1090, 2, 1110}, {1100, 1, 1100},
        {1100, 2, 1120}, {1080, 1, 1080}, {1080, 2, 1100}, {1101, 0, 1121}, {2000, 0, 2020},
        {2050, 0, 2020}, {2100, 0, 2070}, {1500, 2, 1520},  // an occurrence outside a long chain is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        StationPlace p = Road().Measure(c.station, c.occurrence ? std::optional<int>(c.occurrence) : std::nullopt);
        EXPECT_EQ(p.measure, c.measure);
    }
    try {
        Road().Measure(1090);
        ADD_FAILURE() << "a station inside the long chain needs its occurrence";
    } catch (const AmbiguousStation& e) {
        EXPECT_EQ(e.first, 1090);
        EXPECT_EQ(e.second, 1110);
    }
    try {
        Road().Measure(2020);
        ADD_FAILURE() << "a station in the short chain's gap does not exist";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "K2+000.000～K2+050.000为短链，该桩号不存在");
    }
}

TEST(StationEquations, MeasuresToDesignStations) {
    struct Case {
        double measure, design;
        int occurrence;
        const char* text;
    } cases[] = {
        {500, 500, 0, nullptr},
        {1079, 1079, 0, nullptr},
        {1085, 1085, 1, nullptr},
        {1100, 1080, 2, "K1+100.000=K1+080.000"},
        {1110, 1090, 2, nullptr},
        {1120, 1100, 2, nullptr},
        {1121, 1101, 0, nullptr},
        {2019, 1999, 0, nullptr},
        {2020, 2050, 0, "K2+000.000=K2+050.000"},
        {2070, 2100, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measure);
        EXPECT_EQ(Road().Design(c.measure), c.design);
        EXPECT_EQ(Road().Occurrence(c.measure), c.occurrence);
        EXPECT_EQ(Road().Text(c.measure), c.text ? c.text : ChainageText(c.design));
    }
    // Every measure comes back from its design station and occurrence.
    for (double m = 0; m <= 3000; m += 0.25) {
        const int occurrence = Road().Occurrence(m);
        StationPlace p = Road().Measure(Road().Design(m), occurrence ? std::optional<int>(occurrence) : std::nullopt);
        ASSERT_EQ(p.measure, m);
    }
    EXPECT_EQ(EquationKindText(Road().equations()[0]), "长链20m");
    EXPECT_EQ(EquationKindText(Road().equations()[1]), "短链50m");
    EXPECT_TRUE(StationEquations().empty());
    EXPECT_EQ(StationEquations().Measure(1234.5).measure, 1234.5);
}

TEST(StationEquations, StationsAtMultiplesStretchByStretch) {
    // Every 50 m of design station from measure 1000 to 2100: 1050 once (the
    // long chain repeats 1080 to 1100 only), each equation once as itself,
    // 2000 not as a multiple as it is the short chain's back station.
    const std::vector<ListedStation> list = StationsAtMultiples(Road(), 1000, 2100, 50, 100);
    std::vector<std::pair<double, double>> got;  // (measure, station)
    for (const ListedStation& s : list) got.push_back({s.measure, s.station});
    std::vector<std::pair<double, double>> want = {{1000, 1000}, {1050, 1050}, {1100, 1080}};
    for (double d = 1100; d <= 1950; d += 50) want.push_back({d + 20, d});
    want.insert(want.end(), {{2020, 2050}, {2070, 2100}});
    EXPECT_EQ(got, want);
    for (const ListedStation& s : list)
        EXPECT_EQ(s.equation != nullptr, s.measure == 1100 || s.measure == 2020) << s.measure;
    // Every metre inside the long chain lists both places of its stations.
    const std::vector<ListedStation> chain = StationsAtMultiples(Road(), 1095, 1105, 1, 100);
    std::vector<double> stations;
    for (const ListedStation& s : chain) stations.push_back(s.station);
    EXPECT_EQ(stations, (std::vector<double>{1095, 1096, 1097, 1098, 1099, 1080, 1081, 1082, 1083, 1084, 1085}));
    // The limit stops the list one past it.
    EXPECT_EQ(StationsAtMultiples(Road(), 0, 3000, 1, 10).size(), 11u);
    EXPECT_EQ(StationsAtMultiples(StationEquations(), 0.5, 3.5, 1, 10).size(), 3u);
    // Stations too far out for whole steps end the list instead of hanging it.
    EXPECT_LE(StationsAtMultiples(Road(), 1e17, 1e17 + 64, 1, 100).size(), 2u);
}

TEST(StationEquations, TableRefusals) {
    struct Case {
        std::vector<std::vector<std::string>> rows;
        const char* error;
    } cases[] = {
        {{{"K1+100", "K1+100"}}, "断链表第1行：断链前后桩号相同"},
        {{{"K1+1x0", "K1+100"}}, "断链表第1行断链前桩号：“K1+1x0”不是桩号"},
        {{{"1100", ""}}, "断链表第1行断链后桩号：“”不是桩号"},
        {{{"1100", "2e13"}}, "断链表第1行断链后桩号：“2e13”超出范围"},
        {{{"1100", "1080"}, {"1050", "1200"}}, "断链表第2行：断链前桩号应大于上一行的断链后桩号"},
    };
    for (const Case& c : cases) {
        try {
            StationEquations e(Table(c.rows));
            ADD_FAILURE() << c.error;
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(StationEquations, TablesInDesignStationsReadAsTheRoadInMeasures) {
    // The sample road, its stations written as a designer would with a long
    // chain inside the arc (K0+150=K0+140) and a short chain inside the
    // last transition (K0+240=K0+255): read in measures, it is the sample
    // road again, so every computation at a design station is the same as
    // at its measure on the road without equations.
    const StationEquations equations(Table({{"K0+150", "K0+140"}, {"K0+240", "K0+255"}}));
    const TextGrid road = SampleAlignment(), profile = SampleProfile();
    TextGrid design = road, designProfile = profile;
    for (int r = 1; r <= CountElementRows(road); ++r)
        for (int c : {1, 2}) design.setCell(c, r, NumberText(equations.Design(ParseNumber(road.cell(c, r)))));
    for (int r = 1; r <= CountProfileRows(profile); ++r)
        designProfile.setCell(4, r, NumberText(equations.Design(ParseNumber(profile.cell(4, r)))));
    EXPECT_EQ(design.cell(2, 3), "193.755");  // the arc ends after the long chain
    EXPECT_EQ(design.cell(2, 5), "362.14");
    EXPECT_EQ(ElementTableInMeasures(design, equations), road);
    EXPECT_EQ(ProfileTableInMeasures(designProfile, equations), profile);
    const TextGrid measures = ElementTableInMeasures(design, equations);
    for (double station : {100.0, 145.0, 150.0, 230.0, 300.0}) {
        const double m = equations.Measure(station, 2).measure;
        EXPECT_EQ(PointAtStation(measures, m)->x, PointAtStation(road, m)->x) << station;
    }
    EXPECT_EQ(ElementTableInMeasures(road, StationEquations()), road);

    // A row starting inside the long chain's repeated range starts after the
    // previous row's end: K0+145 once the line has passed K0+150 is the
    // second K0+145.
    TextGrid twoRows = EmptyElementTable(2);
    twoRows.setRow(1, {"1", "0", "150", "0", "0", "0", "无", "0", "0"});
    twoRows.setRow(2, {"2", "145", "200", "0", "150", "0", "无", "0", "0"});
    const TextGrid read = ElementTableInMeasures(twoRows, equations);
    EXPECT_EQ(read.cell(1, 2), "155");
    EXPECT_EQ(read.cell(2, 2), "210");
    twoRows.setCell(2, 2, "K0+245");
    EXPECT_THROW(ElementTableInMeasures(twoRows, equations), DataError);

    // Rows that meet at an equation: the first ends at its back station,
    // the next starts at its ahead station, and back again.
    TextGrid measured = EmptyElementTable(2);
    measured.setRow(1, {"1", "0", "150", "0", "0", "0", "无", "0", "0"});
    measured.setRow(2, {"2", "150", "300", "0", "150", "0", "无", "0", "0"});
    const TextGrid designed = ElementTableInDesignStations(measured, equations);
    EXPECT_EQ(designed.cell(2, 1), "150");
    EXPECT_EQ(designed.cell(1, 2), "140");
    EXPECT_EQ(designed.cell(2, 2), "305");
    EXPECT_EQ(ElementTableInMeasures(designed, equations), measured);
}
