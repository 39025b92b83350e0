/*
 * Reads measured points out of decoded text one line at a time. ForEachLine cuts the text at line
 * ends, TrimView and SplitFields cut each line into fields, and ForEachPointLine turns the fields
 * into either a MeasuredPoint or a BadPointLine and passes it to a callback. ParsePointText
 * collects both kinds into a PointFile, and ReadPointFile first reads the text from disk.
 * PointLineBound uses the same line cutting and skipping rules but never splits fields.
 */
#include "core/formats/point_file.h"

#include "core/alignment/numbers.h"
#include "core/formats/grid_file.h"

namespace setout {

namespace {

// CR and LF are left out because ForEachLine has already cut the text at them.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view TrimView(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

// Calls `line` with each line of the text (ends at CR, LF or CR LF, as
// SplitLines splits) and its 1-based number.
template <typename Line>
void ForEachLine(std::string_view text, Line&& line) {
    size_t start = 0;
    int number = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            line(text.substr(start, i - start), ++number);
            // A CR followed directly by LF counts as one line end, so CR LF text gives no extra
            // empty lines, while a lone CR or LF each end a line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // A last line with no line end is still handed on, and text that ends in a line end gives no
    // extra empty line.
    if (start < text.size()) line(text.substr(start), ++number);
}

// Comma-separated when the line holds a comma (empty fields kept, so a
// missing value is noticed), blank-separated otherwise.
std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    if (line.find(',') != std::string_view::npos) {
        size_t from = 0;
        for (;;) {
            size_t comma = line.find(',', from);
            fields.push_back(
                Trim(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        // A trailing comma adds no field.
        if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
        return fields;
    }
    std::string field;
    for (char c : line) {
        if (IsBlank(c)) {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty()) fields.push_back(field);
    return fields;
}

}  // namespace

void ForEachPointLine(std::string_view text, const std::function<void(const MeasuredPoint&)>& point,
                      const std::function<void(const BadPointLine&)>& bad) {
    // Stays true only until the first line that is neither blank nor a remark has been handled, so
    // only that line can be skipped silently as a header.
    bool headerPossible = true;
    ForEachLine(text, [&](std::string_view raw, int number) {
        std::string_view line = TrimView(raw);
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line = TrimView(line.substr(3));  // a byte-order mark
        if (line.empty() || line[0] == '#') return;
        std::vector<std::string> f = SplitFields(line);
        auto refuse = [&](const char* reason) { bad({number, std::string(raw), reason}); };
        // A line that is too short also ends the chance of a header, so a later line with
        // non-numeric X or Y is reported.
        if (f.size() < 3) {
            headerPossible = false;
            refuse(kPointTooFewFields);
            return;
        }
        std::optional<double> x = TryParseNumber(f[1]), y = TryParseNumber(f[2]);
        if (!x || !y) {
            if (!headerPossible) refuse(kPointNotNumber);
            headerPossible = false;
            return;
        }
        headerPossible = false;
        // The X and Y texts are moved only after they have been parsed, so x and y are already
        // set.
        MeasuredPoint p{std::move(f[0]), *x, *y, std::nullopt, number, std::move(f[1]), std::move(f[2]), {}};
        // An empty fourth field, as in "A,1,2,,9", leaves the point without Z, and fields after
        // the fourth are ignored.
        if (f.size() >= 4 && !f[3].empty()) {
            p.z = TryParseNumber(f[3]);
            p.zText = std::move(f[3]);
            // A Z that is not a number refuses the whole point, even though X and Y parsed.
            if (!p.z) {
                refuse(kPointNotNumber);
                return;
            }
        }
        point(p);
    });
}

PointFile ParsePointText(const std::string& text) {
    PointFile file;
    ForEachPointLine(
        text, [&](const MeasuredPoint& p) { file.points.push_back(p); },
        [&](const BadPointLine& b) { file.badLines.push_back(b); });
    return file;
}

// Header lines and bad lines are counted too, so the result can be larger than the number of
// points the parser yields but never smaller.
long PointLineBound(std::string_view text) {
    long count = 0;
    ForEachLine(text, [&](std::string_view raw, int) {
        std::string_view line = TrimView(raw);
        if (!line.empty() && line[0] != '#') ++count;
    });
    return count;
}

PointFile ReadPointFile(const std::string& path) { return ParsePointText(ReadTextFile(path)); }

}  // namespace setout
