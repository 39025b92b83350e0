// dxf-info: what the drawing reader makes of a DXF file.
#include <memory>
#include <string>

#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/flatten.h"
#include "cli_support.h"
#include "commands.h"

namespace setout::cli {

namespace {

using namespace setout::drawing;

// Turns a three-part vector into a JSON array [x, y, z], the form the UCS origin and both axes
// take in the answer.
Json Triple(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Builds the dxf-info answer from a drawing already read: each layer with its name, colour and
// visibility, the text of every Text and MText entity in entity order, the counts, the skipped
// items, the extents and the UCS.
Json Describe(const Drawing& d) {
    Json layers = Json::array();
    for (const Layer& l : d.layers) layers.push_back({{"name", l.name}, {"color", l.color}, {"visible", l.visible()}});
    Json texts = Json::array();
    for (const Entity& e : d.entities)
        if (e.kind == EntityKind::Text || e.kind == EntityKind::MText) texts.push_back(e.text);
    bool truncated = false;
    // DrawingExtents sets truncated through the pointer, and the answer reports it as it stands.
    Extents x = DrawingExtents(d, &truncated);
    // A drawing with empty extents answers null here instead of min and max pairs.
    Json extents = x.empty ? Json(nullptr)
                           : Json{{"min", Json::array({x.min.x, x.min.y})}, {"max", Json::array({x.max.x, x.max.y})}};
    return Json{
        {"version", d.version},
        {"codepage", d.codepage},
        {"layers", layers},
        {"counts", d.counts()},
        {"skipped", d.skipped},
        {"extents", extents},
        {"truncated", truncated},
        {"texts", texts},
        {"ucs", {{"origin", Triple(d.ucs.origin)}, {"xaxis", Triple(d.ucs.xAxis)}, {"yaxis", Triple(d.ucs.yAxis)}}}};
}

}  // namespace

void AddDrawingCommands(CLI::App& app, CommandRuns& runs) {
    // The file name is held in a shared_ptr. CLI11 writes the parsed option into it, and the run
    // lambda, which outlives this function, reads that same string.
    auto file = std::make_shared<std::string>();
    CLI::App* c = app.add_subcommand("dxf-info", "Version, layers, entity counts, extents and texts of a DXF drawing");
    c->add_option("--file", *file, "ASCII DXF file")->required();
    runs[c] = [file] {
        Drawing d;
        try {
            d = ReadDxfFile(*file);
        } catch (const DxfError& e) {
            Fail(2, e.what());
        }
        return Describe(d);
    };
}

}  // namespace setout::cli
