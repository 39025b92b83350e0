// Cells held on disk until a workbook is finished, so that a file written
// row by row can still take cells in any order without keeping the sheet in
// memory.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace setout {

class CellSpool {
public:
    // Raises SpreadsheetError when no temporary file can be made; its
    // errors name `target`, the file the cells are for, when given.
    explicit CellSpool(std::string target = {});
    ~CellSpool();
    CellSpool(const CellSpool&) = delete;
    CellSpool& operator=(const CellSpool&) = delete;

    // Cells arrive in any order. Those of the row being written or a later
    // one go to the file; the rare cell of a row already passed waits in
    // memory. Raises SpreadsheetError when the file cannot be written.
    void Add(int row, int col, std::string_view payload);

    // Hands every cell over in row order, each row's cells in the order they
    // were added (so a later write of the same cell comes after the earlier
    // one). Raises SpreadsheetError when the file cannot be read back.
    using CellSink = std::function<void(int row, int col, std::string_view payload)>;
    void Replay(const CellSink& sink);

private:
    [[noreturn]] void Fail(const char* what) const;

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    int lastRow_ = 0;
    std::map<int, std::vector<std::pair<int, std::string>>> late_;
    std::string target_;
};

}  // namespace setout
