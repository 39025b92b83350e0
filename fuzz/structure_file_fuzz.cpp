// The structure parameter file: every value that is a number survives the
// save -> load round trip as the same number.
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/tools/structure_corners.h"
#include "fuzz_support.h"

using namespace setout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StructureInputTexts inputs;
    try {
        inputs = ParseStructureFile(DecodeFileText(fuzz::Bytes(data, size)));
    } catch (const FileError&) {
        return 0;
    }
    // The corner results are best effort: a conversion, arithmetic or survey failure leaves them
    // empty, and the file is still saved from the inputs alone.
    StructureResultTexts results;
    try {
        results = {};
        auto corners = StructureCorners(ParseStructureInput(inputs));
        for (size_t i = 0; i < corners.size(); ++i) results[i] = CornerText(corners[i]);
    } catch (const ConversionError&) {
    } catch (const ArithmeticError&) {
    } catch (const SurveyError&) {}
    std::string saved;
    try {
        saved = Utf8ToGbk(FormatStructureFile(inputs, results));
    } catch (const FileError&) {
        return 0;
    }
    // There is no guard here, so any exception from loading what was just saved escapes and the
    // fuzzer counts it as a crash.
    StructureInputTexts loaded = ParseStructureFile(DecodeFileText(saved));
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::optional<double> before = TryParseNumber(inputs[i]);
        // Only fields that parse as numbers are compared, and exactly; other fields are not
        // checked.
        if (!before) continue;
        std::optional<double> after = TryParseNumber(loaded[i]);
        fuzz::Check(after && *after == *before, "a number in the structure file loads back as the same number");
    }
    return 0;
}
