#include "automation/spreadsheet/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "automation/spreadsheet/myExcel.h"
#include "core/formats/temporary_files.h"

namespace setout {

namespace {

[[noreturn]] void Fail(const std::string& path, int err) {
    throw SpreadsheetError("无法写入文件“" + path + "”：" + std::strerror(err));
}

// The name of the temporary file beside `name` in `dir`: "." + name +
// ".XXXXXX", the name shortened (at a character boundary) where that would
// pass the folder's limit on a name's length.
std::string TemporaryName(const std::filesystem::path& dir, const std::string& name) {
    constexpr size_t kAdded = 8;  // "." and ".XXXXXX"
    long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    const size_t maxName = limit > 0 ? static_cast<size_t>(limit) : 255;
    size_t keep = name.size();
    if (keep + kAdded > maxName) {
        keep = maxName > kAdded ? maxName - kAdded : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return "." + name.substr(0, keep) + ".XXXXXX";
}

}  // namespace

OutputFile::OutputFile(std::string target, bool reserved) : target_(std::move(target)), reserved_(reserved) {
    namespace fs = std::filesystem;
    fs::path path(target_);
    fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::string pattern = (dir / TemporaryName(dir, path.filename().string())).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) Fail(target_, errno);
    RegisterTemporary(pattern);
    if (reserved_) RegisterTemporary(target_);
    // A file replaced keeps its permissions; a new one has the usual
    // permissions of a new file rather than mkstemp's 0600.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat old {};
    const bool replacing = !reserved_ && ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    ::fchmod(fd, replacing ? (old.st_mode & 07777) : (0666 & ~mask));
    ::close(fd);
    temporary_ = pattern;
}

OutputFile::~OutputFile() {
    if (committed_) return;
    ::unlink(temporary_.c_str());
    ForgetTemporary(temporary_);
    if (reserved_) {
        ::unlink(target_.c_str());
        ForgetTemporary(target_);
    }
}

std::string OutputFile::Commit() {
    // The reserved name stops being ours to remove before the workbook
    // takes it; the temporary name is gone once moved.
    if (reserved_) ForgetTemporary(target_);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        if (reserved_) RegisterTemporary(target_);
        Fail(target_, errno);
    }
    committed_ = true;
    ForgetTemporary(temporary_);
    return target_;
}

bool ReserveNewFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        Fail(path, errno);
    }
    ::close(fd);
    return true;
}

}  // namespace setout
