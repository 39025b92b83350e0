// Conversion between the text files the program reads and writes and the
// UTF-8 text held in memory. Files are written in GBK (Windows code page
// 936); files are read as UTF-8 when they plainly are, as GBK otherwise.
#pragma once

#include <string>
#include <string_view>

namespace setout {

// Raises FileError when the bytes are not GBK text.
std::string GbkToUtf8(std::string_view gbk);
// Raises FileError when a character has no GBK form.
std::string Utf8ToGbk(std::string_view utf8);

// UTF-16 in the given byte order, without its byte-order mark, as UTF-8.
// Raises FileError for an odd number of bytes or a lone surrogate.
std::string Utf16ToUtf8(std::string_view utf16, bool bigEndian);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Whether valid UTF-8 holds, beyond ASCII, only the characters of a Chinese
// table (CJK characters and punctuation, full-width forms, a few signs).
// GBK bytes can happen to form valid UTF-8, but then as characters of
// other scripts: this tells the two apart.
bool ReadsAsTableText(std::string_view utf8);

// The text of a file as read from disk: UTF-8 when it starts with the UTF-8
// byte-order mark (which is dropped) and the rest is UTF-8, or when its bytes
// are valid UTF-8 whose characters beyond ASCII are those of a Chinese table
// (CJK characters and punctuation, full-width forms, a few signs); GBK
// otherwise, so that every table the program saves reads back as saved. A text file holds no NUL
// byte, so bytes with one (binary data, UTF-16 without a byte-order mark)
// raise FileError, as bytes that fit neither encoding do.
std::string DecodeFileText(std::string_view bytes);

}  // namespace setout
