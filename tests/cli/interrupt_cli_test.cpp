// A command stopped with Ctrl+C (or killed) while it writes leaves no
// half-written file: neither its temporary file nor a reserved name.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/formats/temporary_files.h"
#include "run_cli.h"

namespace fs = std::filesystem;

namespace {

// Collects the name of every entry directly in the folder. The callers compare against an empty or
// a one-name list, so the iteration order does not matter.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

// The child registers both files, then forgets one, then raises SIGINT. The parent expects the
// child to end by SIGINT itself, not by a normal exit, with only the still-registered file
// removed.
TEST(TemporaryFiles, RegisteredFilesAreRemovedWhenASignalStopsTheProcess) {
    WorkDir dir("temporaries");
    const std::string kept = dir.path("moved-into-place"), removed = dir.path(".half-written.XXXXXX");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setout::RemoveTemporariesOnSignal();
        for (const std::string& path : {kept, removed}) {
            std::ofstream(path) << "x";
            setout::RegisterTemporary(path);
        }
        setout::ForgetTemporary(kept);
        ::raise(SIGINT);
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(removed));
}

TEST(CliInterrupt, StoppedBatchLeavesNoFileBehind) {
    WorkDir dir("interrupt");
    // Each signal gets a fresh run that writes to the same path, so every round must leave the
    // folder empty or holding only the finished workbook.
    for (int signal : {SIGINT, SIGTERM}) {
        const std::string out = dir.path("batch.xlsx");
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Output goes to /dev/null so the child writes nothing to the test's stdout. Exit code
            // 127 marks a failed execl.
            std::freopen("/dev/null", "w", stdout);
            ::execl(SETOUT_CLI_PATH, SETOUT_CLI_PATH, "batch", "--spacing", "0.0005", "--out", out.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Stop it once the workbook is being written.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls every 2 ms, for up to 20 s, until any entry appears in the folder, then waits 50
        // ms more so the signal lands while writing is under way.
        while (Names(fs::path(out).parent_path()).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {  // finished before the signal came: a whole workbook
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(Names(fs::path(out).parent_path()), std::vector<std::string>{"batch.xlsx"});
            fs::remove(out);
            continue;
        }
        // When killed, the child must report the very signal sent, and the folder must hold no
        // output at all, neither the temporary file nor the final name.
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(Names(fs::path(out).parent_path()), std::vector<std::string>{}) << signal;
    }
}
