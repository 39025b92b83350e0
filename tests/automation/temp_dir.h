// A folder of its own for one test, removed with everything in it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Gives a test a folder under the system temporary directory, named from `what` and the process
// id, emptied on construction in case a run before left it behind, and removed with all its
// contents on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& what)
        : path_(std::filesystem::temp_directory_path() / ("setout-" + what + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }
    // Names of the entries directly inside the folder, sorted so that a test can compare them with
    // an exact list.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};
