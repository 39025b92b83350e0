#include "core/formats/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "core/errors.h"

namespace setout {

namespace {

// Windows code page 936, as Windows writes it; glibc's "GBK" is the same
// table ("CP936" is its other name), 0x80 included.
constexpr const char* kCodePage = "CP936";
constexpr const char* kNotGbk = "文件内容不是GBK编码的文本";

bool Ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A converter opened once a thread for each pair of code pages: opening one
// reads glibc's module list, and a workbook converts every cell.
iconv_t Converter(const char* to, const char* from) {
    struct Open {
        const char* to;
        const char* from;
        iconv_t cd;
    };
    struct Cache {
        std::vector<Open> open;
        ~Cache() {
            for (Open& o : open) iconv_close(o.cd);
        }
    };
    thread_local Cache cache;
    for (Open& o : cache.open)
        if (std::strcmp(o.to, to) == 0 && std::strcmp(o.from, from) == 0) {
            iconv(o.cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
            return o.cd;
        }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw FileError(std::string("iconv: ") + from + " -> " + to);
    cache.open.push_back({to, from, cd});
    return cd;
}

std::string Convert(std::string_view in, const char* to, const char* from, const char* failure) {
    iconv_t cd = Converter(to, from);
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t used = 0;
    while (true) {
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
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
        throw FileError(failure);
    }
    out.resize(used);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    if (Ascii(gbk)) return std::string(gbk);
    // Read with the code page that Utf8ToGbk writes, so that every saved
    // text reads back as it was (0x80 is "€" there, and no GB18030 form).
    // A file from elsewhere with GB18030's four-byte forms is still read.
    try {
        return Convert(gbk, "UTF-8", kCodePage, kNotGbk);
    } catch (const FileError&) {
        return Convert(gbk, "UTF-8", "GB18030", kNotGbk);
    }
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (Ascii(utf8)) return std::string(utf8);  // the same bytes in both
    return Convert(utf8, kCodePage, "UTF-8", "表中含有GBK编码无法保存的字符");
}

std::string Utf16ToUtf8(std::string_view utf16, bool bigEndian) {
    return Convert(utf16, "UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE", "文件内容不是UTF-16编码的文本");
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
        if ((c & 0xE0) == 0xC0) more = 1, cp = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0) more = 2, cp = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0) more = 3, cp = c & 0x07, least = 0x10000;
        else return false;
        if (n - i <= static_cast<size_t>(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char d = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

namespace {

// The characters other than ASCII that a table typed in Chinese holds: CJK
// ideographs and punctuation, full-width forms, and a few signs (°, ±, ×,
// ‰, ℃, Ⅰ, ①). Bytes of a GBK table can happen to form valid UTF-8 ("直"
// is D6 B1, U+05B1 in UTF-8), but then as characters from other scripts.
bool IsTableCharacter(char32_t cp) {
    switch (cp) {
    case 0xB0:
    case 0xB1:
    case 0xB7:
    case 0xD7:
    case 0xF7:
    case 0x2030:
    case 0x2103: return true;
    default: break;
    }
    return (cp >= 0x2010 && cp <= 0x2027) || (cp >= 0x2160 && cp <= 0x217F) || (cp >= 0x2460 && cp <= 0x249B) ||
           (cp >= 0x2E80 && cp <= 0x2FDF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

}  // namespace

bool ReadsAsTableText(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        char32_t cp = c & (0x3F >> more);
        for (int k = 1; k <= more; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (!IsTableCharacter(cp)) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::string DecodeFileText(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) throw FileError(kNotGbk);
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.starts_with(kBom) && IsValidUtf8(bytes.substr(kBom.size())))
        return std::string(bytes.substr(kBom.size()));
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !IsValidUtf8(bytes)) return GbkToUtf8(bytes);
    // Valid UTF-8 with characters beyond ASCII: UTF-8 when they read as a
    // Chinese table's characters; otherwise GBK when the bytes are GBK
    // text, as every table this program saves is.
    if (ReadsAsTableText(bytes)) return std::string(bytes);
    try {
        return GbkToUtf8(bytes);
    } catch (const FileError&) {
        return std::string(bytes);
    }
}

}  // namespace setout
