#include "core/formats/point_file.h"

#include "core/alignment/numbers.h"
#include "core/formats/grid_file.h"

namespace setout {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Comma-separated when the line holds a comma (empty fields kept, so a
// missing value is noticed), blank-separated otherwise.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    if (line.find(',') != std::string::npos) {
        size_t from = 0;
        for (;;) {
            size_t comma = line.find(',', from);
            fields.push_back(Trim(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
            if (comma == std::string::npos) break;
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

PointFile ParsePointText(const std::string& text) {
    PointFile file;
    std::vector<std::string> lines = SplitLines(text);
    bool headerPossible = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        std::string line = Trim(lines[i]);
        if (i == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0) line = Trim(line.substr(3));  // a byte-order mark
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = SplitFields(line);
        auto bad = [&](const char* reason) { file.badLines.push_back({number, lines[i], reason}); };
        if (f.size() < 3) {
            headerPossible = false;
            bad(kPointTooFewFields);
            continue;
        }
        std::optional<double> x = TryParseNumber(f[1]), y = TryParseNumber(f[2]);
        if (!x || !y) {
            if (!headerPossible) bad(kPointNotNumber);
            headerPossible = false;
            continue;
        }
        headerPossible = false;
        MeasuredPoint p{f[0], *x, *y, std::nullopt, number, f[1], f[2], {}};
        if (f.size() >= 4 && !f[3].empty()) {
            p.z = TryParseNumber(f[3]);
            p.zText = f[3];
            if (!p.z) {
                bad(kPointNotNumber);
                continue;
            }
        }
        file.points.push_back(p);
    }
    return file;
}

PointFile ReadPointFile(const std::string& path) { return ParsePointText(ReadTextFile(path)); }

}  // namespace setout
