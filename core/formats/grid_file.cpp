/*
 * Reads and writes the program's comma-separated table files. Loading reads the bytes, decodes
 * them, splits them into lines and then fields, and fills a fresh TextGrid that replaces the
 * caller's grid only at the end. Saving joins each row, ends it with CR LF and converts the text
 * to GBK. StagedFiles writes it to a temporary file beside the target and renames it into place on
 * Commit. Each temporary file is registered while it exists and forgotten once renamed or removed.
 */
#include "core/formats/grid_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/temporary_files.h"

namespace setout {

namespace {

// Blanks and control characters between fields. NUL counts among them so
// that no byte can stall the splitter (the file reader refuses NUL anyway).
bool IsSkippable(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string SystemReason(const std::string& what, const std::string& path, int err) {
    return what + "“" + path + "”：" + std::strerror(err);
}

}  // namespace

// CR LF counts as one line ending, and a lone CR or LF as another: "a\r\n\r\nb" yields "a", "" and
// "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Leading blanks are skipped, then one field is read per pass. For the line ( a, "b""c" ,,) the
// fields are "a", b"c, "" and "", the last one from the final comma.
std::vector<std::string> SplitGridLine(const std::string& line) {
    std::vector<std::string> fields;
    const size_t n = line.size();
    size_t p = 0;
    while (p < n && IsSkippable(line[p])) ++p;
    while (p < n) {
        std::string field;
        if (line[p] == '"') {
            ++p;
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += line[p++];
            }
        } else {
            size_t start = p;
            while (p<n&& static_cast<unsigned char>(line[p])> 32 && line[p] != ',') ++p;
            field = line.substr(start, p - start);
        }
        fields.push_back(std::move(field));
        while (p < n && IsSkippable(line[p])) ++p;
        if (p < n && line[p] == ',') {
            // A comma that is the line's last byte adds an empty field, since the loop then ends
            // with no further pass to read one.
            if (p + 1 == n) fields.emplace_back();
            do ++p;
            while (p < n && IsSkippable(line[p]));
        }
    }
    return fields;
}

// A cell is quoted when a byte from 1 to 32, a quote or a comma would otherwise split or end it.
// Inner quotes are doubled, so b"c is written "b""c", which SplitGridLine reads back as b"c.
std::string JoinGridLine(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        const std::string& cell = cells[i];
        bool quote = false;
        for (char c : cell)
            if ((c >= 1 && c <= 32) || c == '"' || c == ',') quote = true;
        if (!quote) {
            line += cell;
            continue;
        }
        line += '"';
        for (char c : cell) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

void ParseGridText(TextGrid& grid, const std::string& text) {
    std::vector<std::string> lines = SplitLines(text);
    grid.setRowCount(static_cast<int>(lines.size()));
    for (size_t r = 0; r < lines.size(); ++r) {
        std::vector<std::string> fields = SplitGridLine(lines[r]);
        if (fields.size() > static_cast<size_t>(grid.colCount())) fields.resize(static_cast<size_t>(grid.colCount()));
        for (auto& f : fields)
            if (f.empty()) f = " ";
        grid.setRow(static_cast<int>(r), fields);
    }
    if (lines.empty()) grid.setRow(0, {});
}

std::string FormatGridText(const TextGrid& grid) {
    std::string text;
    // Every row, the last one included, ends with CR LF; SplitLines reads this back without an
    // extra empty row.
    for (int r = 0; r < grid.rowCount(); ++r) text += JoinGridLine(grid.row(r)) + "\r\n";
    return text;
}

std::string ReadFileBytes(const std::string& path) {
    // Opened without waiting (a FIFO would block) and checked to be a
    // regular file: a folder opens fine on Linux and would read as empty.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError(SystemReason("无法打开文件", path, errno));
    // Closes the descriptor on every throw below and on the normal return.
    std::unique_ptr<int, void (*)(int*)> guard(&fd, [](int* f) { ::close(*f); });
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw FileError(SystemReason("无法打开文件", path, errno));
    if (S_ISDIR(st.st_mode)) throw FileError(SystemReason("无法打开文件", path, EISDIR));
    if (!S_ISREG(st.st_mode)) throw FileError("无法打开文件“" + path + "”：不是普通文件");
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(SystemReason("无法读取文件", path, errno));
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

std::string ReadTextFile(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    // Plain ASCII reads the same in every encoding: no second copy of a
    // large point file.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; }))
        return bytes;
    try {
        return DecodeFileText(bytes);
    } catch (const FileError&) {
        // The decoder knows no file name; the message names the file.
        throw FileError("无法读取文件“" + path + "”：内容不是GBK编码的文本");
    }
}

void LoadGridFile(TextGrid& grid, const std::string& path) {
    std::string text = ReadTextFile(path);
    // Built with the caller's column count, so ParseGridText cuts fields to the same width.
    TextGrid loaded(grid.colCount(), 1);
    ParseGridText(loaded, text);
    grid = std::move(loaded);
}

void StagedFiles::Stage(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // For "out/a.csv" the template is "out/.a.csv.XXXXXX". Keeping the temporary file in the
    // target's folder lets Commit's rename replace the target in one step.
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0) throw FileError(SystemReason("无法写入文件", path, errno));
    RegisterTemporary(tmpl);
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmpl.c_str());
        ForgetTemporary(tmpl);
        throw FileError(SystemReason("无法写入文件", path, err));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<size_t>(w);
    }
    // The data reaches the disk before Commit's rename can make it the file.
    if (::fsync(fd) != 0) fail(errno);
    // Keep the usual permissions of a new file rather than mkstemp's 0600.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    // An existing target keeps its mode. A new one gets 0666 less the umask, which is read by
    // setting and then restoring it: a umask of 022 gives 0644.
    mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
    ::fchmod(fd, mode);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        ForgetTemporary(tmpl);
        throw FileError(SystemReason("无法写入文件", path, err));
    }
    staged_.push_back({path, tmpl});
}

// An entry leaves the list only after its rename succeeds. A failing rename therefore leaves that
// entry and the later ones to the destructor, which removes their temporary files; targets renamed
// earlier stay replaced.
void StagedFiles::Commit() {
    while (!staged_.empty()) {
        const auto& [path, temporary] = staged_.front();
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            throw FileError(SystemReason("无法写入文件", path, errno));
        ForgetTemporary(temporary);
        staged_.erase(staged_.begin());
    }
}

StagedFiles::~StagedFiles() {
    for (const auto& staged : staged_) {
        ::unlink(staged.second.c_str());
        ForgetTemporary(staged.second);
    }
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    StagedFiles file;
    file.Stage(path, bytes);
    file.Commit();
}

void SaveGridFile(const TextGrid& grid, const std::string& path) {
    // Utf8ToGbk raises FileError for a character with no GBK form before any file is created.
    WriteFileAtomically(path, Utf8ToGbk(FormatGridText(grid)));
}

}  // namespace setout
