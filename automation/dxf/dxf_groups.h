// The group-code/value line pairs a DXF file is made of.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "automation/dxf/dxf_reader.h"

namespace setout::drawing {

struct Group {
    int code = -1;
    std::string_view value;  // without the line ending
    size_t line = 0;         // line of the group code, from 1
};

class GroupReader {
public:
    explicit GroupReader(std::string_view bytes, const ReadProgress& progress = {}) : s_(bytes), progress_(progress) {}

    // The next group; false at the end of the bytes. A value line missing
    // at the end or a code that is no integer raises DxfError.
    bool next(Group& g);
    // The next group without consuming it.
    bool peek(Group& g);
    // Raises DxfError if the next group is no (0, word) pair.
    void expectStart(const char* word);
    size_t line() const { return line_; }

    double real(const Group& g) const;
    int integer(const Group& g) const;

private:
    std::string_view s_;
    ReadProgress progress_;
    size_t groups_ = 0;
    size_t pos_ = 0;
    size_t line_ = 0;
    bool peeked_ = false;
    Group ahead_;

    bool readLine(std::string_view& out);
    bool read(Group& g);
};

[[noreturn]] void FailAt(size_t line, const std::string& what);

}  // namespace setout::drawing
