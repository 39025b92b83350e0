/*
 * Checks the dxf-info command against drawings and expected-value JSON files in the
 * SETOUT_DXF_FIXTURES folder, and against inputs built on the spot: a minimal drawing, a directory
 * and a FIFO. Each test runs the command through RunCli, parses its JSON, and compares version,
 * layers, entity counts, skipped entity names, extents, texts and UCS, either field by field or
 * against the stored JSON. Every unreadable input must give status 2 and an error containing a
 * given fragment.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_cli.h"

using nlohmann::json;

namespace {

// The single quotes keep a name with spaces, such as "no such file.dxf", as one argument in the
// command string.
std::string Fixture(const std::string& name) { return "'" + std::string(SETOUT_DXF_FIXTURES) + "/" + name + "'"; }

json Expected(const std::string& stem) {
    std::ifstream in(std::string(SETOUT_DXF_FIXTURES) + "/" + stem + ".json");
    // json::parse throws on a missing or malformed expectation file, which fails the test rather
    // than comparing against nothing.
    return json::parse(in);
}

}  // namespace

TEST(CliDxfInfo, DescribesADrawing) {
    CliRun r = RunCli("dxf-info --file " + Fixture("entities_r2000.dxf"));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    json want = Expected("entities_r2000");
    // The keys in the order of the contract (the parser sorts them, so
    // look at the text).
    size_t at = 0;
    // Each key is searched from where the previous one was found, so finding all of them proves
    // their order; one missing key sets at to npos, and every later search then fails as well.
    for (const char* key : {"\"version\"", "\"codepage\"", "\"layers\"", "\"counts\"", "\"skipped\"", "\"extents\"",
                            "\"texts\"", "\"ucs\""}) {
        size_t found = r.out.find(key, at);
        EXPECT_NE(found, std::string::npos) << key;
        at = found;
    }
    EXPECT_EQ(j["version"], "AC1015");
    EXPECT_EQ(j["codepage"], "ANSI_936");
    // The first layer reported is layer "0", colour 7, visible.
    EXPECT_EQ(j["layers"][0], (json{{"name", "0"}, {"color", 7}, {"visible", true}}));
    bool offHidden = false;
    for (const json& l : j["layers"])
        if (l["name"] == "关闭") offHidden = l["visible"] == false && l["color"] == 3;
    EXPECT_TRUE(offHidden);
    EXPECT_EQ(j["counts"], want["counts"]);
    // An empty object means every entity in the drawing was of a kind the reader handles.
    EXPECT_EQ(j["skipped"], json::object());
    // Only x and y of each corner are compared, to within 1e-9, rather than for exact equality.
    for (const char* end : {"min", "max"})
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(j["extents"][end][k].get<double>(), want["extents"][end][k].get<double>(), 1e-9) << end;
    EXPECT_EQ(j["texts"], want["texts"]);
    EXPECT_EQ(j["texts"][2], "第一行\n第二行 末1/2");
    EXPECT_EQ(j["ucs"],
              (json{{"origin", {1000.0, 2000.0, 0.0}}, {"xaxis", {0.0, 1.0, 0.0}}, {"yaxis", {-1.0, 0.0, 0.0}}}));
}

// A drawing AutoCAD 2018 saved: the extents of its geometry as ezdxf's
// bounding box gives them (its header's $EXTMIN/$EXTMAX are stale).
TEST(CliDxfInfo, AutoCadDrawingHasTheExtentsEzdxfGives) {
    CliRun r = RunCli("dxf-info --file " + Fixture("real/autocad_3dface_r2018.dxf"));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json(), want = Expected("real/autocad_3dface_r2018");
    EXPECT_EQ(j["version"], "AC1032");
    EXPECT_EQ(j["skipped"], json::object());
    for (const char* end : {"min", "max"})
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(j["extents"][end][k].get<double>(), want["extents"][end][k].get<double>(), 1e-9) << end;
}

// The least a DXF can be: one empty ENTITIES section, no header. Bytes that
// are no UTF-8 in names the reader does not know still give valid JSON.
TEST(CliDxfInfo, EmptyDrawing) {
    std::string path = testing::TempDir() + "empty.dxf";
    // The single entity's type name holds two bytes that are not valid UTF-8, so the reader has to
    // skip it and still print it.
    std::ofstream(path) << "  0\nSECTION\n  2\nENTITIES\n  0\nH\xFF\xFE\n  0\nENDSEC\n  0\nEOF\n";
    CliRun r = RunCli("dxf-info --file '" + path + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    // With no header, the version falls back to AC1009 and the codepage is empty.
    EXPECT_EQ(j["version"], "AC1009");
    EXPECT_EQ(j["codepage"], "");
    EXPECT_EQ(j["layers"], (json::array({{{"name", "0"}, {"color", 7}, {"visible", true}}})));
    EXPECT_EQ(j["counts"], json::object());
    // Each invalid byte comes out as U+FFFD, which keeps the output valid JSON.
    EXPECT_EQ(j["skipped"], (json{{"H\uFFFD\uFFFD", 1}}));
    // No geometry gives null extents, not a zero-sized box.
    EXPECT_EQ(j["extents"], nullptr);
    EXPECT_EQ(j["texts"], json::array());
    EXPECT_EQ(j["ucs"]["xaxis"], (json{1.0, 0.0, 0.0}));
}

TEST(CliDxfInfo, UnreadableFiles) {
    struct Case {
        std::string file, words;
    } cases[] = {
        {Fixture("truncated.dxf"), "第10行"},
        {Fixture("binary.dxf"), "二进制"},
        {Fixture("no such file.dxf"), "无法打开"},
        {Fixture("make_fixtures.py"), "第1行"},
    };
    // Only a fragment of each message is checked: the line where reading stopped, or words about a
    // binary file or a failed open.
    for (const Case& c : cases) {
        CliRun r = RunCli("dxf-info --file " + c.file);
        EXPECT_EQ(r.status, 2) << c.file;
        std::string error = r.json()["error"];
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
}

TEST(CliDxfInfo, RefusesWhatIsNoFile) {
    // A FIFO with no writer would block a reader that waits on it.
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("setout-dxf-cli-" + std::to_string(::getpid()));
    // create_directories makes a directory whose name ends in .dxf, so the path exists but is no
    // regular file.
    fs::create_directories(dir / "图形.dxf");
    ASSERT_EQ(::mkfifo((dir / "pipe.dxf").c_str(), 0600), 0);
    // Both the directory and the FIFO must be refused with the same status and open error.
    for (const char* name : {"图形.dxf", "pipe.dxf"}) {
        CliRun r = RunCli("dxf-info --file '" + (dir / name).string() + "'");
        EXPECT_EQ(r.status, 2) << name;
        std::string error = r.json()["error"];
        EXPECT_NE(error.find("无法打开文件"), std::string::npos) << error;
    }
    fs::remove_all(dir);
}
