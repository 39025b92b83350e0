#include "cli_support.h"

#include "answer_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "core/errors.h"
#include "core/formats/grid_file.h"
#include "core/messages.h"

namespace setout::cli {

void Fail(int status, const std::string& message) { throw CliFailure{status, Json{{"error", message}}}; }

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

// Ends the command with status 2 when an existing `out` cannot be replaced:
// not a regular file (a folder, a FIFO, a device), or read-only. Running as
// root, access() says every file is writable; a file without a write bit
// for anyone is taken as read-only all the same.
void RefuseUnwritableOutput(const std::string& out) {
    struct stat st {};
    if (::stat(out.c_str(), &st) != 0) return;  // a new file
    if (!S_ISREG(st.st_mode)) Fail(2, "无法写入文件“" + out + "”：不是普通文件");
    if (::access(out.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) Fail(2, "无法写入文件“" + out + "”：文件只读");
}

}  // namespace

void CheckOutputFiles(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
    for (auto out = outputs.begin(); out != outputs.end(); ++out) {
        if (out->empty()) continue;
        for (const std::string& input : inputs)
            if (!input.empty() && SameFile(*out, input)) Fail(1, "输出文件不能是输入文件“" + input + "”");
        for (auto other = std::next(out); other != outputs.end(); ++other)
            if (!other->empty() && SameFile(*out, *other)) Fail(1, "两个输出文件不能是同一个文件“" + *other + "”");
    }
    for (const std::string& out : outputs)
        if (!out.empty()) RefuseUnwritableOutput(out);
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

int RunCommand(CLI::App& app, const CommandRuns& runs, int argc, char** argv) {
    CliFailure answer{0, Json::object()};
    try {
        app.parse(argc, argv);
        for (const CLI::App* command : app.get_subcommands()) answer.body = runs.at(command)();
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const CliFailure& failed) {
        answer = failed;
    } catch (const std::exception& e) {
        answer = {1, Json{{"error", e.what()}}};
    } catch (...) {
        answer = {1, Json{{"error", msg::kInputDataError}}};
    }
    if (!AllFinite(answer.body)) answer = {1, Json{{"error", msg::kInputDataError}}};
    AnswerStream& streamed = StreamedAnswer();
    if (!streamed.started()) {
        std::cout << JsonText(answer.body) << std::endl;
        return answer.status;
    }
    // The rest of an object whose first member is printed already.
    streamed.EndList();
    for (const auto& [key, value] : answer.body.items()) std::cout << ',' << JsonText(key) << ':' << JsonText(value);
    std::cout << '}' << std::endl;
    return answer.status;
}

}  // namespace setout::cli
