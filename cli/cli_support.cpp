#include "cli_support.h"

#include <cmath>
#include <iostream>

#include "errors.h"
#include "grid_file.h"
#include "messages.h"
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

void PrintElevationFailure(const std::string& message) { std::cerr << message << '\n'; }

std::string JsonText(const Json& body) { return body.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool AllFinite(const Json& body) {
    if (body.is_number_float()) return std::isfinite(body.get<double>());
    if (body.is_structured())
        for (const Json& item : body)
            if (!AllFinite(item)) return false;
    return true;
}

int RunCommand(CLI::App& app, int argc, char** argv) {
    CliExit answer{0, Json::object()};
    try {
        app.parse(argc, argv);
        return 0;
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const CliExit& done) {
        answer = done;
    } catch (const std::exception& e) {
        answer = {1, Json{{"error", e.what()}}};
    } catch (...) {
        answer = {1, Json{{"error", msg::kInputDataError}}};
    }
    if (!AllFinite(answer.body)) answer = {1, Json{{"error", msg::kInputDataError}}};
    std::cout << JsonText(answer.body) << std::endl;
    return answer.status;
}

}  // namespace setout::cli
