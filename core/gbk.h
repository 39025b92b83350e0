// Conversion between the GBK code page of the table files and the UTF-8
// text held in memory.
#pragma once

#include <string>
#include <string_view>

namespace setout {

// Raises FileError when the bytes are not GBK text.
std::string GbkToUtf8(std::string_view gbk);
// Raises FileError when a character has no GBK form.
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace setout
