// A .zip archive written front to back in one pass, as an .xlsx workbook is
// packed: each member is deflated (zlib, fastest level) while its bytes come,
// so a member of any size takes constant memory, and the directory goes at
// the end. Sizes follow each member in a data descriptor, which every reader
// of workbooks accepts. Archives past 4 GB (ZIP64) are refused.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace setout {

class ZipWriter {
public:
    // Writes into `path`, an existing file keeping its permissions. Raises
    // std::runtime_error with the system's reason.
    explicit ZipWriter(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // One member at a time: Begin, any number of Write, End.
    void Begin(const std::string& name);
    void Write(std::string_view bytes);
    void End();
    // A whole member at once.
    void Add(const std::string& name, std::string_view bytes);

    // Writes the directory and closes the file; raises std::runtime_error
    // when any write failed.
    void Finish();

private:
    struct Member {
        std::string name;
        uint32_t crc = 0;
        uint64_t packed = 0, size = 0, offset = 0;
    };
    void deflateSome(int flush);
    void put(const void* bytes, size_t n);
    void put16(uint16_t v);
    void put32(uint32_t v);

    std::FILE* file_ = nullptr;
    uint64_t written_ = 0;
    z_stream zs_{};
    bool open_ = false;  // a member is being written
    std::vector<Member> members_;
    std::vector<unsigned char> out_;
};

}  // namespace setout
