// report, tunnel-report and profile-plot: the station and offset of a whole
// file of measured points, the tunnel check of a whole file, and the
// picture of a vertical-curve table.
#include <algorithm>
#include <string>

#include "answer_stream.h"
#include "automation/outputs/report_output.h"
#include "automation/outputs/report_plots.h"
#include "cli_support.h"
#include "commands.h"
#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/grid_file.h"
#include "core/formats/point_file.h"
#include "core/formats/samples.h"
#include "core/inverse/inverse_station.h"
#include "core/messages.h"
#include "core/reports/field_report.h"
#include "road_tables.h"
#include "section_options.h"
#include "workbook_output.h"

namespace setout::cli {

namespace {

struct ReportArgs {
    RoadArgs road;
    std::string points, out;
    // Each of these options is handed to AddRoadOptions, and the section tables to
    // AddSectionTableOptions.
    SectionTableArgs section;  // any of its tables given: the design surface and cut/fill of each point
};

struct TunnelReportArgs {
    RoadArgs road;
    std::string section, points, out, plot;
    // The tolerance is kept as text and parsed in RunTunnelReport, so a bad value gets the
    // data-input message and status 1.
    std::string tolerance = "0.1";
};

struct ProfilePlotArgs {
    std::string out, station;
    RoadArgs road;  // the profile and the equations
};

Json SideName(Side side) { return side == Side::Left ? "left" : "right"; }
// An empty optional becomes JSON null.
Json OrNull(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

// A point file that cannot be read ends the command with status 2 and the reader's text.
PointFile LoadPoints(const std::string& path) {
    try {
        return ReadPointFile(path);
    } catch (const FileError& e) {
        Fail(2, e.what());
    }
}

// Lists each bad line with its line number, its text and its reason, in the order given.
Json BadLines(const std::vector<BadPointLine>& lines) {
    Json list = Json::array();
    for (const BadPointLine& b : lines) list.push_back({{"line", b.line}, {"text", b.text}, {"reason", b.reason}});
    return list;
}

// Writes the report's table to --out and names the file in the answer.
void WriteOut(Json& answer, const std::string& out, const ReportTable& table, const char* done) {
    // Without --out, nothing is written and the answer gets no "out" key.
    if (out.empty()) return;
    FileSheet file(out);
    RunOutcome outcome;
    try {
        outcome = WriteReportTable(table, file.sheet, done);
    } catch (const SpreadsheetError&) {
        // A SpreadsheetError with an open failure recorded becomes status 2 with that text. Any
        // other is rethrown to RunCommand, which answers with status 1.
        if (!file.openFailure.empty()) Fail(2, file.openFailure);
        throw;
    }
    // Only the "out" member of Answer's object is copied into this answer.
    answer["out"] = Answer(file, outcome, msg::kDataInputError)["out"];
}

void WriteSvg(const std::string& path, const std::string& svg) {
    try {
        WriteFileAtomically(path, svg);
    } catch (const FileError& e) {
        Fail(2, e.what());
    }
}

std::string LoadPointText(const std::string& path) {
    try {
        return ReadTextFile(path);
    } catch (const FileError& e) {
        Fail(2, e.what());
    }
}

// One point of the report as it is printed.
void PrintPoint(AnswerStream& out, const StationOffsetRow& r, bool cutFill, const Road& road) {
    const InverseResult& v = r.result;
    // An optional field is written as its number or as null, so every item keeps the same keys.
    auto orNull = [&](const char* key, const std::optional<double>& value) {
        value ? out.Number(key, *value) : out.Null(key);
    };
    out.BeginItem();
    out.Text("name", r.point.name);
    out.Number("x", r.point.x);
    out.Number("y", r.point.y);
    orNull("z", r.point.z);
    out.Bool("found", v.found);
    if (v.found) {
        out.Number("station", road.Station(v.station));
        out.Text("chainage", road.Chainage(v.station));
        // With equations, the continuous station goes under "measure". "occurrence" is added only
        // when Occurrence gives a non-zero number.
        if (!road.equations().empty()) {
            out.Number("measure", v.station);
            if (const int occurrence = road.equations().Occurrence(v.station)) out.Integer("occurrence", occurrence);
        }
        out.Text("side", v.side == Side::Left ? "left" : "right");
        out.Number("offset", v.offset);
        out.Number("centre_x", v.centreX);
        out.Number("centre_y", v.centreY);
        orNull("design_elevation", r.designElevation);
        orNull("dz", r.dz);
        if (cutFill) orNull("cut_fill", r.cutFill);
    } else {
        // A point off the alignment has the same keys set to null, plus the fixed off-alignment
        // text.
        for (const char* key :
             {"station", "chainage", "side", "offset", "centre_x", "centre_y", "design_elevation", "dz"})
            out.Null(key);
        if (cutFill) out.Null("cut_fill");
        out.Text("text", msg::kPointOffAlignment);
    }
    out.EndItem();
}

// The points of a file at most: the lines that can hold one, counted
// exactly only when that bound is beyond a sheet.
long PointCount(const std::string& text) {
    // The bound is returned as it is while it stays below kMaxSheetRows; for example, a bound of
    // 500 needs no counting. Only a larger bound costs a second pass that counts the good lines
    // and ignores the bad ones.
    long bound = PointLineBound(text);
    if (bound < kMaxSheetRows) return bound;
    long count = 0;
    ForEachPointLine(
        text, [&](const MeasuredPoint&) { ++count; }, [](const BadPointLine&) {});
    return count;
}

// Each point is printed, and written to --out, as soon as it is found:
// neither the points nor the answers of a large file are held.
Json RunReport(const ReportArgs& a) {
    // Every road table, the point file and every section table is an input, so --out may match
    // none of them.
    CheckOutputFiles({a.out}, {a.road.alignment, a.road.profile, a.road.equations, a.points, a.section.templ,
                               a.section.superelevation, a.section.widening, a.section.slopes});
    const Road road(a.road);
    // The whole point file is read as text once. Points are parsed from it one line at a time.
    const std::string text = LoadPointText(a.points);
    std::optional<StationOffsetFinder> finder;
    try {
        // The finder is built before any output is opened, so a bad table ends the command before
        // a sheet exists.
        finder.emplace(road.alignment(), road.profile());
    } catch (const EmptyTableError&) {
        Fail(1, msg::kElementTableMissing);
    } catch (const std::exception& e) {
        Fail(1, e.what());  // as inverse reports a bad table
    }
    std::optional<LoadedSection> section;
    // Section tables are loaded only when one was given, and that alone turns on the cut/fill
    // column.
    if (a.section.any()) section.emplace(a.section, road);
    const bool cutFill = section.has_value();
    std::optional<FileSheet> file;
    std::optional<ReportSheet> sheet;
    if (!a.out.empty()) {
        file.emplace(a.out);
        try {
            // The sheet is opened with its heading and the point count from PointCount before any
            // point is searched for.
            sheet.emplace(file->sheet, StationOffsetHeading(cutFill), PointCount(text));
        } catch (const SpreadsheetError&) {
            if (!file->openFailure.empty()) Fail(2, file->openFailure);
            throw;
        }
    }
    // Points are printed into the "points" list as they are found. The summary is added after
    // every line has been read.
    AnswerStream& out = StreamedAnswer();
    out.BeginList("points");
    StationOffsetSummary s;
    std::vector<BadPointLine> badLines;
    try {
        ForEachPointLine(
            text,
            [&](const MeasuredPoint& p) {
                StationOffsetRow row = finder->Find(p);
                // Cut and fill are worked out only for points found on the alignment.
                if (section && row.result.found) AddCutFill(row, section->section());
                PrintPoint(out, row, cutFill, road);
                CountStationOffset(s, row);
                if (!sheet) return;
                // The station is replaced only after printing and counting, so those steps keep
                // the continuous station and only the table row gets the design one.
                if (row.result.found) row.result.station = road.Station(row.result.station);  // the table's 里程
                sheet->Add(StationOffsetCells(row, cutFill));
            },
            [&](const BadPointLine& b) { badLines.push_back(b); });
    } catch (const CliFailure&) {
        // A CliFailure keeps its own status and body after the sheet is discarded.
        if (file) file->sheet.Discard();  // a report cut short is not kept
        throw;
    } catch (const std::exception& e) {
        if (file) file->sheet.Discard();
        // Any other exception discards the sheet and ends the command with status 1 and the
        // exception's text.
        Fail(1, e.what());
    }
    Json answer{
        {"summary",
         {{"count", s.count}, {"found", s.found}, {"not_found", s.notFound}, {"bad_lines", BadLines(badLines)}}}};
    // Close finishes the sheet with the done text, and its outcome goes through Answer like
    // WriteOut's.
    if (sheet) answer["out"] = Answer(*file, sheet->Close(kStationReportDone), msg::kDataInputError)["out"];
    return answer;
}

// A group with count 0 has null for max and mean, because no value exists to report.
Json Figures(const BreakFigures& f) {
    return {{"count", f.count},
            {"max", f.count ? Json(f.max) : Json(nullptr)},
            {"mean", f.count ? Json(f.mean) : Json(nullptr)}};
}

Json RunTunnelReport(const TunnelReportArgs& a) {
    CheckOutputFiles({a.out, a.plot}, {a.road.alignment, a.road.profile, a.road.equations, a.section, a.points});
    const double tolerance = ParseArgument(a.tolerance, msg::kDataInputError);
    // !(tolerance >= 0) refuses negative values such as -0.1, and also NaN, which fails every
    // comparison.
    if (!(tolerance >= 0)) Fail(1, msg::kDataInputError);
    const Road roadTables(a.road);
    const TextGrid& road = roadTables.alignment();
    const TextGrid& profile = roadTables.profile();
    TextGrid section = LoadTableOrSample(a.section, SampleSection());
    PointFile file = LoadPoints(a.points);
    // The check needs Z: a point without one is a bad line.
    std::vector<BadPointLine> bad = file.badLines;
    // A point without Z is listed as a bad line rebuilt from its name, X and Y text. It stays in
    // file.points, which TunnelReport still gets.
    for (const MeasuredPoint& p : file.points)
        if (!p.z) bad.push_back({p.line, p.name + "," + p.xText + "," + p.yText, kPointMissingZ});
    // Sorting by line number puts the missing-Z lines among the parse failures in file order.
    std::sort(bad.begin(), bad.end(), [](const BadPointLine& l, const BadPointLine& r) { return l.line < r.line; });
    std::vector<TunnelReportRow> rows;
    try {
        // The rows stay in the order BeyondToleranceFirst gives for this tolerance. The points
        // list and the written table both use that order.
        rows = BeyondToleranceFirst(TunnelReport(road, profile, section, file.points), tolerance);
        // With equations each point's station is its design station.
        if (!roadTables.equations().empty())
            for (TunnelReportRow& r : rows)
                if (r.check.baseFound) r.check.station = MillimetreText(roadTables.Station(r.check.road.station));
    } catch (const EmptyTableError&) {
        Fail(1, msg::kElementTableMissing);
    } catch (const std::exception&) {
        Fail(1, msg::kInputDataError);  // the one-key window's message for any failure of its steps
    }
    Json points = Json::array();
    for (const TunnelReportRow& r : rows) {
        const TunnelCheck& c = r.check;
        auto station = TryParseNumber(c.station);
        // The offset is the amount read from the position text. It is null without a base point or
        // when that text is not a number.
        auto offset = c.baseFound ? TryParseNumber(ReadBreak(c.position).amount) : std::nullopt;
        // The kind shown is the failure text if there is one, else the check's kind, else its
        // result when the kind is empty.
        std::string kind = !r.failure.empty() ? r.failure : c.kind.empty() ? c.result : c.kind;
        points.push_back({{"name", r.point.name},
                          {"kind", kind},
                          {"amount", OrNull(c.amount)},
                          {"station", c.station},
                          {"chainage", station ? Json(ChainageText(*station)) : Json(nullptr)},
                          {"side", c.baseFound ? SideName(c.side) : Json(nullptr)},
                          {"offset", OrNull(offset)},
                          {"xn", c.baseFound ? Json(c.xn) : Json(nullptr)},
                          {"yn", c.baseFound ? Json(c.yn) : Json(nullptr)}});
    }
    // The summary is worked out from the same ordered rows and the same tolerance as the points
    // list.
    TunnelSummary s = SummarizeTunnel(rows, tolerance);
    Json answer{{"points", std::move(points)},
                {"summary",
                 {{"count", s.count},
                  {"over", Figures(s.over)},
                  {"under", Figures(s.under)},
                  {"beyond_tolerance", s.beyondTolerance},
                  {"not_found", s.notFound},
                  {"bad_lines", BadLines(bad)}}}};
    // The picture is written before the table and moved into place after
    // it, so that neither file is replaced when the other cannot be written.
    StagedFiles picture;
    if (!a.plot.empty()) {
        std::string svg;
        try {
            // The picture is built before any file is written. Any failure gives the input-data
            // message and status 1.
            svg = TunnelSectionSvg(section, rows, tolerance, "隧道断面超欠挖");
        } catch (const std::exception&) {
            Fail(1, msg::kInputDataError);
        }
        try {
            picture.Stage(a.plot, svg);
        } catch (const FileError& e) {
            Fail(2, e.what());
        }
    }
    // If WriteOut ends the command, Commit is never reached, so the file at --plot is not
    // replaced.
    WriteOut(answer, a.out, TunnelTable(rows, tolerance), kTunnelReportDone);
    if (!a.plot.empty()) {
        try {
            picture.Commit();
        } catch (const FileError& e) {
            Fail(2, e.what());
        }
        // "plot" is in the answer only after the picture has been moved into place.
        answer["plot"] = a.plot;
    }
    return answer;
}

Json RunProfilePlot(const ProfilePlotArgs& a) {
    CheckOutputFiles({a.out}, {a.road.profile, a.road.equations});
    // ProfileOnly builds the road from its profile and equations alone; no alignment is needed for
    // the picture.
    const Road road = Road::ProfileOnly(a.road);
    const TextGrid& profile = road.profile();
    std::optional<double> mark;
    // --station may be metres or chainage text. Measure turns it into the continuous station, and
    // a text it cannot read ends the command with the input-data message.
    if (!a.station.empty()) mark = road.Measure(a.station, msg::kInputDataError);
    ParsedProfile parsed(profile);
    // A profile that does not parse is refused before any picture is written.
    if (!parsed.valid()) Fail(1, msg::kInputDataError);
    WriteSvg(a.out, ProfileSvg(profile, mark, road.equations().empty() ? nullptr : &road.equations()));
    // "rows" counts the rows of the parsed profile.
    return Json{{"out", a.out}, {"rows", parsed.rows().size()}};
}

}  // namespace

void AddReportCommands(CLI::App& app, CommandRuns& runs) {
    auto rep = std::make_shared<ReportArgs>();
    CLI::App* r = app.add_subcommand("report", "Station and offset of every point of a point file");
    AddRoadOptions(*r, rep->road, false);
    r->add_option("--points", rep->points, "point file: name, X, Y[, Z] per line")->required();
    r->add_option("--out", rep->out, "output file, .xlsx or .csv");
    AddSectionTableOptions(*r, rep->section, false);
    runs[r] = [rep] { return RunReport(*rep); };

    auto tun = std::make_shared<TunnelReportArgs>();
    CLI::App* t = app.add_subcommand("tunnel-report", "One-key tunnel check of every point of a point file");
    AddRoadOptions(*t, tun->road, false);
    t->add_option("--section", tun->section, "tunnel section table file (GBK)");
    t->add_option("--points", tun->points, "point file: name, X, Y, Z per line")->required();
    t->add_option("--tolerance", tun->tolerance, "over/under-break tolerance in metres (default 0.1)");
    t->add_option("--out", tun->out, "output file, .xlsx or .csv");
    t->add_option("--plot", tun->plot, "section picture, .svg");
    runs[t] = [tun] { return RunTunnelReport(*tun); };

    auto plot = std::make_shared<ProfilePlotArgs>();
    CLI::App* p = app.add_subcommand("profile-plot", "Picture of the vertical-curve table's design line (SVG)");
    // profile-plot takes its table options from AddProfileOptions, not AddRoadOptions, which
    // matches the ProfileOnly road built in RunProfilePlot.
    AddProfileOptions(*p, plot->road, true);
    p->add_option("--station", plot->station, "a station marked on the line (metres or chainage text)");
    p->add_option("--out", plot->out, "picture file, .svg")->required();
    runs[p] = [plot] { return RunProfilePlot(*plot); };
}

}  // namespace setout::cli
