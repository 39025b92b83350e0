// report, tunnel-report and profile-plot: every point as the single
// commands answer it, the summaries, the outputs and the pictures.
#include <gtest/gtest.h>

#include <string>

#include <pugixml.hpp>

#include "core/alignment/chainage.h"
#include "core/formats/grid_file.h"
#include "core/formats/point_file.h"
#include "core/formats/samples.h"
#include "core/reports/field_report.h"
#include "run_cli.h"
#include "support/temp_dir.h"

using nlohmann::json;

namespace {

// A temporary directory whose files the tests write with Write and name on the command line with
// Quoted.
class ReportFiles : public setout::test::TempDir {
protected:
    // Writes the file and returns its quoted path for the command line.
    std::string Write(const std::string& name, const std::string& text) {
        WriteBytes(Path(name), text);
        return Quoted(name);
    }
    // The single quotes keep a path with spaces or non-ASCII names as one shell argument.
    std::string Quoted(const std::string& name) const { return "'" + Path(name) + "'"; }
};

// The sample alignment's window point, points near and far off the line, a
// remark and a bad line.
const char* kPoints =
    "点名 X Y Z\n"
    "P1 404491.729 598087.503 290.1\n"
    "B 404460.1 598044.1\n"
    "# a remark\n"
    "FAR 0 0 1\n"
    "BAD 404491.729\n"
    "Q,404416.78,597974.65,281\n";

// Counts every node that the XPath selects anywhere in the document.
int CountElements(const pugi::xml_document& doc, const char* xpath) {
    return static_cast<int>(doc.select_nodes(xpath).size());
}

}  // namespace

TEST_F(ReportFiles, ReportAnswersAsInverse) {
    CliRun r = RunCli("report --points " + Write("points.txt", kPoints));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    ASSERT_EQ(j["points"].size(), 4u);
    // The coordinates are written exactly as in the file, so inverse parses the same digits.
    const char* coords[][2] = {
        {"404491.729", "598087.503"}, {"404460.1", "598044.1"}, {"0", "0"}, {"404416.78", "597974.65"}};
    for (size_t i = 0; i < 4; ++i) {
        const json& p = j["points"][i];
        json one = RunCli(std::string("inverse --x ") + coords[i][0] + " --y " + coords[i][1]).json();
        SCOPED_TRACE(p["name"].get<std::string>());
        ASSERT_EQ(p["found"], one["found"]);
        // A point off the line has a null station and a fixed message in place of the result
        // fields.
        if (!one["found"]) {
            EXPECT_TRUE(p["station"].is_null());
            EXPECT_EQ(p["text"], "点不在线路范围内");
            continue;
        }
        EXPECT_EQ(p["station"], one["station"]);
        EXPECT_EQ(p["chainage"], one["chainage"]);
        EXPECT_EQ(p["side"], one["side"]);
        EXPECT_EQ(p["offset"], one["offset"]);
        EXPECT_EQ(p["centre_x"], one["x"]);
        EXPECT_EQ(p["centre_y"], one["y"]);
        EXPECT_EQ(p["design_elevation"], one["elevation"]);
        // B has no Z, so it must have no dz either.
        if (p["z"].is_null()) {
            EXPECT_TRUE(p["dz"].is_null());
        } else {
            // Compared exactly: dz is the file's Z minus the same design elevation that inverse
            // returns.
            EXPECT_EQ(p["dz"].get<double>(), p["z"].get<double>() - one["elevation"].get<double>());
        }
    }
    // P1 lies left of the line and above the design level.
    EXPECT_EQ(j["points"][0]["side"], "left");
    EXPECT_GT(j["points"][0]["dz"].get<double>(), 0);
    EXPECT_EQ(j["summary"]["count"], 4);
    EXPECT_EQ(j["summary"]["found"].get<int>() + j["summary"]["not_found"].get<int>(), 4);
    EXPECT_EQ(j["summary"]["bad_lines"],
              (json::array({{{"line", 6}, {"text", "BAD 404491.729"}, {"reason", "缺少坐标"}}})));
}

