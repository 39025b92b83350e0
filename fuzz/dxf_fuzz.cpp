// DXF drawings: the reader gives a whole drawing or a DxfError, the drawing
// flattens for the window, and what the writer makes of it reads back with
// the same model-space entities.
#include "automation/dxf/dxf_reader.h"
#include "automation/dxf/dxf_writer.h"
#include "automation/dxf/flatten.h"
#include "fuzz_support.h"

using namespace setout;
using namespace setout::drawing;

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
    fuzz::Check(again.entities.size() == drawing.entities.size(), "a written drawing keeps its entities");
    return 0;
}
