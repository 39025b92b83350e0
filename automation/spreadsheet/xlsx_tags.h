// Finding the tags of a part's XML without parsing it. The rows of a sheet
// and the shared strings are cut at their start tags into pieces of whole
// elements, each parsed on its own, so that a large part never stands in
// memory as one XML tree.
#pragma once

#include <string>
#include <string_view>

#include "automation/spreadsheet/xlsx_package.h"

namespace setout::xlsx {

// Where markup that is no element, beginning at `at`, ends: a comment, a
// processing instruction, a CDATA section or a DOCTYPE (whose internal
// subset holds declarations of its own). `at` itself when an element or
// end tag begins there; npos when the markup runs past the end of `xml`.
size_t SkipMarkup(std::string_view xml, size_t at);

// Whether the tag `tag` ("<row", "</sheetData") begins at `at`, by its whole
// name: "<row" is no "<rowBreaks".
bool TagAt(std::string_view xml, size_t at, std::string_view tag);

// Where `tag` begins at or after `from`, outside comments and the like;
// npos when it is not there.
size_t FindTag(std::string_view xml, std::string_view tag, size_t from = 0);

// The name of the tag at `at` ("x:row", "/x:row"), and its namespace prefix
// ("x:" or "").
std::string NameAt(std::string_view xml, size_t at);
std::string PrefixAt(std::string_view xml, size_t at);

// A part unpacked a piece at a time and walked tag by tag, each byte looked
// at once however long an element is: what the walk has passed can be
// parsed and dropped.
class TagWalk {
public:
    TagWalk(const Package& package, const std::string& part) : stream_(package, part) {}

    // The position in text() of the next start or end tag, with its whole
    // name read; npos when what has been read holds no more: Read() on,
    // unless the part has ended.
    size_t Next();
    // Reads another piece onto text(); false at the end of the part.
    bool Read();
    bool ended() const { return ended_; }
    std::string& text() { return text_; }
    // Drops the first `n` bytes of text(); positions in it shift down.
    void Drop(size_t n);
    // Reads the rest of the part (checking it whole) and drops it.
    void Finish();

private:
    Package::Stream stream_;
    std::string text_;
    size_t walked_ = 0;  // all of text() before it is walked
    size_t want_ = 0;    // how much the next Read() asks for, past a piece
    bool ended_ = false;
};

}  // namespace setout::xlsx
