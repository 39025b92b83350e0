// Files written by the workbook tests: their bytes, a part of an .xlsx
// package, and a limit on the size of the files the process writes.
#pragma once

#include <sys/resource.h>
#include <zip.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace setout::test {

// Letters that do not repeat, so that deflate cannot shrink them: the text
// of a cell that fills a file quickly. `seed` goes on from call to call.
inline std::string IncompressibleText(uint32_t& seed, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245 + 12345;
        text += static_cast<char>('A' + (seed >> 16) % 26 + ((seed >> 24) & 1) * 32);
    }
    return text;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One part of an .xlsx file, unpacked; empty when it cannot be read whole
// or its checksum is wrong.
inline std::string XlsxPart(const std::filesystem::path& file, const char* part) {
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    if (!zip) return {};
    std::string text;
    if (zip_file_t* f = zip_fopen(zip, part, 0)) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        if (n < 0) text.clear();
        zip_fclose(f);
    }
    zip_close(zip);
    return text;
}

// A file-size limit makes writing fail part of the way through, as a full
// disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*handler_)(int);
};

}  // namespace setout::test
