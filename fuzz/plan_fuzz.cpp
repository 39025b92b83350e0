// The road's plan drawn from a line-element table: the first two bytes pick
// the tick and label spacings, the rest is the table file, read as the plan
// command reads it. The plan is built in memory: a drawing whose every
// point is finite, or one of the errors AddPlan names.
#include <cmath>
#include <limits>

#include "automation/cad/plan_drawing.h"
#include "core/errors.h"
#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "fuzz_support.h"

using namespace setout;
using setout::fuzz::Check;

namespace {

// Spacings as typed and as no one should type them: too fine to draw, past
// any road's length, none at all.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSpacings[] = {20,    100,  1,    0.5,  5,      1000,
                                7.25,  1e-3, 1e-6, 1e-9, 1e-300, 1e9,
                                1e300, kInf, 0,    -20,  -kInf,  std::numeric_limits<double>::quiet_NaN()};
constexpr size_t kChoices = std::size(kSpacings);

bool Finite(const drawing::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const drawing::PlanOptions options{kSpacings[data[0] % kChoices], kSpacings[data[1] % kChoices]};
    TextGrid table(SampleAlignment().colCount(), 1);
    try {
        LoadGridFile(table, fuzz::InputFile(fuzz::Bytes(data + 2, size - 2), ".txt"));
    } catch (const FileError&) {
        return 0;
    }
    drawing::Drawing d;
    try {
        drawing::PlanSummary summary = drawing::AddPlan(d, table, options);
        Check(summary.entities > 0 && static_cast<size_t>(summary.entities) == d.entities.size(),
              "the summary counts the entities added");
        for (const drawing::Entity& e : d.entities) {
            Check(Finite(e.p0) && Finite(e.p1) && std::isfinite(e.size), "an entity's point or size is not finite");
            for (const drawing::Vertex& v : e.vertices) Check(Finite(v.p), "a polyline vertex is not finite");
        }
    } catch (const ConversionError&) {
    } catch (const DataError&) {
    } catch (const ArithmeticError&) {}
    return 0;
}