// What the report answered when it built one document of every point
// before printing it: the streamed answer must be the same JSON.
json ReportDocument(const std::string& text) {
    using namespace setout;
    // Parses the same text the CLI read, so both sides see the same points and bad lines.
    const PointFile file = ParsePointText(text);
    const std::vector<StationOffsetRow> rows = StationOffsetReport(SampleAlignment(), SampleProfile(), file.points);
    // An empty optional becomes JSON null rather than a missing key.
    auto orNull = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
    json points = json::array();
    for (const StationOffsetRow& r : rows) {
        const InverseResult& v = r.result;
        json p{
            {"name", r.point.name}, {"x", r.point.x}, {"y", r.point.y}, {"z", orNull(r.point.z)}, {"found", v.found}};
        // Every result key is set to null first, so a not-found row still carries all of them, as
        // the streamed output does.
        for (const char* key :
             {"station", "chainage", "side", "offset", "centre_x", "centre_y", "design_elevation", "dz"})
            p[key] = nullptr;
        if (v.found) {
            p.update({{"station", v.station},
                      {"chainage", ChainageText(v.station)},
                      {"side", v.side == Side::Left ? "left" : "right"},
                      {"offset", v.offset},
                      {"centre_x", v.centreX},
                      {"centre_y", v.centreY},
                      {"design_elevation", orNull(r.designElevation)},
                      {"dz", orNull(r.dz)}});
        } else {
            p["text"] = "点不在线路范围内";
        }
        points.push_back(p);
    }
    const StationOffsetSummary s = SummarizeStationOffsets(rows);
    json bad = json::array();
    for (const BadPointLine& b : file.badLines)
        bad.push_back({{"line", b.line}, {"text", b.text}, {"reason", b.reason}});
    // Key order does not matter: the two documents are compared as parsed JSON.
    return {{"points", points},
            {"summary", {{"count", s.count}, {"found", s.found}, {"not_found", s.notFound}, {"bad_lines", bad}}}};
}

// Extends kPoints with awkward lines. The CLI's streamed JSON must parse to exactly what
// ReportDocument builds from the same text.
TEST_F(ReportFiles, StreamedReportIsTheDocument) {
    // Names that must be escaped, whole numbers, a point far off, points
    // without Z, bad lines between points, CR LF and a last line without
    // its end.
    const std::string text = std::string(kPoints) +
                             "a \"quoted\" \\name,404460,598044\r\n"
                             "\x01ctl\t404460.3\t598044.3\t1e-7\n"
                             "中桩,404416.79,597974.66,281\n"
                             "BAD2,x,1\n"
                             "=SUM(A1),404491.7,598087.5,-0\n"
                             "BIG,1e300,-1e300,1e300";
    CliRun r = RunCli("report --points " + Write("points.txt", text));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.json(), ReportDocument(text));
    // The streamed answer must end with a newline.
    EXPECT_EQ(r.out.back(), '\n');

    // With --out, the answer is the same document plus an "out" key holding the path.
    CliRun withOut = RunCli("report --points " + Quoted("points.txt") + " --out " + Quoted("r.csv"));
    ASSERT_EQ(withOut.status, 0) << withOut.out;
    json expected = ReportDocument(text);
    expected["out"] = Path("r.csv");
    EXPECT_EQ(withOut.json(), expected);
}

