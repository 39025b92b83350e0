// landxml-import, landxml-export and jd: alignments in and out of the
// line-element table.
#include <filesystem>
#include <memory>
#include <string>

#include "cli_support.h"
#include "commands.h"
#include "core/alignment/alignment.h"
#include "core/alignment/chainage.h"
#include "core/alignment/station_equations.h"
#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"
#include "core/formats/landxml.h"
#include "core/formats/samples.h"
#include "core/tools/intersection_table.h"

namespace setout::cli {

namespace {

// Options of landxml-import. An empty string means an optional output was not given.
struct ImportArgs {
    std::string file, name, outAlignment, outProfile, outEquations;
};

struct ExportArgs {
    std::string alignment, profile, equations, name, out;
};

struct JdArgs {
    std::string file, outAlignment;
};

// Saves a grid through SaveGridFile. A FileError ends the command with status 2 and the error's
// text.
void Save(const TextGrid& grid, const std::string& path) {
    try {
        SaveGridFile(grid, path);
    } catch (const FileError& e) {
        Fail(2, e.what());
    }
}

// Runs a step that reads or writes files and checks content: a file that
// cannot be read or written ends with status 2, content that does not fit
// with status 1.
template <typename Step>
auto Guarded(Step step) {
    // The return type follows the step, so the caller gets the step's value. A step with nothing
    // to return gives 0 so that it still has a type.
    try {
        return step();
    } catch (const FileError& e) {
        // Fail never returns, so neither catch branch needs a value to return.
        Fail(2, e.what());
    } catch (const DataError& e) {
        Fail(1, e.what());
    }
}

// landxml-import checks the outputs before anything is read. It then reads the chosen alignment,
// turns it to design stations when an equation table is asked for, stages every table and commits
// them together.
Json RunImport(const ImportArgs& a) {
    // Options that were not given are empty names, and the check skips them, so only the tables
    // asked for are compared with the LandXML file.
    CheckOutputFiles({a.outAlignment, a.outProfile, a.outEquations}, {a.file});
    LandXmlImport in = Guarded([&] { return ReadLandXmlFile(a.file, a.name); });
    // With a table for the equations the tables take design stations;
    // without, they keep the file's continuous stations, with a warning.
    if (!a.outEquations.empty())
        Guarded([&] {
            // Inside Guarded, a DataError from the conversion ends the command with status 1 and a
            // FileError with status 2.
            UseDesignStations(in);
            return 0;
        });
    // This warning covers only a profile that was asked for, has no rows and was not refused. A
    // refused profile gets its own warning just below instead.
    if (!a.outProfile.empty() && in.profileRows == 0 && !in.profileRefused)
        in.warnings.push_back("路线没有可用的纵断面（ProfAlign），竖曲线表为空");
    // Both tables are written before either replaces its file, so that a
    // table that cannot be written leaves the other file as it was too. A
    // refused profile writes no table: a file already there stays as it was.
    if (!a.outProfile.empty() && in.profileRefused) in.warnings.push_back("竖曲线表文件未写入：" + a.outProfile);
    try {
        StagedFiles files;
        // Each table's UTF-8 text is turned to GBK before staging, which matches the GBK table
        // files the other commands read.
        files.Stage(a.outAlignment, Utf8ToGbk(FormatGridText(in.elements)));
        if (!a.outProfile.empty() && !in.profileRefused)
            files.Stage(a.outProfile, Utf8ToGbk(FormatGridText(in.profile)));
        if (!a.outEquations.empty()) files.Stage(a.outEquations, Utf8ToGbk(FormatGridText(in.equations)));
        files.Commit();
    } catch (const FileError& e) {
        Fail(2, e.what());
    }
    // rowCount() − 1 leaves out the first row, so a table of 5 rows reports 4 elements. The same
    // holds for the equations count below.
    Json answer{{"alignment", in.name},
                {"elements", in.elements.rowCount() - 1},
                {"pvis", in.profileRows},
                {"warnings", in.warnings}};
    // "equations" is in the answer only when an equation table was written.
    if (!a.outEquations.empty()) answer["equations"] = in.equations.rowCount() - 1;
    return answer;
}

// landxml-export loads a profile table and an equation table only when they are named. Otherwise
// it passes null pointers, so WriteLandXmlFile gets the alignment alone.
Json RunExport(const ExportArgs& a) {
    CheckOutputFiles({a.out}, {a.alignment, a.profile, a.equations});
    TextGrid alignment = LoadTableOrSample(a.alignment, SampleAlignment());
    std::unique_ptr<TextGrid> equations;
    if (!a.equations.empty())
        equations = std::make_unique<TextGrid>(LoadTableOrSample(a.equations, EmptyEquationTable(0)));
    std::unique_ptr<TextGrid> profile;
    if (!a.profile.empty()) profile = std::make_unique<TextGrid>(LoadTableOrSample(a.profile, SampleProfile()));
    // Without --name, the alignment file's name without its folder and extension is used, so
    // "roads/A1.txt" gives "A1".
    std::string name = a.name.empty() ? std::filesystem::path(a.alignment).stem().string() : a.name;
    Guarded([&] {
        WriteLandXmlFile(a.out, alignment, profile.get(), name, equations.get());
        return 0;
    });
    // The element count here comes from CountElementRows, not from rowCount() − 1 as in the
    // import.
    return Json{{"file", a.out}, {"elements", CountElementRows(alignment)}};
}

// jd converts an intersection-point table into a line-element table. It lists each main point with
// its station, its chainage text and its coordinates.
Json RunJd(const JdArgs& a) {
    CheckOutputFiles({a.outAlignment}, {a.file});
    // The empty intersection table stands in only when no file name is given.
    TextGrid table = LoadTableOrSample(a.file, EmptyIntersectionTable(0));
    IntersectionConversion c = Guarded([&] { return ConvertIntersectionTable(table); });
    // The element table is saved before the answer is built. If saving fails, the command ends
    // with status 2 and no main points are printed.
    Save(c.elements, a.outAlignment);
    Json points = Json::array();
    for (const MainPoint& p : c.mainPoints)
        points.push_back(Json{{"jd", p.jd},
                              {"name", p.name},
                              {"station", p.station},
                              {"chainage", ChainageText(p.station)},
                              {"x", p.x},
                              {"y", p.y}});
    return Json{{"elements", c.elements.rowCount() - 1}, {"main_points", points}, {"warnings", c.warnings}};
}

}  // namespace

void AddExchangeCommands(CLI::App& app, CommandRuns& runs) {
    // Each sub-command's arguments live in a shared_ptr captured by its run lambda. CLI11 fills
    // the same object that the lambda later reads, after parsing.
    auto imp = std::make_shared<ImportArgs>();
    CLI::App* i =
        app.add_subcommand("landxml-import", "Line-element and vertical-curve tables from a LandXML 1.2 file");
    i->add_option("--file", imp->file, "LandXML file")->required();
    i->add_option("--name", imp->name, "alignment name (needed when the file holds several)");
    i->add_option("--out-alignment", imp->outAlignment, "line-element table file to write (GBK)")->required();
    i->add_option("--out-profile", imp->outProfile, "vertical-curve table file to write (GBK)");
    i->add_option("--out-equations", imp->outEquations,
                  "station-equation table file to write (GBK); the tables then hold design stations");
    // runs is keyed by the sub-command's App pointer, and RunCommand calls the lambda of the one
    // given.
    runs[i] = [imp] { return RunImport(*imp); };

    auto exp = std::make_shared<ExportArgs>();
    CLI::App* e =
        app.add_subcommand("landxml-export", "A line-element table (and vertical-curve table) as LandXML 1.2");
    e->add_option("--alignment", exp->alignment, "line-element table file (GBK)")->required();
    e->add_option("--profile", exp->profile, "vertical-curve table file (GBK)");
    e->add_option("--equations", exp->equations,
                  "station-equation table file (GBK): the tables hold design stations, written with StaEquation");
    e->add_option("--name", exp->name, "alignment name (default: the table file's name)");
    e->add_option("--out", exp->out, "LandXML file to write")->required();
    runs[e] = [exp] { return RunExport(*exp); };

    auto jd = std::make_shared<JdArgs>();
    CLI::App* j = app.add_subcommand("jd", "Intersection-point table (交点法) to a line-element table");
    j->add_option("--file", jd->file, "intersection-point table file (GBK)")->required();
    j->add_option("--out-alignment", jd->outAlignment, "line-element table file to write (GBK)")->required();
    runs[j] = [jd] { return RunJd(*jd); };
}

}  // namespace setout::cli
