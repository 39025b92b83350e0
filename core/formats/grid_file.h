// The comma-separated table file shared by every table of the program:
// one line per grid row, header first, GBK on disk, lines ended by CR LF.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/formats/text_grid.h"

namespace setout {

// Splits a decoded file text into lines ended by CR LF, CR or LF; a last
// line without an ending counts, an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text);

// Splits one line into fields: a blank outside quotes ends a field, a
// quoted field may hold anything with doubled quotes, a trailing comma
// adds an empty field.
std::vector<std::string> SplitGridLine(const std::string& line);
// Joins cells into one line, quoting those with a blank, a control
// character, a quote or a comma.
std::string JoinGridLine(const std::vector<std::string>& cells);

// Parses a whole decoded file text into the grid: the row count becomes the
// number of lines (at least one), each field goes into the next cell, an
// empty field is kept as " ", fields beyond the last column are dropped.
void ParseGridText(TextGrid& grid, const std::string& text);
std::string FormatGridText(const TextGrid& grid);

// Reads and decodes the whole file before touching the grid, so a file that
// cannot be read leaves the grid as it was. Raises FileError.
void LoadGridFile(TextGrid& grid, const std::string& path);

// Writes the file whole or not at all: the text goes to a temporary file in
// the same folder, which replaces the target only once it is complete, so a
// failed save leaves the old file untouched. Raises FileError.
void SaveGridFile(const TextGrid& grid, const std::string& path);

// The file primitives behind the two operations, for every other file the
// program reads or writes (table and point files, safe replacement).
// ReadFileBytes reads a regular file whole; ReadTextFile decodes it by
// DecodeFileText (UTF-8 when it plainly is, GBK otherwise). Both raise
// FileError, also for a folder or any other path that is not a regular file;
// every message names the file by the path as given.
std::string ReadFileBytes(const std::string& path);
std::string ReadTextFile(const std::string& path);
void WriteFileAtomically(const std::string& path, const std::string& bytes);

// Files replaced together, as WriteFileAtomically replaces one: Stage
// writes each whole to a temporary file beside it, the old file untouched;
// Commit then moves them all into place. Temporary files not committed are
// removed with the set, so a failure while staging leaves every old file as
// it was. Both raise FileError.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    void Stage(const std::string& path, const std::string& bytes);
    void Commit();

private:
    std::vector<std::pair<std::string, std::string>> staged_;  // target, temporary file
};

}  // namespace setout
