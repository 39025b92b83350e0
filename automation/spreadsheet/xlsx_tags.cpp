/*
 * Finds element tags in raw XML text by jumping over comments, processing instructions, CDATA
 * sections and DOCTYPE declarations, so a '<' inside them is never taken for a tag. SkipMarkup is
 * the shared step: FindTag and TagWalk::Next both call it at each '<' and jump past whatever it
 * reports. TagWalk keeps a growing buffer read from a package stream: Next walks it from walked_,
 * Read appends more when Next returns npos, Drop removes the consumed front and shifts walked_
 * with it, and Finish drains the stream.
 */
#include "automation/spreadsheet/xlsx_tags.h"

#include <algorithm>

namespace setout::xlsx {

namespace {

// Bytes asked of the stream by each Read, unless a cut-off markup needs more (want_).
constexpr size_t kPiece = 256 * 1024;
// Bytes that end a tag name; TagAt, NameAt and TagWalk::Next all rely on this set.
constexpr std::string_view kNameEnds = " \t\r\n/>";

}  // namespace

size_t SkipMarkup(std::string_view xml, size_t at) {
    // The position just past `close`, searched from `from`; npos when the markup is unterminated
    // in what xml holds.
    auto after = [&](std::string_view close, size_t from) {
        size_t end = xml.find(close, from);
        return end == std::string_view::npos ? end : end + close.size();
    };
    std::string_view rest = xml.substr(at);
    if (rest.substr(0, 4) == "<!--") return after("-->", at + 4);
    if (rest.substr(0, 2) == "<?") return after("?>", at + 2);
    if (rest.substr(0, 9) == "<![CDATA[") return after("]]>", at + 9);
    if (rest.substr(0, 2) != "<!") return at;
    // Any other "<!" is a declaration: scan to its '>', jumping over quoted literals, which may
    // themselves hold '>'.
    for (size_t i = at + 2; i < xml.size(); ++i) {
        if (xml[i] == '>') return i + 1;
        if (xml[i] == '"' || xml[i] == '\'') {
            i = xml.find(xml[i], i + 1);
            if (i == std::string_view::npos) return i;
        } else if (xml[i] == '[') {  // the internal subset, up to its "]"
            for (++i; i < xml.size() && xml[i] != ']'; ++i) {
                if (xml[i] != '<') continue;
                size_t end = SkipMarkup(xml, i);
                // A declaration inside the subset is skipped by recursion; a '<' that SkipMarkup
                // does not treat as markup is skipped to the next '>'. Setting i to end - 1 lets
                // the loop's ++i land on end.
                if (end == i) end = xml.find('>', i);
                if (end == std::string_view::npos) return end;
                i = end - 1;
            }
        }
    }
    return std::string_view::npos;
}

bool TagAt(std::string_view xml, size_t at, std::string_view tag) {
    if (xml.compare(at, tag.size(), tag) != 0) return false;
    // A name-ending byte must follow the tag, so a match at the very end of xml gives false: the
    // byte not yet read could lengthen the name.
    return at + tag.size() < xml.size() && kNameEnds.find(xml[at + tag.size()]) != std::string_view::npos;
}

size_t FindTag(std::string_view xml, std::string_view tag, size_t from) {
    for (size_t at = xml.find('<', from); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        // Markup is jumped over whole; an unterminated comment or declaration means no tag can be
        // found after it, so npos comes back.
        if (size_t end = SkipMarkup(xml, at); end != at) {
            if (end == std::string_view::npos) return end;
            at = end - 1;
        } else if (TagAt(xml, at, tag)) {
            return at;
        }
    }
    return std::string_view::npos;
}

std::string NameAt(std::string_view xml, size_t at) {
    // Starts after the '<', so an end tag keeps its slash; the name runs to the first kNameEnds
    // byte or to the end of xml.
    std::string_view name = xml.substr(at + 1);
    return std::string(name.substr(0, name.find_first_of(kNameEnds)));
}

std::string PrefixAt(std::string_view xml, size_t at) {
    std::string name = NameAt(xml, at);
    size_t colon = name.find(':');
    // Example: '<x:row r="1">' gives "x:", '<row>' gives "".
    return colon == std::string::npos ? "" : name.substr(0, colon + 1);
}

size_t TagWalk::Next() {
    for (;;) {
        size_t at = text_.find('<', walked_);
        if (at == std::string::npos) {
            walked_ = text_.size();
            return at;
        }
        size_t end = SkipMarkup(text_, at);
        if (end != at && end != std::string::npos) {
            walked_ = end;
            continue;
        }
        // A tag counts as whole only when a name-ending byte follows it in text_; when none does,
        // or the markup at `at` is unterminated, more text could change the answer.
        bool cut = end == std::string::npos || text_.find_first_of(kNameEnds, at + 1) == std::string::npos;
        if (!cut) {
            walked_ = at + 1;
            return at;
        }
        if (ended_) {  // no tag: the part ends inside it
            walked_ = text_.size();
            return end == std::string::npos ? end : at;
        }
        // Walked again from its start once more is read: as much again as
        // it holds so far, so that a long comment is walked a few times, not
        // once a piece.
        walked_ = at;
        // Example: with 600 KB of an unclosed comment held, the next Read asks for 600 KB rather
        // than kPiece, and the walk restarts at the comment's '<'.
        want_ = text_.size() - at;
        return std::string::npos;
    }
}

bool TagWalk::Read() {
    // Once ReadMore reports the end, ended_ stays set and later calls read nothing; want_ is
    // cleared so only the one Read after a cut asks for more than kPiece.
    if (!ended_ && !stream_.ReadMore(text_, std::max(kPiece, want_))) ended_ = true;
    want_ = 0;
    return !ended_;
}

void TagWalk::Drop(size_t n) {
    text_.erase(0, n);
    // Dropping past walked_ restarts the walk at the new front instead of going below zero.
    walked_ = walked_ > n ? walked_ - n : 0;
}

void TagWalk::Finish() {
    std::string rest;
    while (!ended_ && stream_.ReadMore(rest, kPiece)) rest.clear();
    ended_ = true;
    text_.clear();
    walked_ = 0;
}

}  // namespace setout::xlsx
