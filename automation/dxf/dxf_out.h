// Group-code/value pairs as the drawing writer puts them into a file, and
// the groups of each entity kind.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "automation/dxf/drawing.h"
#include "automation/dxf/dxf_text.h"

namespace setout::drawing {

// The code page of the texts we write.
inline constexpr const char* kDxfCharset = "GBK";

// The bytes of a file being written, and the next free handle.
class Out {
public:
    std::string bytes;

    // A CR or LF in `value` would end it early and start a group of its
    // own; the texts come here escaped, and any left become spaces.
    void put(int code, std::string_view value) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%3d", code);
        bytes += buf;
        bytes += "\r\n";
        for (char c : value) bytes += c == '\r' || c == '\n' ? ' ' : c;
        bytes += "\r\n";
    }
    void put(int code, double value) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        std::string_view v(buf, end - buf);
        std::string text(v);
        if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
        put(code, std::string_view(text));
    }
    void put(int code, int value) { put(code, std::string_view(std::to_string(value))); }
    void put(int code, const char* value) { put(code, std::string_view(value)); }
    void put(int code, const std::string& value) { put(code, std::string_view(value)); }
    // A one-line text and a name (layer, block, tag), in the file's code page.
    void text(int code, const std::string& utf8) { put(code, EncodeDxfText(OneLineText(utf8), kDxfCharset)); }
    void name(int code, const std::string& utf8) { put(code, EncodeDxfText(NameText(utf8), kDxfCharset)); }
    void point(int code, const Vec3& p) {
        put(code, p.x);
        put(code + 10, p.y);
        put(code + 20, p.z);
    }
    std::string handle() {
        char buf[20];
        std::snprintf(buf, sizeof buf, "%X", next_++);
        return buf;
    }
    unsigned seed() const { return next_; }

private:
    unsigned next_ = 0x20;
};

// One entity (a POLYLINE with its vertices and SEQEND) owned by the block
// record `owner`.
void WriteEntity(Out& o, const Drawing& d, const Entity& e, const std::string& owner);

// The groups every entity starts with: type, handle, owner, layer, colour.
void WriteEntityHead(Out& o, const Drawing& d, const char* type, const Entity& e, const std::string& owner,
                     const std::string& handle);

// DIMENSION, SOLID, TRACE, 3DFACE, HATCH, SPLINE, LEADER, XLINE and RAY, with
// `handle`.
void WriteShape(Out& o, const Drawing& d, const Entity& e, const std::string& owner, const std::string& handle);

// The groups of a one-line text from its subclass marker to its extrusion,
// which TEXT and ATTRIB share.
void WriteTextGroups(Out& o, const Entity& t);

// The ATTRIB entities of an INSERT (with handle `insert`) and its SEQEND.
void WriteAttributes(Out& o, const Drawing& d, const Entity& insert, const std::string& handle);

}  // namespace setout::drawing
