/*
 * Converts table text between the GBK code page and UTF-8 through iconv, and decides how to read a
 * file's bytes. A UTF-8 byte order mark or valid non-ASCII UTF-8 keeps the bytes as they are;
 * anything else is read as GBK. Every failure surfaces as FileError.
 */
#include "gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "errors.h"

namespace setout {

namespace {

// Windows code page 936, as Windows writes it; glibc's "GBK" is the same
// table ("CP936" is its other name), 0x80 included.
constexpr const char* kCodePage = "CP936";
// The failure message shared by both GBK readings and by DecodeFileText's rejections.
constexpr const char* kNotGbk = "文件内容不是GBK编码的文本";

std::string Convert(std::string_view in, const char* to, const char* from, const char* failure) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw FileError(std::string("iconv: ") + from + " -> " + to);
    // Closes the descriptor on every exit, including the throws below.
    std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
    std::string out;
    // A first guess at the size; E2BIG doubles it and the loop resumes at `used`, which keeps the
    // bytes already converted.
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t used = 0;
    while (true) {
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
        // Once no input is left, the null input pointer asks iconv to finish its state, which also
        // handles empty input in a single call.
        size_t rc = iconv(cd, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
        used = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1)) {
            if (inLeft == 0) break;
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // Any other error, such as an invalid or incomplete sequence, ends the conversion with the
        // caller's message.
        throw FileError(failure);
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    // Read with the code page that Utf8ToGbk writes, so that every saved
    // text reads back as it was (0x80 is "€" there, and no GB18030 form).
    // A file from elsewhere with GB18030's four-byte forms is still read.
    try {
        return Convert(gbk, "UTF-8", kCodePage, kNotGbk);
    } catch (const FileError&) {
        // Only a failed CP936 reading falls back; if GB18030 fails too, its FileError goes to the
        // caller.
        return Convert(gbk, "UTF-8", "GB18030", kNotGbk);
    }
}

std::string Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, kCodePage, "UTF-8", "表中含有GBK编码无法保存的字符");
}

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        char32_t cp, least;
        // The lead byte gives the count of continuation bytes and the smallest code point that
        // length may encode; a stray continuation byte or a lead of 0xF8 or above matches no
        // branch.
        if ((c & 0xE0) == 0xC0) more = 1, cp = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0) more = 2, cp = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0) more = 3, cp = c & 0x07, least = 0x10000;
        else return false;
        // All `more` continuation bytes must lie before the end.
        if (n - i <= static_cast<size_t>(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char d = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Rejects overlong forms, values past U+10FFFF and surrogates. Example: E4 B8 AD builds
        // 0x4, then 0x138, then 0x4E2D, at least 0x800 and so valid; C0 80 builds 0, below 0x80,
        // and fails.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::string DecodeFileText(std::string_view bytes) {
    // A NUL byte is taken as binary content and rejected before any decoding.
    if (bytes.find('\0') != std::string_view::npos) throw FileError(kNotGbk);
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.starts_with(kBom)) {
        bytes.remove_prefix(kBom.size());
        if (!IsValidUtf8(bytes)) throw FileError(kNotGbk);
        return std::string(bytes);
    }
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII takes the GBK path, where it comes out unchanged as UTF-8.
    if (!ascii && IsValidUtf8(bytes)) return std::string(bytes);
    return GbkToUtf8(bytes);
}

}  // namespace setout
