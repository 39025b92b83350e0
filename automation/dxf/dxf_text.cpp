/*
 * Turns DXF string bytes into UTF-8 and back, and strips or expands the text codes that drawings
 * embed. CodePage picks an iconv converter from the file's version and code page. Its decode
 * converts a whole string at once and falls back to converting one character at a time, or only
 * checks UTF-8 for AC1021 and later. The escape helpers expand \U+ and \M+ characters, %% specials
 * and caret control codes, and PlainMText reduces MTEXT formatting to plain text; dxf_shapes
 * applies DecodeCarets, PlainMText and ExpandSpecialCodes in that order. On output, EncodeDxfText
 * writes each non-ASCII character in the target charset or as a \U+ escape.
 */
#include "automation/dxf/dxf_text.h"

#include <iconv.h>

#include <cerrno>
#include <charconv>
#include <memory>

namespace setout::drawing {

namespace {

// The UTF-8 bytes of U+FFFD, the replacement character put in for anything that cannot be decoded
// or encoded.
const char kReplacement[] = "\xEF\xBF\xBD";

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Surrogate halves U+D800 to U+DFFF are not characters and become the replacement
        // character, as do values past U+10FFFF.
        if (c >= 0xD800 && c < 0xE000) {
            out += kReplacement;
            return;
        }
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += kReplacement;
    }
}

// The length of the valid UTF-8 sequence at s[i], 0 when there is none;
// the character goes to `c`.
size_t Utf8At(std::string_view s, size_t i, char32_t& c) {
    unsigned char b = s[i];
    // The lead byte gives the length: 110xxxxx means two bytes, 1110xxxx three and 11110xxx four;
    // a continuation byte or any other byte gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
        unsigned char t = s[i + k];
        if ((t >> 6) != 2) return 0;
        c = (c << 6) | (t & 0x3F);
    }
    // A minimum for each length rejects overlong forms: C0 80 decodes to 0, which is below 0x80
    // for two bytes, so it is invalid.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
    return n;
}

using Iconv = std::unique_ptr<void, int (*)(iconv_t)>;

Iconv Open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    // A charset iconv does not know gives an empty handle, which callers test before use.
    if (cd == reinterpret_cast<iconv_t>(-1)) return Iconv(nullptr, iconv_close);
    return Iconv(cd, iconv_close);
}

