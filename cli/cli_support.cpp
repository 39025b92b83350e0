#include "cli_support.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "chainage.h"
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

namespace {

// Whether two names reach the same file: the same file on disk when both
// exist, otherwise the same absolute path once links and dots are resolved.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && pa == pb;
}

}  // namespace

void RefuseOutputsOverInputs(std::initializer_list<std::string> outputs, std::initializer_list<std::string> inputs) {
    for (auto out = outputs.begin(); out != outputs.end(); ++out) {
        if (out->empty()) continue;
        for (const std::string& input : inputs)
            if (!input.empty() && SameFile(*out, input)) Fail(1, "输出文件不能是输入文件“" + input + "”");
        for (auto other = std::next(out); other != outputs.end(); ++other)
            if (!other->empty() && SameFile(*out, *other)) Fail(1, "两个输出文件不能是同一个文件“" + *other + "”");
    }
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