TEST_F(ReportFiles, ReportToAWorkbookAndRefusals) {
    std::string points = Write("points.txt", kPoints);
    CliRun r = RunCli("report --points " + points + " --out " + Quoted("report.csv"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.json()["out"], Path("report.csv"));
    std::string csv = setout::ReadTextFile(Path("report.csv"));
    // Matches the header and cell values as substrings, so the column order after 里程 and the row
    // endings are not checked here.
    EXPECT_NE(csv.find("点名,X,Y,Z,里程"), std::string::npos);
    EXPECT_NE(csv.find("K0+120.000"), std::string::npos);
    EXPECT_NE(csv.find("点不在线路范围内"), std::string::npos);

    std::string tunnel = Write("t.txt", "T1,404481.28,598092.984,289.575\n");
    CliRun t = RunCli("tunnel-report --points " + tunnel + " --out " + Quoted("t.csv"));
    ASSERT_EQ(t.status, 0) << t.out;
    // Exact bytes: comma-separated cells, CR LF after every row, including the last.
    EXPECT_EQ(setout::ReadTextFile(Path("t.csv")),
              "点名,X,Y,Z,结果,超欠挖,数值,里程,桩号,位置,Xn,Yn,超限\r\n"
              "T1,404481.28,598092.984,289.575,欠挖=0.546,欠挖,0.546,120,K0+120.000,右边距=4.8,7.395,4.8,是\r\n");
    // The plot path is the points file, so this is refused as an output over an input.
    EXPECT_EQ(RunCli("tunnel-report --points " + tunnel + " --plot " + tunnel).status, 1);

    CliRun over = RunCli("report --points " + points + " --out " + points);
    EXPECT_EQ(over.status, 1);
    // The refused run must leave the points file exactly as written.
    EXPECT_EQ(setout::ReadTextFile(Path("points.txt")), kPoints);
    // A points file that does not exist is a file fault (status 2).
    EXPECT_EQ(RunCli("report --points " + Quoted("missing.txt")).status, 2);
}

TEST_F(ReportFiles, TunnelReportAnswersAsTunnel) {
    std::string text = "name,X,Y,Z\n";
    const char* xy[] = {"404481.28,598092.984", "404485,598088", "404478,598096.5"};
    int k = 0;
    for (const char* z : {"274", "284", "287.5", "289.575", "291"})
        for (const char* p : xy) text += "T" + std::to_string(++k) + "," + p + "," + z + "\n";
    text += "NOZ,404481.28,598092.984\nOFF,404400,598000,280\n";
    CliRun r = RunCli("tunnel-report --points " + Write("t.txt", text) + " --tolerance 0.2 --plot " + Quoted("s.svg"));
    ASSERT_EQ(r.status, 0) << r.out;
    json j = r.json();
    ASSERT_EQ(j["points"].size(), 16u);
    int over = 0, under = 0, beyond = 0;
    bool beyondGroup = true;
    for (const json& p : j["points"]) {
        std::string name = p["name"];
        SCOPED_TRACE(name);
        // The inputs are recovered from the name: Tk uses xy[(k−1) % 3] and zs[(k−1) / 3]. For
        // example, T8 → "404485,598088" at 287.5.
        std::string xyText = name == "OFF" ? "404400,598000" : xy[(std::stoi(name.substr(1)) - 1) % 3];
        std::string z = name == "OFF" ? "280" : std::to_string(0);
        if (name != "OFF") {
            const char* zs[] = {"274", "284", "287.5", "289.575", "291"};
            z = zs[(std::stoi(name.substr(1)) - 1) / 3];
        }
        size_t comma = xyText.find(',');
        json one =
            RunCli("tunnel --x " + xyText.substr(0, comma) + " --y " + xyText.substr(comma + 1) + " --z " + z).json();
        // Where tunnel gives an empty kind, the report's kind must equal tunnel's result text
        // instead.
        EXPECT_EQ(p["kind"], one["kind"] == "" ? one["result"] : one["kind"]);
        EXPECT_EQ(p["amount"], one["amount"]);
        EXPECT_EQ(p["station"], one["station"]);
        EXPECT_EQ(p["chainage"], one["chainage"]);
        EXPECT_EQ(p["side"], one["side"]);
        if (!one["section"].is_null()) {
            EXPECT_EQ(p["xn"], one["section"]["xn"]);
            EXPECT_EQ(p["yn"], one["section"]["yn"]);
        }
        // The threshold is the --tolerance 0.2 given on the command line.
        bool isBeyond = p["amount"].is_number() && p["amount"].get<double>() > 0.2;
        if (isBeyond) {
            EXPECT_TRUE(beyondGroup) << "beyond-tolerance points come first";
        }
        // Stays true only while every point so far is beyond tolerance, so a beyond point after
        // any other one fails the check above.
        beyondGroup = beyondGroup && isBeyond;
        over += p["kind"] == "超挖";
        under += p["kind"] == "欠挖";
        beyond += isBeyond;
    }
    const json& s = j["summary"];
    EXPECT_EQ(s["count"], 16);
    EXPECT_EQ(s["over"]["count"], over);
    EXPECT_EQ(s["under"]["count"], under);
    EXPECT_EQ(s["beyond_tolerance"], beyond);
    // Every point that is neither 超挖 nor 欠挖 counts as not found.
    EXPECT_EQ(s["not_found"], 16 - over - under);
    EXPECT_EQ(s["bad_lines"][0]["line"], 17);
    EXPECT_EQ(s["bad_lines"][0]["reason"], "缺少高程");

    // The picture: one path per section row, one mark per point that
    // reached the section frame.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(Path("s.svg").c_str()));
    EXPECT_EQ(CountElements(doc, "//path[@class='outline']"), 5);
    int placed = 0;
    for (const json& p : j["points"]) placed += !p["xn"].is_null();
    EXPECT_EQ(CountElements(doc, "//circle[@class='point']"), placed);
    // At least one point mark is drawn in that red fill.
    EXPECT_GT(CountElements(doc, "//circle[@fill='#d62728']"), 0);
}

TEST_F(ReportFiles, ProfilePlot) {
    CliRun r = RunCli("profile-plot --station K3+500 --out " + Quoted("p.svg"));
    ASSERT_EQ(r.status, 0) << r.out;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(Path("p.svg").c_str()));
    // Three curves of the sample and the four grades around them.
    EXPECT_EQ(CountElements(doc, "//path[@class='curve']"), 3);
    EXPECT_EQ(CountElements(doc, "//path[@class='grade']"), 4);
    EXPECT_EQ(CountElements(doc, "//circle[@class='pvi']"), 3);
    std::string first = doc.select_node("//text[@class='pvi-label']").node().child_value();
    // The first PVI label gives its station, elevation and radius, each with its own rounding.
    EXPECT_EQ(first, "K3+030.000 H=427.680 R=2000");
    EXPECT_EQ(std::string(doc.select_node("//text[@class='grade-label']").node().child_value()), "i=5.000%");
    EXPECT_EQ(CountElements(doc, "//text[@class='mark']"), 1);

    setout::TextGrid bad = setout::SampleProfile();
    // "5%" in cell (1, 1) makes the profile unreadable as a table, giving status 1.
    bad.setCell(1, 1, "5%");
    setout::SaveGridFile(bad, Path("bad.log"));
    EXPECT_EQ(RunCli("profile-plot --profile " + Quoted("bad.log") + " --out " + Quoted("q.svg")).status, 1);
    // bad.log as both input and output is refused with status 1, before the bad table matters.
    EXPECT_EQ(RunCli("profile-plot --profile " + Quoted("bad.log") + " --out " + Quoted("bad.log")).status, 1);
}
