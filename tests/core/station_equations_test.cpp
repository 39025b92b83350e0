// Station equations: a road with a long chain (K1+100=K1+080, 20 m of
// stations twice) and a short chain (K2+000=K2+050, 50 m of stations
// missing). Design stations to measures and back around, on and inside
// each equation, and the table's refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "core/alignment/chainage.h"
#include "core/alignment/station_equations.h"
#include "core/errors.h"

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

TEST(StationEquations, TableRefusals) {
    struct Case {
        std::vector<std::vector<std::string>> rows;
        const char* error;
    } cases[] = {
        {{{"K1+100", "K1+100"}}, "断链表第1行：断链前后桩号相同"},
        {{{"K1+1x0", "K1+100"}}, "断链表第1行断链前桩号：“K1+1x0”不是桩号"},
        {{{"1100", ""}}, "断链表第1行断链后桩号：“”不是桩号"},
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
