// Texts inside DXF files: the code page of older files, the \U+XXXX and
// %%x escapes, and the inline formatting of MTEXT.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace setout::drawing {

// Bytes of a file's strings to UTF-8. Files before AC1021 are in their
// $DWGCODEPAGE (ANSI_936 = GBK; a missing code page is taken as GBK, the
// code page of our users' drawings), later ones in UTF-8. Bytes that do not
// decode become U+FFFD, never an error. One conversion is opened for all
// the texts: a code page (and its copies) serves one thread at a time.
class CodePage {
public:
    CodePage(const std::string& version, const std::string& dwgCodePage);
    std::string decode(std::string_view bytes) const;
    bool utf8() const { return charset_.empty(); }

private:
    std::string charset_;            // iconv name; empty for UTF-8
    std::shared_ptr<void> convert_;  // iconv_t from charset_ (CP1252 when iconv lacks it)
};

// The iconv name of a $DWGCODEPAGE ("ANSI_936" -> "GB18030").
std::string CharsetOf(const std::string& dwgCodePage);

// \U+XXXX to the character, \M+nXXXX (two bytes of an East Asian code page:
// n = 1 Japanese, 2 traditional Chinese, 3 and 4 Korean, 5 GBK) to the
// character, %%d %%p %%c to degree, plus-minus and diameter,
// %%% to %, %%nnn to that character code; %%u and %%o (underline and
// overline switches) vanish.
std::string ExpandSpecialCodes(std::string_view text);

// \U+XXXX and \M+nXXXX alone, for names (layers, blocks) that know no %%
// codes.
std::string DecodeCharacterEscapes(std::string_view text);

// The caret notation of control characters in MTEXT content, as CAD programs
// write them: ^J a line break, ^I a tab, "^ " the caret itself, ^M nothing,
// and the other ^@ .. ^_ the control characters 0 to 31 (any other ASCII
// character after a caret takes the same arithmetic: ^a is "!"). A caret
// that ends the text or stands before a non-ASCII character stays.
std::string DecodeCarets(std::string_view text);

// MTEXT content as plain text: \P becomes a line break, \~ and \N (a column
// break) a space, braces and formatting codes (\f..; \H..; \C..; \L and the
// like) go, \S a^b; becomes a/b, \\ \{ \} stay as the character. A code
// that wants a ';' and has none stays as text.
std::string PlainMText(std::string_view text);

// Keeps valid UTF-8 and puts U+FFFD for every byte that is not.
std::string SanitizeUtf8(std::string_view text);

// A text for a one-line group value (TEXT, ATTRIB, a dimension's text): a
// line break (CR, LF or both) and a tab become a space, the other control
// characters (0x00-0x1F, 0x7F) go. A line break in a group value would end
// the value and turn the rest of the text into groups of the file.
std::string OneLineText(std::string_view utf8);

// A name (layer, block, attribute tag) without its control characters.
std::string NameText(std::string_view utf8);

// UTF-8 text for a file in `charset` (iconv name): characters the code page
// cannot hold are written as \U+XXXX.
std::string EncodeDxfText(std::string_view utf8, const char* charset);

}  // namespace setout::drawing
