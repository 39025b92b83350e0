// A .zip archive written front to back in one pass, as an .xlsx workbook is
// packed: each member is deflated (zlib, fastest level) while its bytes come,
// so a member of any size takes constant memory, and the directory goes at
// the end. Sizes follow each member in a data descriptor, which every reader
// of workbooks accepts. Archives past 4 GB (ZIP64) are refused.
//
// A member may also be made of pieces deflated apart (PieceDeflater): on
// another thread while the rest is still unknown, or made again later.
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

    // A member of deflated pieces: BeginPieces, AddPiece for each in order
    // (the last one made with `last`), End.
    void BeginPieces(const std::string& name);
    void AddPiece(std::string_view packed, uint32_t crc, uint64_t size);

    // Writes the directory and closes the file; raises std::runtime_error
    // when any write failed.
    void Finish();

private:
    struct Member {
        std::string name;
        uint32_t crc = 0;
        uint64_t packed = 0, size = 0, offset = 0;
    };
    void header(const std::string& name);
    void deflateSome(int flush);
    void put(const void* bytes, size_t n);
    void put16(uint16_t v);
    void put32(uint32_t v);

    std::FILE* file_ = nullptr;
    uint64_t written_ = 0;
    z_stream zs_{};
    bool open_ = false;  // a member is being deflated
    std::vector<Member> members_;
    std::vector<unsigned char> out_;
};

// One piece of a member: its deflated bytes, the CRC-32 and size of what
// they hold.
struct DeflatedPiece {
    std::string packed;
    uint32_t crc = 0;
    uint64_t size = 0;
};

// Deflates pieces that join into one member in the order given: each piece
// starts without history and ends on a byte boundary (a sync flush, no final
// block), the last one ends the stream. The bytes of a piece depend on its
// own bytes alone. Raises std::runtime_error.
class PieceDeflater {
public:
    PieceDeflater();
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    void Deflate(std::string_view bytes, bool last, DeflatedPiece& piece);

private:
    z_stream zs_{};
};

// The bytes of a piece made by PieceDeflater. Raises std::runtime_error.
std::string InflatePiece(std::string_view packed);

}  // namespace setout
