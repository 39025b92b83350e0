// The group-code/value line pairs a DXF file is made of.
#pragma once

#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "automation/dxf/dxf_reader.h"

namespace setout::drawing {

// A group's value, copied out of the reader's buffer so that it outlives
// the buffer's refills; the short ones (nearly all) are kept in place.
class GroupValue {
public:
    operator std::string_view() const { return size_ <= kInline ? std::string_view(inline_, size_) : long_; }
    // `size` bytes from `at`, where `readable` bytes may be read.
    void assign(const char* at, size_t size, size_t readable) {
        size_ = size;
        if (size > kInline) long_.assign(at, size);
        else if (readable >= kInline) std::memcpy(inline_, at, kInline);  // a fixed size is quicker to copy
        else std::memcpy(inline_, at, size);
    }

    void swap(GroupValue& other) noexcept {
        std::swap(inline_, other.inline_);
        std::swap(size_, other.size_);
        if (size_ > kInline || other.size_ > kInline) long_.swap(other.long_);  // else neither string is in use
    }

private:
    static constexpr size_t kInline = 32;
    char inline_[kInline] = {};
    size_t size_ = 0;
    std::string long_;
};

struct Group {
    int code = -1;
    GroupValue value;  // without the line ending
    size_t line = 0;   // line of the group code, from 1
};

// Puts up to `most` further bytes of a file into `into` and gives their
// count; 0 at the end of the file.
using ByteSource = std::function<size_t(char* into, size_t most)>;

class GroupReader {
public:
    // Groups of bytes held whole in memory (not copied; they must outlive
    // the reader).
    explicit GroupReader(std::string_view bytes, const ReadProgress& progress = {});
    // Groups of bytes read from `source` a chunk at a time, so that a large
    // file is never held whole; `size` is the expected number of bytes (for
    // the progress). A line longer than a chunk widens the buffer.
    GroupReader(ByteSource source, size_t size, const ReadProgress& progress = {}, size_t chunk = 1 << 20);

    // The next group; false at the end of the bytes. A value line missing
    // at the end or a code that is no integer raises DxfError.
    bool next(Group& g);
    // The next group without consuming it; null at the end. It stays valid
    // until the reader is used again.
    const Group* peek();
    // Makes `g`, the group just read, the next one again (taking its value).
    void putBack(Group& g);
    // Before the first group: passes over `prefix` if the bytes begin with
    // it, and tells whether they did.
    bool skipPrefix(std::string_view prefix);
    size_t line() const { return line_; }
    size_t size() const { return size_; }  // the bytes expected in all

    double real(const Group& g) const;
    int integer(const Group& g) const;

private:
    ByteSource source_;
    std::unique_ptr<char[]> buffer_;  // only when reading from a source
    const char* data_ = nullptr;      // data_[pos_, end_) not yet read
    size_t capacity_ = 0;
    size_t pos_ = 0;
    size_t end_ = 0;
    size_t dropped_ = 0;  // bytes read and dropped from the buffer before data_
    size_t size_ = 0;
    ReadProgress progress_;
    size_t groups_ = 0;
    size_t line_ = 0;
    bool peeked_ = false;
    Group ahead_;

    // Keeps the unread bytes, moved to the start of the buffer, and reads
    // more after them; false when the source has no more.
    bool refill();
    // The next line, valid until the next call.
    bool readLine(std::string_view& out);
    bool read(Group& g);
};

// The drawing the groups make, read to their end (ParseDxf and ReadDxfFile
// are this over memory and over a file).
Drawing ReadDrawing(GroupReader& in);

[[noreturn]] void FailAt(size_t line, const std::string& what);

}  // namespace setout::drawing
