// The package of an .xlsx workbook: a zip file (libzip) of XML parts
// (pugixml) that refer to each other through relationship parts.
#pragma once

#include <zip.h>

#include <map>
#include <pugixml.hpp>
#include <string>

namespace setout::xlsx {

// The element's name without its namespace prefix: some writers spell the
// main namespace as "x:row".
const char* LocalName(const pugi::xml_node& node);
bool Is(const pugi::xml_node& node, const char* local);
// The first child of that local name, or an empty node.
pugi::xml_node Child(const pugi::xml_node& node, const char* local);

// Every failure raises SpreadsheetError with a Chinese text naming the file.
class Package {
public:
    explicit Package(const std::string& path);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool Has(const std::string& part) const;
    // The whole part, checked against its stored checksum.
    std::string Read(const std::string& part) const;
    [[noreturn]] void Damaged(const std::string& what) const;
    const std::string& path() const { return path_; }

    // A part read in pieces, for the sheets that are too large to hold whole
    // beside their cells.
    class Stream {
    public:
        Stream(const Package& package, const std::string& part);
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        // Appends up to `bytes` bytes to `out`; false at the end of the part
        // (after checking it whole).
        bool ReadMore(std::string& out, size_t bytes);

    private:
        const Package& package_;
        std::string part_;
        zip_file_t* file_ = nullptr;
    };

private:
    zip_int64_t Locate(const std::string& part) const;

    std::string path_;
    zip_t* zip_ = nullptr;
};

// One parsed XML part (or piece of one); the document points into `bytes`.
struct XmlPart {
    std::string bytes;
    pugi::xml_document doc;

    XmlPart(const Package& package, const std::string& part);
    pugi::xml_node root() const { return doc.document_element(); }
};

// Parses `bytes` in place; a failure raises Package::Damaged naming `part`.
void ParseXml(const Package& package, const std::string& part, char* bytes, size_t size, pugi::xml_document& doc,
              unsigned extraOptions = 0);

struct Relationships {
    std::map<std::string, std::string> targets;  // id -> part
    std::map<std::string, std::string> byType;   // last word of the type -> part
};

// The relationships of `source` ("" for the package's own).
Relationships ReadRelationships(const Package& package, const std::string& source);

}  // namespace setout::xlsx
