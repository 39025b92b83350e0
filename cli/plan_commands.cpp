// plan and draw: the road's plan as a DXF drawing, and the drawing
// assistant's chain of lines from a workbook's coordinates.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "automation/cad/cad_canvas.h"
#include "automation/cad/plan_drawing.h"
#include "automation/dxf/dxf_writer.h"
#include "cli_support.h"
#include "commands.h"
#include "core/errors.h"
#include "road_tables.h"

namespace setout::cli {

namespace {

// Options of plan. tick and label default to 20 and 100 metres, the values the help texts name.
struct PlanArgs {
    std::string alignment, equations, out;
    double tick = 20, label = 100;
};

// Options of draw. The start row defaults to 2, the column to 1 and the text height to 5. A count
// of 0 is only a default; whether --count was given is checked from the option itself.
struct DrawArgs {
    std::string sheet, out;
    int row = 2, col = 1, count = 0;
    bool automatic = false;
    int originX = 0, originY = 0;
    int remarksRow = 0, remarksCol = 0;
    int textHeight = 5;
};

// A FileError while writing the DXF ends the command with status 2 and its text.
void WriteDrawing(const drawing::Drawing& d, const std::string& out) {
    try {
        drawing::WriteDxfFile(d, out);
    } catch (const FileError& e) {
        Fail(2, e.what());
    }
}

// plan builds RoadArgs from only the alignment and the equations, so no profile is loaded. It
// draws into an empty Drawing and then writes it.
Json RunPlan(const PlanArgs& a) {
    CheckOutputFiles({a.out}, {a.alignment, a.equations});
    RoadArgs roadArgs;
    roadArgs.alignment = a.alignment;
    roadArgs.equations = a.equations;
    const Road road(roadArgs);
    // AddPlan gets null when there are no equations. Otherwise it gets a pointer into road, which
    // lives until this function returns.
    const StationEquations* equations = road.equations().empty() ? nullptr : &road.equations();
    drawing::Drawing d;
    drawing::PlanSummary summary = drawing::AddPlan(d, road.alignment(), {a.tick, a.label, equations});
    WriteDrawing(d, a.out);
    return Json{{"file", a.out}, {"entities", summary.entities}, {"length", summary.length}};
}

// draw reads the workbook into memory and fits each setting into the window's limits. It draws
// into an in-memory CAD, and only a completed run is written.
Json RunDraw(const DrawArgs& a) {
    CheckOutputFiles({a.out}, {a.sheet});
    MemorySheetSource sheets;
    try {
        // A workbook that cannot be read ends the command with status 2 and the reader's text.
        sheets.sheet = ReadWorkbookFile(a.sheet);
    } catch (const SpreadsheetError& e) {
        Fail(2, e.what());
    }
    // The window's fields bring a value outside their limits to the nearer
    // limit; a count below 2 is refused rather than raised.
    AssistantSettings s;
    s.originX = a.originX;
    s.originY = a.originY;
    s.startRow = kStartRowLimits.Clamp(a.row);
    s.startColumn = kStartColumnLimits.Clamp(a.col);
    s.textHeight = kTextHeightLimits.Clamp(a.textHeight);
    // Remarks are on when either remark row or column is above 0, and the two options need each
    // other. Each value is clamped like the start cell, so 0 would become the lower limit.
    s.remarks = a.remarksRow > 0 || a.remarksCol > 0;
    s.remarkCell = {kStartRowLimits.Clamp(a.remarksRow), kStartColumnLimits.Clamp(a.remarksCol)};
    std::vector<std::string> messages;
    AssistantHooks hooks;
    // Messages given during the drawing are kept in order, and their second argument is dropped.
    hooks.message = [&messages](const std::string& text, const std::string&) { messages.push_back(text); };
    if (a.automatic) {
        // With --auto, the count searched from the start cell is clamped both ways, so a found
        // count below the minimum is raised instead of refused.
        s.count = kCountLimits.Clamp(SearchCoordinateCount(sheets, s.startRow, s.startColumn, hooks));
    } else {
        if (a.count < kCountLimits.minimum) Fail(1, msg::kTooFewPoints);
        // Only the upper limit can act here, since a count below the minimum has already failed.
        s.count = kCountLimits.Clamp(a.count);
    }
    MemoryCad cad;
    CadCanvas canvas(cad);
    DrawResult result = DrawCoordinateRun(sheets, s, canvas, hooks);
    if (!result.completed) {
        // What was said on the way ("错误--未打开Excel" for a cell that is no
        // number) goes to stderr; the answer is what stopped the drawing.
        for (size_t i = 0; i + 1 < messages.size(); ++i) std::cerr << messages[i] << '\n';
        Fail(1, result.message);
    }
    // Only after a completed run is cad.drawing, which holds what the canvas drew, written to
    // --out.
    WriteDrawing(*cad.drawing, a.out);
    return Json{{"file", a.out}, {"lines", result.lines}, {"texts", result.texts}};
}

}  // namespace

void AddPlanCommands(CLI::App& app, CommandRuns& runs) {
    auto plan = std::make_shared<PlanArgs>();
    CLI::App* p = app.add_subcommand("plan", "The road's plan as a DXF drawing: centre line, stations, main points");
    p->add_option("--alignment", plan->alignment, "line-element table file (GBK); the sample road when omitted");
    p->add_option("--equations", plan->equations,
                  "station-equation table file (GBK): 断链前桩号,断链后桩号; the table then holds design stations");
    p->add_option("--out", plan->out, "DXF file to write")->required();
    p->add_option("--tick", plan->tick, "metres between station ticks (20)");
    p->add_option("--label", plan->label, "metres between station labels (100)");
    runs[p] = [plan] { return RunPlan(*plan); };

    auto draw = std::make_shared<DrawArgs>();
    CLI::App* d = app.add_subcommand("draw", "A workbook's run of X, Y pairs drawn as a chain of lines into a DXF");
    d->add_option("--sheet", draw->sheet, "workbook (.xlsx or .csv); its active sheet is read")->required();
    d->add_option("--row", draw->row, "row of the first point")->required();
    d->add_option("--col", draw->col, "column of the X values; Y in the next")->required();
    auto* count = d->add_option("--count", draw->count, "number of points");
    auto* automatic = d->add_flag("--auto", draw->automatic, "count the X values down to the first 0 or empty cell");
    // --count and --auto exclude each other. Giving neither is refused in the run lambda instead.
    count->excludes(automatic);
    d->add_option("--origin-x", draw->originX, "subtracted from every X (integer)");
    d->add_option("--origin-y", draw->originY, "subtracted from every Y (integer)");
    auto* remarksRow = d->add_option("--remarks-row", draw->remarksRow, "row of the first point's remark");
    auto* remarksCol = d->add_option("--remarks-col", draw->remarksCol, "column of the remarks");
    remarksRow->needs(remarksCol);
    remarksCol->needs(remarksRow);
    d->add_option("--text-height", draw->textHeight, "height of the remark texts (5)");
    d->add_option("--out", draw->out, "DXF file to write")->required();
    // The option pointers are captured so that count() tells whether each option was given on the
    // command line; draw->count's default of 0 cannot tell.
    runs[d] = [draw, count, automatic] {
        if (count->count() == 0 && automatic->count() == 0) Fail(1, "--count 或 --auto 必须给出一个");
        return RunDraw(*draw);
    };
}

}  // namespace setout::cli
