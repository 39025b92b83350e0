// Runs the built setout-cli and captures what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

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
