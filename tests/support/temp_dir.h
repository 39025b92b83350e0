// Folders for tests that write files, removed afterwards with everything in
// them (read-only files and folders included).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace setout::test {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, named after
// `what` and the process.
class TempFolder {
public:
    explicit TempFolder(const std::string& what)
        : path_(fs::temp_directory_path() / ("setout-" + what + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }
    // The names of the files in it, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// A fixture with a fresh folder for each test, named after the test.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace(std::string("test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        dir_ = folder_->path();
    }
    void TearDown() override { folder_.reset(); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::optional<TempFolder> folder_;
    fs::path dir_;
};

}  // namespace setout::test
