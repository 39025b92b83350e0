/*
 * Splits DXF text into group-code and value line pairs. The bytes come either from memory or from
 * a ByteSource read a chunk at a time into a buffer that is compacted and widened as lines need.
 * read takes two lines per group through readLine, which scans with FindLineEnd and calls refill
 * when a line runs past the buffer's end. next, peek and putBack add a one-group lookahead in
 * ahead_ on top of read. real and integer convert a value afterwards, and all malformed input ends
 * in DxfError through FailAt with the line at fault.
 */
#include "automation/dxf/dxf_groups.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/errors.h"

namespace setout::drawing {

namespace {

// Strips spaces and tabs at both ends and a trailing '\r' as well, so a padded value or one from a
// CRLF file parses as its bare text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The first '\n' in [p, stop), null when there is none. Lines are mostly a
// few bytes: eight bytes are looked at a time, without memchr's call.
const char* FindLineEnd(const char* p, const char* stop) {
    // The word trick needs bytes in memory order to match bit order, so that the lowest flag is
    // the earliest byte; on other machines the bytewise loop below does the whole search.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
        // Runs only while at least eight bytes remain; memcpy gives an unaligned load without
        // undefined behaviour.
        for (; stop - p >= 8; p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            uint64_t x = word ^ (kOnes * '\n');  // a zero byte where a '\n' was
            // The lowest byte flagged here is the first zero byte.
            uint64_t zero = (x - kOnes) & ~x & kHighs;
            // countr_zero gives the flag's bit index, 7 within its byte: a '\n' in the third byte
            // sets bit 23, and 23 / 8 returns p + 2.
            if (zero) return p + std::countr_zero(zero) / 8;
        }
    }
    // Finishes the up to seven bytes left after the word loop.
    for (; p != stop; ++p)
        if (*p == '\n') return p;
    return nullptr;
}

// A group code: an integer, maybe with blanks around it.
bool CodeOf(std::string_view text, int& code) {
    // The usual code: up to four digits after blanks.
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    int value = 0;
    size_t digits = 0;
    // The count stops at 5, so a fifth digit fails the check below while value still fits an int.
    for (; i < n && digits < 5 && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) value = value * 10 + (text[i] - '0');
    // Only a text that is all leading blanks and one to four digits takes this path, e.g. " 10"
    // gives 10.
    if (digits > 0 && digits < 5 && i == n) {
        code = value;
        return true;
    }
    // Signs, trailing blanks or tabs and longer numbers come here: the trimmed text must be wholly
    // an int, and an overflow gives an error and so false.
    std::string_view t = Trim(text);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// A plain decimal as drawings hold them ("-12.375", "4e+05"): up to 15
// digits and a power of ten up to 22 make a mantissa and a scale that are
// both exact doubles, so one multiplication or division rounds as
// std::from_chars does. False for anything else, left to from_chars.
bool PlainReal(std::string_view t, double& out) {
    // Every power of ten up to 1e22 is an exact double.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = 0, n = t.size();
    bool negative = n > 0 && t[0] == '-';
    if (negative) ++i;
    uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    auto digit = [&](size_t at) { return at < n && t[at] >= '0' && t[at] <= '9'; };
    // Integer and fraction digits both go into mantissa, and scale counts the fraction digits:
    // "-12.375" gives mantissa 12375 and scale 3.
    for (; digit(i); ++i, ++digits) mantissa = mantissa * 10 + (t[i] - '0');
    if (i < n && t[i] == '.')
        for (++i; digit(i); ++i, ++digits, ++scale) mantissa = mantissa * 10 + (t[i] - '0');
    // Fifteen digits stay below 2^53, so the mantissa is exact.
    if (digits == 0 || digits > 15) return false;
    int exponent = 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool down = i < n && t[i] == '-';
        if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
        if (!digit(i)) return false;
        for (int k = 0; digit(i); ++i, ++k) {
            // A fourth exponent digit is refused; up to three, the range test below decides.
            if (k == 3) return false;
            exponent = exponent * 10 + (t[i] - '0');
        }
        if (down) exponent = -exponent;
    }
    // "4e+05" gives power 5 and so 4 * 1e5; "-12.375" gives power -3, so 12375 / 1e3, then
    // negated.
    int power = exponent - scale;
    // Trailing text such as a blank, or a power past 22, leaves the value to from_chars in real.
    if (i != n || power < -22 || power > 22) return false;
    double v = static_cast<double>(mantissa);
    v = power < 0 ? v / kPowers[-power] : v * kPowers[power];
    out = negative ? -v : v;
    return true;
}

}  // namespace

DxfError::DxfError(size_t line, const std::string& message) : FileError(message), line_(line) {}

void FailAt(size_t line, const std::string& what) {
    // The message carries the line number, and line_ keeps it for whoever catches the error.
    throw DxfError(line, "DXF文件第" + std::to_string(line) + "行读取出错：" + what);
}

// The whole input is one full buffer with no source, so refill never reads and the last line ends
// at the last byte.
GroupReader::GroupReader(std::string_view bytes, const ReadProgress& progress)
    : data_(bytes.data()), capacity_(bytes.size()), end_(bytes.size()), size_(bytes.size()), progress_(progress) {}

// A chunk of zero is raised to one byte so that the buffer can hold a byte and doubling can grow
// it.
GroupReader::GroupReader(ByteSource source, size_t size, const ReadProgress& progress, size_t chunk)
    : source_(std::move(source)),
      buffer_(new char[std::max<size_t>(chunk, 1)]),
      capacity_(std::max<size_t>(chunk, 1)),
      size_(size),
      progress_(progress) {
    // end_ is still 0, so the first readLine calls refill.
    data_ = buffer_.get();
}

