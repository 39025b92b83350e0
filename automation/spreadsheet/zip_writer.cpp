/*
 * Writes a zip archive strictly in order through one FILE: each member is a local header, deflated
 * data and a data descriptor, and Finish appends the central directory built from the Member
 * records gathered on the way. A member is either deflated here by the writer's own z_stream
 * (Begin, Write, End) or put together from pieces deflated elsewhere (BeginPieces, AddPiece, End),
 * whose CRCs are combined and sizes summed. Every byte goes through put, which counts written_, so
 * offsets and the 4 GB limit are known without seeking. PieceDeflater and InflatePiece make and
 * read back the raw-deflate pieces.
 */
#include "automation/spreadsheet/zip_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace setout {

namespace {

// The output buffer's size for streamed deflate, and the least room InflatePiece grows by.
constexpr size_t kChunk = 1 << 16;
// The largest offset or size a 32-bit zip field holds; past it, put and End raise instead of
// writing ZIP64.
constexpr uint64_t kZip32Limit = std::numeric_limits<uint32_t>::max();
// 1980-01-01 00:00, the earliest time a zip entry holds: the same workbook
// always packs to the same bytes.
constexpr uint16_t kDosTime = 0, kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr uint16_t kVersion = 20;              // 2.0: deflate
// Bit 3 lets header leave the CRC and sizes zero because End writes them in a data descriptor; bit
// 11 marks names as UTF-8.
constexpr uint16_t kFlags = 1 << 3 | 1 << 11;  // sizes after the data; names in UTF-8
constexpr uint16_t kDeflated = 8;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

}  // namespace

ZipWriter::ZipWriter(const std::string& path) : out_(kChunk) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) Fail(std::strerror(errno));
}

ZipWriter::~ZipWriter() {
    // open_ is set only between Begin and End, so a writer destroyed inside a member, after an
    // exception, still frees its zlib state.
    if (open_) deflateEnd(&zs_);
    if (file_) std::fclose(file_);
}

void ZipWriter::put(const void* bytes, size_t n) {
    // A short write that left errno at zero still raises, with EIO's text.
    if (std::fwrite(bytes, 1, n, file_) != n) Fail(std::strerror(errno ? errno : EIO));
    written_ += n;
    // Checked after each write, so writing stops as soon as an offset would no longer fit 32 bits.
    if (written_ > kZip32Limit) Fail("工作簿超过4 GB");
}

void ZipWriter::put16(uint16_t v) {
    // Zip fields are little-endian: 0x0403 is written as the bytes 03 04.
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    put(b, 2);
}

void ZipWriter::put32(uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    put(b, 4);
}

void ZipWriter::header(const std::string& name) {
    // The member's offset is taken before its header is written; Finish stores it in the directory
    // entry.
    members_.push_back({name, 0, 0, 0, written_});
    put32(0x04034b50);  // local file header
    put16(kVersion);
    put16(kFlags);
    put16(kDeflated);
    put16(kDosTime);
    put16(kDosDate);
    // Zeros, as bit 3 of kFlags allows; the real values follow the data, written by End.
    put32(0);  // crc and sizes: in the data descriptor
    put32(0);
    put32(0);
    put16(static_cast<uint16_t>(name.size()));
    put16(0);
    put(name.data(), name.size());
}

