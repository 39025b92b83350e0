// setout-cli on careless input: every answer is valid JSON with the right
// status, whatever the bytes of the arguments and whatever the paths name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "run_cli.h"
#include "support/temp_dir.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// An argument holding the given bytes, written in octal for the shell's
// printf so that any byte passes through.
std::string Bytes(const std::string& bytes) {
    std::string octal;
    for (unsigned char c : bytes) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\%03o", c);
        octal += buf;
    }
    return "\"$(printf '" + octal + "')\"";
}

using CliPaths = setout::test::TempDir;

}  // namespace

TEST(CliArguments, BytesThatAreNotUtf8GiveValidJson) {
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"point --station " + Bytes("12\xb0"), 1},       // a stray byte in a number
        {"inverse --x " + Bytes("\xff") + " --y 1", 1},  // echoed in the error text
        {"point --station 120 --alignment " + Bytes("/nonexistent/\xcf\xdf\xc2\xb7.txt"), 2},  // a GBK file name
    };
    for (const Case& c : cases) {
        CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        json j;
        ASSERT_NO_THROW(j = r.json()) << r.out;
        EXPECT_TRUE(j.contains("error")) << r.out;
    }
}

TEST(CliArguments, ResultsThatAreNotFiniteAreErrors) {
    const char* cases[] = {
        "point --station 120 --angle 1e308", "tunnel --x 404481.28 --y 598092.984 --z 1e200",
        "section --x0 0 --y0 0 --z0 0 --xa 1e200 --ya 0 --za 0 --side left",
        "elevation --station 1e300",  // no chainage text in whole millimetres
    };
    for (const char* args : cases) {
        CliRun r = RunCli(args);
        EXPECT_EQ(r.status, 1) << args;
        ASSERT_NO_THROW(r.json()) << r.out;
        EXPECT_TRUE(r.json().contains("error")) << args << ": " << r.out;
    }
    // Straight above the base point the horizontal distance is 0, not a failure.
    CliRun above = RunCli("section --x0 3.3 --y0 7.1 --z0 0.7 --xa 3.3 --ya 7.1 --za 5.3 --side left");
    ASSERT_EQ(above.status, 0) << above.out;
    EXPECT_EQ(above.json()["yn"], 0.0);
}

TEST_F(CliPaths, FolderAsTableIsAFileError) {
    const std::string folder = Path("竖曲线.ini");
    fs::create_directory(folder);
    for (const std::string& args :
         {"elevation --station 100 --profile '" + folder + "'", "point --station 120 --alignment '" + folder + "'",
          "inverse --x 404491.729 --y 598087.503 --alignment '" + folder + "'",
          "tunnel --x 404481.28 --y 598092.984 --z 289.575 --section '" + folder + "'"}) {
        CliRun r = RunCli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.json().value("error", "").find("竖曲线.ini"), std::string::npos) << r.out;
    }
}

TEST_F(CliPaths, Utf8TableIsRead) {
    const std::string path = Path("utf8.csv");
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << setout::FormatGridText(setout::SampleAlignment());
    CliRun r = RunCli("point --station 120 --alignment '" + path + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.json()["text"]["left_x"], "404485.53");
}

TEST_F(CliPaths, BadTablesEndWithAnError) {
    setout::TextGrid huge = setout::SampleAlignment();
    huge.setCell(1, 2, "1e14");
    huge.setCell(2, 2, "1.0000000001e14");
    std::string nul = setout::FormatGridText(setout::SampleAlignment());
    nul[40] = '\0';
    struct Case {
        std::string bytes;
        int status;
        std::string error;
    } cases[] = {
        {setout::FormatGridText(huge), 1, "里程数值过大，无法按毫米步长反算（第2行）"},
        {nul, 2, "无法读取文件“" + Path("t.csv") + "”：内容不是GBK编码的文本"},
    };
    for (const Case& c : cases) {
        WriteBytes(Path("t.csv"), c.bytes);
        CliRun r = RunCli("inverse --x 404491.729 --y 598087.503 --alignment '" + Path("t.csv") + "'");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.json(), (json{{"error", c.error}})) << r.out;
    }
}
