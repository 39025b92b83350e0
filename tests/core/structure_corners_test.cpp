/*
 * Checks the structure-corner tool end to end. StructureCorners turns nine inputs (origin, tangent
 * azimuth, crossing angle, four lengths, half width) into four corner points, and CornerText
 * prints each one to four decimals. ParseStructureInput reads the nine typed texts.
 * FormatStructureFile, SaveStructureFile, LoadStructureFile and ParseStructureFile handle a file
 * of thirteen labelled CRLF lines stored as GBK. The StructureFileTest fixture gives each file
 * test its own temporary directory and deletes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/tools/survey_tools.h"

using namespace setout;

namespace {

// Values in the order of the saved file's first nine lines: Ox, Oy, tangent azimuth, crossing
// angle, d1 to d4, then half width.
const StructureInput kDefaults{7853.696, 5345.347, 67.34256795, 45, 8, 8, 10, 10, 3};

// Prints all four corners so that a whole result can be compared in one check.
std::array<std::string, 4> CornerTexts(const StructureInput& in) {
    auto corners = StructureCorners(in);
    return {CornerText(corners[0]), CornerText(corners[1]), CornerText(corners[2]), CornerText(corners[3])};
}

// The same nine defaults as text, in the form the parser and file functions take.
const StructureInputTexts kDefaultTexts{"7853.696", "5345.347", "67.34256795", "45", "8", "8", "10", "10", "3"};

// The file as saved after a calculation with the defaults.
const char* const kDefaultFile =
    "Ox=,7853.696\r\n"
    "Oy=,5345.347\r\n"
    "O点切线方位角(度)=,67.34256795\r\n"
    "O点切线与涵轴右夹角(度)=,45\r\n"
    "O点切线左侧d1长=,8\r\n"
    "O点切线左侧d2长=,8\r\n"
    "O点切线右侧d3长=,10\r\n"
    "O点切线右侧d4长=,10\r\n"
    "涵身正截面半涵宽d/2=,3\r\n"
    "1点坐标结果(x，y)=,7858.3715,5341.8628\r\n"
    "2点坐标结果(x，y)=,7855.1028,5334.0324\r\n"
    "3点坐标结果(x，y)=,7851.5289,5358.5115\r\n"
    "4点坐标结果(x，y)=,7848.2602,5350.6811\r\n";

// Binary mode keeps CRLF endings and GBK bytes exactly as written, so byte comparisons are exact.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class StructureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name go into the directory name, so separate tests and runs
        // never share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("structure_file_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // A non-ASCII file name, so saving and loading also work through such paths.
        path_ = (dir_ / "涵洞xxx.csv").string();
    }
    // Deletes the directory and everything saved in it, whether the test passed or failed.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string path_;
};

}  // namespace

TEST(StructureCornersTest, DefaultsOfTheWindow) {
    EXPECT_EQ(CornerTexts(kDefaults), (std::array<std::string, 4>{"7858.3715,5341.8628", "7855.1028,5334.0324",
                                                                  "7851.5289,5358.5115", "7848.2602,5350.6811"}));
}

TEST(StructureCornersTest, SquareCrossingAndZeroWidth) {
    // Road due north through the origin: the forward wall is at x = h, the
    // rear wall at x = -h, left is west (negative y).
    StructureInput square{0, 0, 0, 90, 8, 6, 10, 12, 3};
    // Half width 3 puts the forward wall at x = 3 and the rear wall at x = -3. Left lengths 8 and
    // 6 give y = -8 and -6; right lengths 10 and 12 give y = 10 and 12. So the corners come in the
    // order forward-left, rear-left, forward-right, rear-right.
    EXPECT_EQ(CornerTexts(square), (std::array<std::string, 4>{"3,-8", "-3,-6", "3,10", "-3,12"}));

    // Without width all four corners lie on the axis, here 30° east of north.
    StructureInput axis{100, 200, 0, 30, 4, 4, 2, 6, 0};
    // The right side runs along azimuth 30°. d1 = 4 on the left gives (100 - 4·cos30°, 200 -
    // 4·sin30°) = (96.5359, 198). d4 = 6 on the right gives (105.1962, 203).
    EXPECT_EQ(CornerTexts(axis),
              (std::array<std::string, 4>{"96.5359,198", "96.5359,198", "101.7321,201", "105.1962,203"}));
}

TEST(StructureCornersTest, RoundsToFourDecimals) {
    StructureInput in{1.23456789, -9.87654321, 0, 90, 0, 0, 0, 0, 0};
    // With every length zero, corner 1 is the origin itself, rounded: 1.23456789 gives 1.2346 and
    // -9.87654321 gives -9.8765.
    EXPECT_EQ(CornerText(StructureCorners(in)[0]), "1.2346,-9.8765");
}

TEST(StructureCornersTest, AxisAlongTheTangentIsRefused) {
    // Each of these angles has a sine of zero, so the axis would lie along the tangent. 360 and
    // -180 show that whole turns do not get past the check.
    for (double beta : {0.0, 180.0, -180.0, 360.0}) {
        StructureInput in = kDefaults;
        in.crossingAngle = beta;
        try {
            StructureCorners(in);
            ADD_FAILURE() << "accepted β = " << beta;
        } catch (const SurveyError& e) {
            EXPECT_EQ(e.fault(), SurveyFault::CrossingAlongTangent);
        }
    }
}

TEST(StructureCornersTest, ParsesTheNineFieldsInOrder) {
    StructureInput in = ParseStructureInput(kDefaultTexts);
    EXPECT_EQ(CornerTexts(in), CornerTexts(kDefaults));
    StructureInputTexts bad = kDefaultTexts;
    // A blank ninth field cannot be converted, and the whole parse is refused.
    bad[8] = "";
    EXPECT_THROW(ParseStructureInput(bad), ConversionError);
}

TEST_F(StructureFileTest, FormatsThirteenLabelledLines) {
    StructureResultTexts results;
    auto corners = CornerTexts(kDefaults);
    std::copy(corners.begin(), corners.end(), results.begin());
    // Must match the saved file byte for byte, including the CRLF endings and the four-decimal
    // results.
    EXPECT_EQ(FormatStructureFile(kDefaultTexts, results), kDefaultFile);

    // Before any calculation the result lines are bare labels.
    std::string empty = FormatStructureFile(kDefaultTexts, {});
    // Without results, each result line keeps its label and separator but has no value.
    EXPECT_NE(empty.find("\r\n1点坐标结果(x，y)=,\r\n2点坐标结果(x，y)=,\r\n"), std::string::npos);
    EXPECT_TRUE(empty.ends_with("\r\n4点坐标结果(x，y)=,\r\n"));
}

TEST_F(StructureFileTest, SaveWritesGbkAndLoadRestoresTheInputsAsTyped) {
    StructureInputTexts typed = kDefaultTexts;
    typed[0] = "7853.6960";  // kept as typed, not re-formatted
    typed[4] = "";
    SaveStructureFile(path_, typed, {"1,2", "3,4", "5,6", "7,8"});
    std::string bytes = ReadBytes(path_);
    // The bytes on disk are exactly the GBK form of the formatted text.
    EXPECT_EQ(bytes, Utf8ToGbk(FormatStructureFile(typed, {"1,2", "3,4", "5,6", "7,8"})));
    // Loading gives back all nine inputs as typed, the empty fifth field included.
    EXPECT_EQ(LoadStructureFile(path_), typed);
}

TEST_F(StructureFileTest, InputsWithBlanksCommasOrQuotesReadBackAsTyped) {
    // Written bare, a field of blanks would read back as a missing value and
    // the whole file would be refused.
    StructureInputTexts typed = kDefaultTexts;
    typed[1] = " ";
    // A comma inside a value, which would otherwise split it into two fields.
    typed[2] = "1,5";
    // Embedded double quotes.
    typed[3] = "say \"75\"";
    // A control character, which must also survive the round trip.
    typed[5] = "\x17";
    SaveStructureFile(path_, typed, {"1,2", "3,4", "5,6", "7,8"});
    EXPECT_EQ(LoadStructureFile(path_), typed);
    // Result pairs such as "1,2" are written without quoting, so each result line has its comma
    // between the two numbers.
    EXPECT_NE(ReadBytes(path_).find("=,1,2\r\n"), std::string::npos) << "results stay bare";
}

TEST_F(StructureFileTest, FailedSaveLeavesTheOldFile) {
    SaveStructureFile(path_, kDefaultTexts, {});
    std::string before = ReadBytes(path_);
    StructureInputTexts unencodable = kDefaultTexts;
    unencodable[2] = "😀";  // no GBK form
    // Saving text with no GBK form throws FileError and leaves the earlier file's bytes unchanged.
    EXPECT_THROW(SaveStructureFile(path_, unencodable, {}), FileError);
    EXPECT_EQ(ReadBytes(path_), before);
    // A path inside a directory that does not exist fails with FileError rather than creating the
    // directory.
    EXPECT_THROW(SaveStructureFile((dir_ / "missing" / "x.csv").string(), kDefaultTexts, {}), FileError);
}

TEST(StructureFileParseTest, SecondFieldOfEachOfTheFirstNineLines) {
    std::string text =
        "Ox=,1\n"
        "Oy= 2\r"       // a blank separates fields too, any line ending
        "a=,\"3\"\r\n"  // quoted
        "b=,4,extra\r\n"
        "c=,\r\n"  // empty value
        "d=,6\r\n"
        "e=,7\r\n"
        "f=,8\r\n"
        "g=,9";  // last line without an ending
    // Only the second field of each line is kept: the quotes around 3 are removed, "extra" after 4
    // is dropped, and the empty fifth value stays empty.
    EXPECT_EQ(ParseStructureFile(text), (StructureInputTexts{"1", "2", "3", "4", "", "6", "7", "8", "9"}));
}

TEST(StructureFileParseTest, NineValuesOrNothing) {
    std::string full = kDefaultFile;
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"eight lines", full.substr(0, full.find("涵身"))},
        {"empty file", ""},
        {"label without value field",
         [&] {
             std::string t = full;
             // Removes ",8" so that this label has no value field at all, which differs from an
             // empty value.
             t.replace(t.find("O点切线左侧d1长=,8"), std::string("O点切线左侧d1长=,8").size(), "O点切线左侧d1长=");
             return t;
         }()},
        {"blank line among the nine", "\r\n" + full},
    };
    // Each case must be refused as a whole with FileError, never parsed in part.
    for (const auto& c : cases) EXPECT_THROW(ParseStructureFile(c.text), FileError) << c.name;
}

TEST_F(StructureFileTest, LoadingAMissingFileRaises) {
    // Loading a file that is not there fails with FileError.
    EXPECT_THROW(LoadStructureFile((dir_ / "nothing.csv").string()), FileError);
}