void ZipWriter::Begin(const std::string& name) {
    header(name);
    // Cleared before each init: zalloc, zfree and opaque must be null for zlib's default
    // allocator.
    zs_ = {};
    // Raw deflate (no zlib header), as zip members hold it.
    if (deflateInit2(&zs_, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) Fail("zlib无法初始化");
    open_ = true;
}

// No z_stream is opened, since the pieces come deflated; open_ stays false, so End only writes the
// descriptor.
void ZipWriter::BeginPieces(const std::string& name) { header(name); }

void ZipWriter::AddPiece(std::string_view packed, uint32_t crc, uint64_t size) {
    Member& m = members_.back();
    // crc32_combine joins the CRC so far with the piece's CRC over `size` bytes; from 0 with an
    // empty member, the first piece's CRC comes out unchanged.
    m.crc = static_cast<uint32_t>(crc32_combine(m.crc, crc, static_cast<z_off_t>(size)));
    m.size += size;
    m.packed += packed.size();
    put(packed.data(), packed.size());
}

void ZipWriter::deflateSome(int flush) {
    int status;
    // Loops while deflate filled the whole buffer, since more output may be waiting; with Z_FINISH
    // it also loops until the stream reports its end.
    do {
        zs_.next_out = out_.data();
        zs_.avail_out = static_cast<uInt>(out_.size());
        status = deflate(&zs_, flush);
        if (status == Z_STREAM_ERROR) Fail("zlib压缩出错");
        const size_t n = out_.size() - zs_.avail_out;
        put(out_.data(), n);
        members_.back().packed += n;
    } while (zs_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void ZipWriter::Write(std::string_view bytes) {
    Member& m = members_.back();
    m.size += bytes.size();
    while (!bytes.empty()) {
        // avail_in is a uInt, so larger inputs are fed in slices that fit it; each slice is
        // checksummed and wholly consumed before the next.
        const size_t n = std::min<size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
        m.crc = static_cast<uint32_t>(crc32(m.crc, data, static_cast<uInt>(n)));
        zs_.next_in = const_cast<Bytef*>(data);
        zs_.avail_in = static_cast<uInt>(n);
        deflateSome(Z_NO_FLUSH);
        bytes.remove_prefix(n);
    }
}

void ZipWriter::End() {
    if (open_) {
        // Only a member begun with Begin has deflate output to finish; a member of pieces was
        // ended by its last piece.
        deflateSome(Z_FINISH);
        deflateEnd(&zs_);
        open_ = false;
    }
    const Member& m = members_.back();
    // The descriptor's size fields are 32 bits, so an uncompressed member past 4 GB raises here
    // even when its packed bytes fit.
    if (m.size > kZip32Limit) Fail("工作簿超过4 GB");
    put32(0x08074b50);  // data descriptor
    put32(m.crc);
    put32(static_cast<uint32_t>(m.packed));
    put32(static_cast<uint32_t>(m.size));
}

void ZipWriter::Add(const std::string& name, std::string_view bytes) {
    Begin(name);
    Write(bytes);
    End();
}

void ZipWriter::Finish() {
    // The directory begins where the last member ended; its offset and length go in the end
    // record.
    const uint64_t directory = written_;
    for (const Member& m : members_) {
        put32(0x02014b50);  // central directory entry
        put16(kVersion);    // made by: MS-DOS attributes, version 2.0
        put16(kVersion);
        put16(kFlags);
        put16(kDeflated);
        put16(kDosTime);
        put16(kDosDate);
        put32(m.crc);
        put32(static_cast<uint32_t>(m.packed));
        put32(static_cast<uint32_t>(m.size));
        put16(static_cast<uint16_t>(m.name.size()));
        put16(0);  // extra field
        put16(0);  // comment
        put16(0);  // disk
        put16(0);  // internal attributes
        put32(0);  // external attributes
        // The offset of the local header, recorded by header().
        put32(static_cast<uint32_t>(m.offset));
        put(m.name.data(), m.name.size());
    }
    const uint64_t directorySize = written_ - directory;
    put32(0x06054b50);  // end of central directory
    put16(0);
    put16(0);
    // Entries on this disk and in total: the same count, as the archive has one disk.
    put16(static_cast<uint16_t>(members_.size()));
    put16(static_cast<uint16_t>(members_.size()));
    put32(static_cast<uint32_t>(directorySize));
    put32(static_cast<uint32_t>(directory));
    // No archive comment.
    put16(0);
    // file_ is cleared before closing, so the destructor never closes the file a second time, even
    // when this raises.
    std::FILE* file = file_;
    file_ = nullptr;
    const bool failed = std::fflush(file) != 0 || std::ferror(file);
    // errno is saved right after the flush, before fclose can change it, so a failed flush reports
    // its own reason.
    const int error = errno;
    if (std::fclose(file) != 0 || failed) Fail(std::strerror(failed ? error : errno));
}

PieceDeflater::PieceDeflater() {
    // The same settings as Begin: fastest level, raw deflate with a 32 KB window.
    if (deflateInit2(&zs_, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) Fail("zlib无法初始化");
}

PieceDeflater::~PieceDeflater() { deflateEnd(&zs_); }

void PieceDeflater::Deflate(std::string_view bytes, bool last, DeflatedPiece& piece) {
    // The reset drops the previous piece's history, so each piece depends on its own bytes alone.
    if (deflateReset(&zs_) != Z_OK) Fail("zlib压缩出错");
    piece.size = bytes.size();
    zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs_.avail_in = static_cast<uInt>(bytes.size());
    // The checksum of this piece only; AddPiece combines it with the member's.
    piece.crc = static_cast<uint32_t>(crc32(0, zs_.next_in, zs_.avail_in));
    // Room for the whole piece and its flush marker at first.
    piece.packed.resize(deflateBound(&zs_, static_cast<uLong>(bytes.size())) + 16);
    size_t done = 0;
    for (;;) {
        zs_.next_out = reinterpret_cast<Bytef*>(piece.packed.data() + done);
        zs_.avail_out = static_cast<uInt>(piece.packed.size() - done);
        // A sync flush ends the piece on a byte boundary, so the next piece's bytes can follow
        // directly; Z_FINISH on the last piece writes the final block.
        const int status = deflate(&zs_, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (status == Z_STREAM_ERROR) Fail("zlib压缩出错");
        done = piece.packed.size() - zs_.avail_out;
        // Done when room was left and the input is all consumed, or for the last piece the stream
        // ended; otherwise the buffer doubles and deflate continues from `done`.
        if (zs_.avail_out != 0 && (last ? status == Z_STREAM_END : zs_.avail_in == 0)) break;
        piece.packed.resize(piece.packed.size() * 2);
    }
    // Trims the buffer to the bytes deflate wrote.
    piece.packed.resize(done);
}

std::string InflatePiece(std::string_view packed) {
    z_stream zs{};
    // -15 selects raw deflate, as the pieces are written.
    if (inflateInit2(&zs, -15) != Z_OK) Fail("zlib无法初始化");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    std::string bytes;
    int status = Z_OK;
    do {
        const size_t done = bytes.size();
        // Grows by kChunk or by four times the packed size, whichever is larger, keeping what was
        // already inflated.
        bytes.resize(done + std::max<size_t>(kChunk, packed.size() * 4));
        zs.next_out = reinterpret_cast<Bytef*>(bytes.data() + done);
        zs.avail_out = static_cast<uInt>(bytes.size() - done);
        // A piece other than the last has no final block, so inflate stops at the end of its input
        // with Z_OK or Z_BUF_ERROR rather than Z_STREAM_END.
        status = inflate(&zs, Z_SYNC_FLUSH);
        bytes.resize(bytes.size() - zs.avail_out);
    } while (status == Z_OK && (zs.avail_in > 0 || zs.avail_out == 0));
    inflateEnd(&zs);
    // Accepted only when all input was used and the status is Z_OK, Z_STREAM_END or Z_BUF_ERROR;
    // leftover input or any other status raises.
    if (zs.avail_in > 0 || (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)) Fail("zlib解压出错");
    return bytes;
}

}  // namespace setout