// Converts one character (or one undecodable byte) at a time once the fast
// whole-string conversion has failed.
std::string DecodeSlowly(iconv_t cd, std::string_view in) {
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        unsigned char b = in[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        bool done = false;
        // The shortest run of 2 to 4 bytes that iconv converts completely wins; the state is reset
        // before each try so a failed attempt leaves nothing behind.
        for (size_t len = 2; len <= 4 && i + len <= in.size() && !done; ++len) {
            char buf[16];
            char* src = const_cast<char*>(in.data() + i);
            char* dst = buf;
            size_t srcLeft = len, dstLeft = sizeof buf;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0) {
                out.append(buf, dst);
                i += len;
                done = true;
            }
        }
        // When no length worked, one replacement character is written and the next byte is tried
        // afresh.
        if (!done) {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

// The character of \M+nXXXX, empty when it names none.
std::string MultiByteCharacter(std::string_view digits) {
    // The digit after \M+ picks the charset, 1 to 5 in this order; for example \M+18140 converts
    // the two bytes 0x81 and 0x40 from CP932.
    static const char* const kCharsets[] = {"CP932", "CP950", "CP949", "JOHAB", "GB18030"};
    unsigned code = 0;
    auto [end, ec] = std::from_chars(digits.data() + 1, digits.data() + 5, code, 16);
    int n = digits[0] - '0';
    if (ec != std::errc() || end != digits.data() + 5 || n < 1 || n > 5) return {};
    char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    Iconv cd = Open("UTF-8", kCharsets[n - 1]);
    if (!cd) return {};
    char buf[16];
    char* src = bytes;
    char* dst = buf;
    size_t srcLeft = 2, dstLeft = sizeof buf;
    if (iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) return {};
    return std::string(buf, dst);
}

// Appends the character of a \U+XXXX or \M+nXXXX escape at s[i] and gives
// its length; 0 (and nothing appended) when there is none.
size_t CharacterEscapeAt(std::string_view s, size_t i, std::string& out) {
    // Exactly four hex digits must follow \U+, so \U+00e9 gives é and takes seven bytes, while
    // \U+12G4 is left as text.
    if (s.compare(i, 3, "\\U+") == 0 && i + 7 <= s.size()) {
        unsigned code = 0;
        auto [end, ec] = std::from_chars(s.data() + i + 3, s.data() + i + 7, code, 16);
        if (ec == std::errc() && end == s.data() + i + 7) {
            AppendUtf8(out, code);
            return 7;
        }
    }
    if (s.compare(i, 3, "\\M+") == 0 && i + 8 <= s.size()) {
        std::string c = MultiByteCharacter(s.substr(i + 3, 5));
        if (!c.empty()) {
            out += c;
            return 8;
        }
    }
    return 0;
}

}  // namespace

// Case is ignored: ANSI_1252 becomes CP1252 and DOS850 becomes CP850; an empty name, ANSI_936,
// GB2312 and GBK map to GB18030, and anything else falls back to CP1252.
std::string CharsetOf(const std::string& dwgCodePage) {
    std::string upper;
    for (char c : dwgCodePage) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (upper.empty() || upper == "ANSI_936" || upper == "GB2312" || upper == "GBK") return "GB18030";
    if (upper.rfind("ANSI_", 0) == 0) return "CP" + upper.substr(5);
    if (upper.rfind("DOS", 0) == 0) return "CP" + upper.substr(3);
    return "CP1252";
}

CodePage::CodePage(const std::string& version, const std::string& dwgCodePage) {
    // Versions from AC1021 on store strings as UTF-8, so no converter is made and decode only
    // repairs invalid UTF-8; the string comparison works because version names share the ACnnnn
    // form.
    if (version >= "AC1021") return;
    charset_ = CharsetOf(dwgCodePage);
    Iconv cd = Open("UTF-8", charset_.c_str());
    // An unknown charset falls back to CP1252; if even that fails, convert_ stays empty and decode
    // treats the bytes as UTF-8.
    if (!cd) cd = Open("UTF-8", "CP1252");
    if (cd) convert_ = std::shared_ptr<void>(cd.release(), iconv_close);
}

std::string CodePage::decode(std::string_view bytes) const {
    if (IsAscii(bytes)) return std::string(bytes);
    if (charset_.empty()) return SanitizeUtf8(bytes);
    iconv_t cd = convert_.get();
    if (!cd) return SanitizeUtf8(bytes);
    // The shared handle may hold shift state from an earlier string; resetting it makes each call
    // start in the initial state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // The buffer leaves room for four output bytes per input byte, plus slack.
    std::string out(bytes.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(bytes.data());
    char* dst = out.data();
    size_t srcLeft = bytes.size(), dstLeft = out.size();
    // Any failure, such as one invalid byte, drops the whole fast result and converts again piece
    // by piece.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
        return DecodeSlowly(cd, bytes);
    out.resize(out.size() - dstLeft);
    return out;
}

// Valid sequences are copied unchanged, and each byte that starts none becomes one replacement
// character: E9 followed by A gives U+FFFD, then A.
std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        size_t n = Utf8At(text, i, c);
        if (n == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string ExpandSpecialCodes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (size_t n = CharacterEscapeAt(s, i, out)) {
            i += n;
            continue;
        }
        // A %% code needs at least one character after it. d, p and c in either case give the
        // degree, plus-minus and diameter signs, u and o are dropped, and %%% gives one percent
        // sign.
        if (s.compare(i, 2, "%%") == 0 && i + 2 < s.size()) {
            char k = s[i + 2];
            const char* special = nullptr;
            switch (k | 0x20) {
            case 'd': special = "\u00B0"; break;
            case 'p': special = "\u00B1"; break;
            case 'c': special = "\u2300"; break;
            case 'u':
            case 'o': special = ""; break;
            }
            if (k == '%') special = "%";
            if (special) {
                out += special;
                i += 3;
                continue;
            }
            // Otherwise three decimal digits name a character, so %%065 gives A; a %% with neither
            // is copied as it stands.
            unsigned code = 0;
            if (i + 5 <= s.size()) {
                auto [end, ec] = std::from_chars(s.data() + i + 2, s.data() + i + 5, code);
                if (ec == std::errc() && end == s.data() + i + 5) {
                    AppendUtf8(out, code);
                    i += 5;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

std::string DecodeCharacterEscapes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (size_t n = CharacterEscapeAt(s, i, out)) i += n;
        else out += s[i++];
    }
    return out;
}

// Non-ASCII bytes after a caret are left alone so UTF-8 sequences are not split, and a caret at
// the end stays.
std::string DecodeCarets(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char next = i + 1 < s.size() ? s[i + 1] : 0;
        if (s[i] != '^' || next == 0 || next >= 0x80) {
            out += s[i];
            continue;
        }
        // The mapping below wraps at 126: ^J (74) gives (74 + 62) % 126 = 10, a line feed, ^@
        // gives 0, and ^ followed by a space gives 94, the caret itself.
        ++i;
        if (next == 'M') continue;  // a carriage return: ^J alone breaks the line
        // ^@ .. ^_ are the control characters 0 to 31, "^ " is the caret.
        out += static_cast<char>((next + 126 - 64) % 126);
    }
    return out;
}

std::string PlainMText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '{' || c == '}') continue;
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        char k = s[++i];
        switch (k) {
        case 'P': out += '\n'; break;
        case '~': out += ' '; break;
        case '\\':
        case '{':
        case '}': out += k; break;
        case 'U':
        case 'M':
            out += '\\';  // \U+XXXX and \M+nXXXX: left for ExpandSpecialCodes
            out += k;
            break;
        case 'N': out += ' '; break;  // a column break
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'X': break;  // switches without an argument
        // A stacked fraction keeps its parts with / as the divider, so both \S1^2; and \S1#2;
        // become 1/2.
        case 'S': {
            size_t end = s.find(';', i);
            if (end == std::string_view::npos) {
                out += "\\S";
                break;
            }
            for (char t : s.substr(i + 1, end - i - 1)) out += (t == '^' || t == '#') ? '/' : t;
            i = end;
            break;
        }
        default: {
            // \f \F \H \C \c \T \Q \W \A \p and the like: up to the ';'.
            // Without one it is no code, and the text stays as it stands.
            size_t end = s.find(';', i);
            if (end == std::string_view::npos) (out += '\\') += k;
            else i = end;
        }
        }
    }
    return out;
}

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

