// DXF drawings: the reader gives a whole drawing or a DxfError, the drawing
// flattens for the window, and what the writer makes of it reads back with
// the same model-space entities (a multileader as its leader lines and its
// text).
#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/dxf_writer.h"
#include "automation/dxf/flatten.h"
#include "fuzz_support.h"

using namespace setout;
using namespace setout::drawing;

namespace {

// How many entities the writer makes of the model space.
size_t WrittenCount(const Drawing& d) {
    size_t n = 0;
    for (const Entity& e : d.entities) {
        if (e.kind != EntityKind::MLeader) {
            ++n;
            continue;
        }
        n += (e.detail ? e.detail->paths.size() : 0) + (e.text.empty() ? 0 : 1);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Drawing drawing;
    try {
        drawing = ParseDxf(fuzz::Bytes(data, size));
    } catch (const DxfError&) {
        return 0;
    }
    (void)Flatten(drawing);

    std::string written;
    try {
        written = FormatDxf(drawing);
    } catch (const FileError&) {
        return 0;
    }
    Drawing again;
    try {
        again = ParseDxf(written);
    } catch (const DxfError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fuzz::Fail("a written drawing reads back");
    }
    fuzz::Check(again.entities.size() == WrittenCount(drawing), "a written drawing keeps its entities");
    return 0;
}
