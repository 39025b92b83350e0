// What every setout-cli command shares: reading tables, parsing numbers as
// the windows do, and answering with one JSON object.
#pragma once

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/formats/text_grid.h"

namespace setout::cli {

using Json = nlohmann::ordered_json;

// Ends a command that failed: its exit status and the JSON object printed
// for it.
struct CliFailure {
    int status;
    Json body;
};

// What each sub-command does once its options are parsed: returns its
// answer (exit status 0), or raises CliFailure or another exception.
using CommandRuns = std::map<const CLI::App*, std::function<Json()>>;

[[noreturn]] void Fail(int status, const std::string& message);

// The table in FILE, or the built-in sample when no file is named. A file
// that cannot be read ends the command with status 2 and the system's reason.
TextGrid LoadTableOrSample(const std::string& path, const TextGrid& sample);

// The check every command with output files makes before it reads or writes
// anything: ends the command with status 1 when an output is one of its
// inputs, or two outputs are one file (the same file under another name,
// through a link or with dots, included): writing would replace the input,
// or one output the other. Empty names (options not given) are skipped.
// Then ends it with status 2 when an output that exists is not a regular
// file (a folder, a FIFO, a device) or is read-only (no write bit for
// anyone counts as read-only even for root).
void CheckOutputFiles(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);

// Parses a number argument; a text that is not a number ends the command
// with status 1 and the given message.
double ParseArgument(const std::string& text, const std::string& failure);

// Parses a station argument: a number or chainage text ("K12+345.678");
// anything else ends the command with status 1 and the given message.
double ParseStationArgument(const std::string& text, const std::string& failure);

// The JSON text of an answer. Bytes that are not UTF-8 (a file name given
// in GBK, a stray byte in an argument echoed back) become U+FFFD, so the
// text is always valid JSON.
std::string JsonText(const Json& body);

// Whether every number in the answer is finite (JSON has no form for the
// others).
bool AllFinite(const Json& body);

// Parses the command line, runs the sub-command given (its entry in RUNS)
// and prints its one answer; returns the exit status. Any exception but
// CliFailure is an {"error": …} answer with status 1, and an answer holding
// a number that is not finite is the error "输入数据错误".
int RunCommand(CLI::App& app, const CommandRuns& runs, int argc, char** argv);

// Prints an elevation failure the way a window would show it, on stderr.
void PrintElevationFailure(const std::string& message);

}  // namespace setout::cli
