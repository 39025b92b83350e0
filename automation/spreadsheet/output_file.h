// A workbook file written beside its final name and moved into place only
// when complete, so that a failed write never leaves half a file behind.
#pragma once

#include <string>

namespace setout {

class OutputFile {
public:
    // Creates the temporary file now, so that a folder that cannot be
    // written fails at once. `reserved`: the target is an empty file made to
    // reserve its name, removed again if the workbook is never finished.
    // Raises SpreadsheetError.
    explicit OutputFile(std::string target, bool reserved = false);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& temporaryPath() const { return temporary_; }
    const std::string& target() const { return target_; }

    // Moves the finished temporary file onto the target and returns the
    // target. Raises SpreadsheetError.
    std::string Commit();

private:
    std::string target_;
    std::string temporary_;
    bool reserved_;
    bool committed_ = false;
};

// Creates `path` as a new empty file, failing when it exists. Raises
// SpreadsheetError for any other reason than an existing file.
bool ReserveNewFile(const std::string& path);

}  // namespace setout