// A CR LF pair becomes one space, as do a lone CR, LF or tab, and other control bytes vanish;
// bytes of 0x80 and up pass, so UTF-8 stays intact.
std::string OneLineText(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        if (c == '\r' || c == '\n' || c == '\t') out += ' ';
        else if (!IsControl(c)) out += c;
    }
    return out;
}

// Unlike OneLineText, this removes line breaks and tabs instead of turning them into spaces.
std::string NameText(std::string_view utf8) {
    std::string out;
    for (char c : utf8)
        if (!IsControl(c)) out += c;
    return out;
}

std::string EncodeDxfText(std::string_view utf8, const char* charset) {
    Iconv cd = Open(charset, "UTF-8");
    std::string clean = SanitizeUtf8(utf8);
    std::string out;
    for (size_t i = 0; i < clean.size();) {
        char32_t c;
        size_t n = Utf8At(clean, i, c);
        if (c < 0x80) {
            out += static_cast<char>(c);
            i += n;
            continue;
        }
        char buf[16];
        char* src = clean.data() + i;
        char* dst = buf;
        size_t srcLeft = n, dstLeft = sizeof buf;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        // Without a converter, or when the charset cannot convert the character, it goes out as
        // \U+ with uppercase hex digits, so é becomes \U+00E9, which CharacterEscapeAt reads back.
        if (cd && iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0) {
            out.append(buf, dst);
        } else {
            char esc[12];
            std::snprintf(esc, sizeof esc, "\\U+%04X", static_cast<unsigned>(c));
            out += esc;
        }
        i += n;
    }
    return out;
}

}  // namespace setout::drawing
