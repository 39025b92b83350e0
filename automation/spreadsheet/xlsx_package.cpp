/*
 * Reads .xlsx packages through libzip. Package opens the archive read-only and turns libzip
 * failures into SpreadsheetError texts. Read gives a whole part, pulling it through Stream in
 * pieces under a size cap. XmlPart keeps a part's bytes and the pugixml document parsed in place
 * over them. ReadRelationships reads a part's .rels file and maps relationship ids and types to
 * part names, which is how a reader gets from one part to the next. LocalName, Is and Child match
 * elements while ignoring namespace prefixes.
 */
#include "automation/spreadsheet/xlsx_package.h"

#include <cstring>
#include <vector>

#include "automation/spreadsheet/myExcel.h"

namespace setout::xlsx {

namespace {

// No part of a sheet we can show comes near this; a larger one is a damaged
// size field or a zip bomb, and would only exhaust memory.
constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t{1} << 30;

// For example "xl/worksheets/sheet1.xml" gives "xl/worksheets/", and a name without '/' gives "".
std::string Folder(const std::string& part) {
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// A relationship's target as a part name: relative to the source's folder,
// or from the package root when it begins with "/".
std::string ResolveTarget(const std::string& sourceFolder, const std::string& target) {
    // Splits on '/', drops empty and "." segments, and lets ".." remove the previous one, never
    // going above the root. For example "../media/a.png" from "xl/drawings/" gives
    // "xl/media/a.png".
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : sourceFolder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    // Using <= also handles the last segment, which has no '/' after it.
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        std::string segment = joined.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string part;
    for (const std::string& s : segments) part += (part.empty() ? "" : "/") + s;
    return part;
}

}  // namespace

// Matches on the part after the first ':', so "x:row" and "row" both match "row"; the namespace
// itself is never checked.
const char* LocalName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool Is(const pugi::xml_node& node, const char* local) { return std::strcmp(LocalName(node), local) == 0; }

pugi::xml_node Child(const pugi::xml_node& node, const char* local) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (Is(child, local)) return child;
    // Gives the first matching child only, or an empty node that tests false.
    return {};
}

Package::Package(const std::string& path) : path_(path) {
    int error = 0;
    zip_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (zip_) return;
    std::string why;
    switch (error) {
    case ZIP_ER_NOENT: why = "文件不存在"; break;
    case ZIP_ER_NOZIP:
    // Both the wrong kind of file and a damaged archive give the same text.
    case ZIP_ER_INCONS: why = "不是 .xlsx 工作簿，或文件已损坏"; break;
    default: {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
    }
    }
    throw SpreadsheetError("无法打开表格文件“" + path + "”：" + why);
}

// Discarding closes the archive without writing anything back.
Package::~Package() { zip_discard(zip_); }

zip_int64_t Package::Locate(const std::string& part) const {
    // Part names are matched without regard to case.
    return zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE);
}

bool Package::Has(const std::string& part) const { return Locate(part) >= 0; }

void Package::Damaged(const std::string& what) const {
    throw SpreadsheetError("表格文件“" + path_ + "”已损坏：" + what);
}

std::string Package::Read(const std::string& part) const {
    zip_int64_t index = Locate(part);
    if (index < 0) Damaged("缺少 " + part);
    zip_stat_t st;
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        Damaged(part + " 无法读取");
    // The size is checked before anything is read or reserved.
    if (st.size > kMaxPartBytes) Damaged(part + " 过大");
    std::string bytes;
    constexpr size_t kPiece = size_t{1} << 20;
    // The extra piece is room for the last ReadMore, which grows by a full piece before it learns
    // that nothing is left.
    bytes.reserve(static_cast<size_t>(st.size) + kPiece);
    Stream stream(*this, part);
    while (stream.ReadMore(bytes, kPiece)) {}
    return bytes;
}

Package::Stream::Stream(const Package& package, const std::string& part) : package_(package), part_(part) {
    zip_int64_t index = package.Locate(part);
    if (index < 0) package.Damaged("缺少 " + part);
    file_ = zip_fopen_index(package.zip_, static_cast<zip_uint64_t>(index), 0);
    if (!file_) package.Damaged(part + " 无法解压（" + zip_strerror(package.zip_) + "）");
}

Package::Stream::~Stream() {
    if (file_) zip_fclose(file_);
}

// Grows out by bytes, reads into the new room and trims to what came. A zero read means the end:
// the file is closed then, and a failure at close is reported as a failed check of the part. Later
// calls and the destructor see the null file_ and do nothing.
bool Package::Stream::ReadMore(std::string& out, size_t bytes) {
    if (!file_) return false;
    size_t had = out.size();
    // This cap also stops a part that inflates past its recorded size.
    if (had + bytes > kMaxPartBytes) package_.Damaged(part_ + " 过大");
    out.resize(had + bytes);
    zip_int64_t got = zip_fread(file_, out.data() + had, bytes);
    if (got < 0) package_.Damaged(part_ + " 无法解压（" + zip_file_strerror(file_) + "）");
    out.resize(had + static_cast<size_t>(got));
    if (got > 0) return true;
    int closed = zip_fclose(file_);
    file_ = nullptr;
    if (closed != 0) package_.Damaged(part_ + " 无法解压（校验失败）");
    return false;
}

void ParseXml(const Package& package, const std::string& part, char* bytes, size_t size, pugi::xml_document& doc,
              unsigned extraOptions) {
    pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(bytes, size, pugi::parse_default | pugi::parse_ws_pcdata_single | extraOptions);
    if (!parsed) package.Damaged(part + " 无法解析（" + parsed.description() + "）");
}

XmlPart::XmlPart(const Package& package, const std::string& part) : bytes(package.Read(part)) {
    ParseXml(package, part, bytes.data(), bytes.size(), doc);
}

Relationships ReadRelationships(const Package& package, const std::string& source) {
    std::string folder = Folder(source);
    std::string file = source.substr(folder.size());
    // For example "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a source without a .rels
    // part has no relationships.
    std::string relsPart = folder + "_rels/" + file + ".rels";
    Relationships rels;
    if (!package.Has(relsPart)) return rels;
    XmlPart xml(package, relsPart);
    for (pugi::xml_node rel = xml.root().first_child(); rel; rel = rel.next_sibling()) {
        if (!Is(rel, "Relationship") || std::strcmp(rel.attribute("TargetMode").value(), "External") == 0) continue;
        std::string part = ResolveTarget(folder, rel.attribute("Target").value());
        rels.targets[rel.attribute("Id").value()] = part;
        std::string type = rel.attribute("Type").value();
        // The key is the last segment of the Type URI, or the whole type when it has no '/'; a
        // later relationship of the same type replaces an earlier one.
        rels.byType[type.substr(type.rfind('/') + 1)] = part;
    }
    return rels;
}

}  // namespace setout::xlsx
