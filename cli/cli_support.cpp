#include "cli_support.h"

#include <iostream>

#include "chainage.h"
#include "errors.h"
#include "grid_file.h"
#include "numbers.h"

namespace setout::cli {

void Fail(int status, const std::string& message) { throw CliExit{status, Json{{"error", message}}}; }

TextGrid LoadTableOrSample(const std::string& path, const TextGrid& sample) {
    if (path.empty()) return sample;
    TextGrid grid(sample.colCount(), 1);
    try {
        LoadGridFile(grid, path);
    } catch (const FileError& e) {
        Fail(2, e.what());
    }
    return grid;
}

double ParseArgument(const std::string& text, const std::string& failure) {
    try {
        return ParseNumber(text);
    } catch (const ConversionError&) {
        Fail(1, failure);
    }
}

double ParseStationArgument(const std::string& text, const std::string& failure) {
    if (auto station = TryParseStation(text)) return *station;
    Fail(1, failure);
}

void PrintElevationFailure(const std::string& message) { std::cerr << message << '\n'; }

}  // namespace setout::cli
