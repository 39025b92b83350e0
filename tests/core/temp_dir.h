// A fresh folder for each test that writes files, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace setout::test {

namespace fs = std::filesystem;

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // Combining the process id with the test name keeps tests in parallel processes, and
        // different tests in one process, out of each other's folders.
        dir_ = fs::temp_directory_path() / ("setout-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same id and test name is cleared first, so each
        // test starts from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Owner permissions are given back first so that a test which made the folder read-only
        // does not stop remove_all from deleting it.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        // The temporary stream replaces any earlier content and is closed at the end of the
        // statement, so the file is complete when WriteBytes returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

}  // namespace setout::test