bool GroupReader::refill() {
    // A reader over memory already holds all its bytes.
    if (!source_) return false;
    size_t kept = end_ - pos_;
    // The unread bytes fill the buffer only when they held no line end, so the buffer doubles: a 1
    // MiB chunk holding part of a longer line becomes 2 MiB.
    if (kept == capacity_) {  // one line fills the buffer: widen it
        std::unique_ptr<char[]> wider(new char[capacity_ * 2]);
        std::memcpy(wider.get(), data_ + pos_, kept);
        buffer_ = std::move(wider);
        capacity_ *= 2;
    } else if (pos_ > 0) {
        // The ranges may overlap, hence memmove.
        std::memmove(buffer_.get(), data_ + pos_, kept);
    }
    data_ = buffer_.get();
    // Keeps dropped_ + pos_ equal to the offset in the whole input, which read reports as
    // progress.
    dropped_ += pos_;
    pos_ = 0;
    end_ = kept;
    size_t before = end_;
    // A source may give fewer bytes than asked, so it is called until the buffer is full or it
    // returns 0.
    while (end_ < capacity_) {
        size_t got = source_(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) break;
        end_ += got;
    }
    return end_ > before;
}

inline bool GroupReader::readLine(std::string_view& out) {
    const char* nl = FindLineEnd(data_ + pos_, data_ + end_);
    if (!nl) {
        // The line runs past the buffer, or is the last one.
        size_t searched = end_ - pos_;  // bytes after pos_ known to hold no line end
        while (refill() && !(nl = FindLineEnd(data_ + pos_ + searched, data_ + end_))) searched = end_ - pos_;
        // Input is used up with nothing left. Otherwise a last line with no '\n' is returned
        // whole, nl staying null.
        if (pos_ >= end_) return false;
    }
    const char* start = data_ + pos_;
    size_t len = nl ? nl - start : end_ - pos_;
    out = std::string_view(start, len);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    // Passes over the '\n' too, when there was one.
    pos_ += nl ? len + 1 : len;
    // After a group is read, line_ is the line of its value.
    ++line_;
    return true;
}

bool GroupReader::skipPrefix(std::string_view prefix) {
    // Refills until the prefix's length is buffered or the source ends; a shorter input just fails
    // the comparison.
    while (end_ - pos_ < prefix.size() && refill()) {}
    if (std::string_view(data_ + pos_, end_ - pos_).substr(0, prefix.size()) != prefix) return false;
    // line_ is left unchanged, as the prefix is not a line of its own.
    pos_ += prefix.size();
    return true;
}

bool GroupReader::read(Group& g) {
    constexpr size_t kGroupsBetweenProgress = 1 << 16;
    if (progress_ && ++groups_ % kGroupsBetweenProgress == 0) {
        // The share of the expected bytes consumed, capped at 1 in case the input outgrew size_,
        // and 0 when the size is unknown.
        double done = size_ > 0 ? std::min(1.0, static_cast<double>(dropped_ + pos_) / static_cast<double>(size_)) : 0;
        // A callback that returns false stops the whole read by throwing Cancelled.
        if (!progress_(done)) throw Cancelled();
    }
    std::string_view codeText;
    if (!readLine(codeText)) return false;
    // The value sits at g.line + 1, the line that real and integer report.
    g.line = line_;
    if (!CodeOf(codeText, g.code)) FailAt(line_, "应为组码(整数)，读到的不是，文件不是文本格式的DXF或已损坏");
    std::string_view value;
    if (!readLine(value)) FailAt(line_ + 1, "文件在组码之后中断，文件不完整");
    // readable counts from the value's start to the buffer's end, letting GroupValue copy a fixed
    // 32 bytes after a short value when that many are there.
    g.value.assign(value.data(), value.size(), end_ - (value.data() - data_));
    return true;
}

bool GroupReader::next(Group& g) {
    // A group put back or peeked is handed over first, its value swapped in rather than copied.
    if (peeked_) {
        peeked_ = false;
        g.code = ahead_.code;
        g.line = ahead_.line;
        g.value.swap(ahead_.value);
        return true;
    }
    return read(g);
}

// Holds one group only; a second putBack before next or peek takes it replaces the first.
void GroupReader::putBack(Group& g) {
    ahead_.code = g.code;
    ahead_.line = g.line;
    ahead_.value.swap(g.value);
    peeked_ = true;
}

const Group* GroupReader::peek() {
    if (!peeked_) {
        // The group read here is the one the following next returns.
        if (!read(ahead_)) return nullptr;
        peeked_ = true;
    }
    return &ahead_;
}

// The exact fast parse comes first; otherwise the trimmed text must be wholly a finite number for
// from_chars, so " 1.5 " passes only here and "inf" or "nan" parse but fail the finiteness test.
double GroupReader::real(const Group& g) const {
    double v = 0;
    if (PlainReal(g.value, v)) return v;
    std::string_view t = Trim(g.value);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        FailAt(g.line + 1, "组码" + std::to_string(g.code) + "的数值无效");
    return v;
}

int GroupReader::integer(const Group& g) const {
    std::string_view t = Trim(g.value);
    long long v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Some writers put reals into integer groups.
    double value = ec == std::errc() && end == t.data() + t.size() && !t.empty() ? static_cast<double>(v) : real(g);
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        FailAt(g.line + 1, "组码" + std::to_string(g.code) + "的数值无效");
    return static_cast<int>(value);
}

}  // namespace setout::drawing
