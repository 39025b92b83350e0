// Runs the built setout-cli and captures what it prints.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

struct CliRun {
    int status = -1;
    std::string out;
    nlohmann::json json() const { return nlohmann::json::parse(out); }
};

// Runs a shell command and captures its stdout and exit status.
inline CliRun RunShell(const std::string& command) {
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// `args` is passed to the shell as it stands; quote file names yourself.
inline CliRun RunCli(const std::string& args) {
    return RunShell(std::string(SETOUT_CLI_PATH) + " " + args + " 2>/dev/null");
}

// A folder of one test file's own for the files its runs read and write,
// empty at the start and removed at the end.
class WorkDir {
public:
    explicit WorkDir(const std::string& what) : folder_("cli-" + what) {}

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // The path quoted for the shell.
    std::string operator()(const std::string& name) const { return "'" + path(name) + "'"; }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }

private:
    setout::test::TempFolder folder_;
};
