// Table files of every kind: decoding, the grid, the rows each table reads,
// and the save -> load round trip, which must give the same grid back.
#include <cmath>

#include "core/alignment/alignment.h"
#include "core/alignment/element_table.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"
#include "core/tools/intersection_table.h"
#include "fuzz_support.h"

using namespace setout;
using setout::fuzz::Check;

namespace {

void ReadElementRows(const TextGrid& grid) {
    try {
        ElementTable table(grid);
        if (table.count() == 0) return;
        const Tinput& first = table.row(1);
        double middle = (first.startStation + first.endStation) / 2;
        if (std::isfinite(middle)) (void)table.PointAt(middle);
    } catch (const ConversionError&) {
    } catch (const ArithmeticError&) {
    } catch (const DataError&) {}
}

void ReadProfileRows(const TextGrid& grid) {
    try {
        int rows = CountProfileRows(grid);
        for (int r = 1; r <= rows; ++r) (void)ReadProfileRow(grid, r);
        if (rows > 0) (void)ElevationAtStation(grid, ReadProfileRow(grid, 1).station, [](const std::string&) {});
    } catch (const ConversionError&) {}
}

void ReadIntersections(const TextGrid& grid) {
    try {
        (void)ConvertIntersectionTable(grid);
    } catch (const DataError&) {
    } catch (const ArithmeticError&) {}
}

// Saving writes GBK and loading takes bytes that start with the UTF-8 mark,
// or are valid UTF-8 holding some non-ASCII character, as UTF-8: a saved
// text whose GBK bytes look like that (a lone "直" is D6 B1, a first cell
// "锘" followed by a character whose first byte is BF starts with the mark)
// cannot come back. Those texts are left out of the round trip until the
// rule that tells the two apart changes.
bool ReadsBackAsGbk(const std::string& gbk) {
    if (gbk.starts_with("\xEF\xBB\xBF")) return false;
    bool ascii = true;
    for (char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii || !IsValidUtf8(gbk);
}

// Cells alike, taking the empty text and a loaded empty field (" ") as the
// same blank cell.
bool SameTable(const TextGrid& a, const TextGrid& b) {
    if (a.rowCount() != b.rowCount() || a.colCount() != b.colCount()) return false;
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.colCount(); ++c)
            if (a.cell(c, r) != b.cell(c, r) && !(IsBlankCell(a.cell(c, r)) && IsBlankCell(b.cell(c, r)))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the kind of table, as each has its own width.
    static constexpr int kWidths[] = {kElementColumns, kProfileColumns, kIntersectionColumns};
    const int kind = data[0] % 3;
    const std::optional<std::string> decoded = fuzz::FileText(fuzz::Bytes(data + 1, size - 1));
    if (!decoded) return 0;
    const std::string& text = *decoded;
    TextGrid grid(kWidths[kind], 1);
    ParseGridText(grid, text);
    Check(grid.rowCount() >= 1, "a parsed grid keeps its header row");

    std::string saved;
    try {
        saved = Utf8ToGbk(FormatGridText(grid));
    } catch (const FileError&) {
        return 0;  // a character GBK lacks: saving refuses it
    }
    if (ReadsBackAsGbk(saved)) {
        TextGrid loaded(kWidths[kind], 1);
        ParseGridText(loaded, DecodeFileText(saved));
        Check(SameTable(loaded, grid), "a saved table loads back as it was");
    }

    if (kind == 0) ReadElementRows(grid);
    if (kind == 1) ReadProfileRows(grid);
    if (kind == 2) ReadIntersections(grid);
    return 0;
}
