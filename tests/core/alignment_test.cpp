#include <gtest/gtest.h>

#include "alignment.h"
#include "samples.h"

using namespace setout;

TEST(PointAtStationTest, Placeholder) {
    auto p = PointAtStation(SampleAlignment(), 120);
    ASSERT_TRUE(p);
    EXPECT_EQ(NumberText(Round3(p->x)), "404485.53");
}
