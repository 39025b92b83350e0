/*
 * Keeps cells in an anonymous temporary file as fixed-size heads followed by payload bytes,
 * through a 1 MiB stdio buffer. A cell for a row before the latest one written to the file goes to
 * the in-memory map `late_` instead. Replay reads the file back and splices each late row in where
 * it belongs, so the sink sees rows in ascending order.
 */
#include "automation/spreadsheet/cell_spool.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "automation/spreadsheet/myExcel.h"

namespace setout {

namespace {

// One record: row, column and payload length, then the payload bytes.
struct RecordHead {
    std::int32_t row;
    std::int32_t col;
    std::uint32_t size;
};

}  // namespace

void CellSpool::Fail(const char* what) const {
    // Called right after the failing call, so errno still describes it.
    const std::string reason = std::string(what) + "：" + std::strerror(errno);
    throw SpreadsheetError(target_.empty() ? reason : "无法写入文件“" + target_ + "”：" + reason);
}

CellSpool::CellSpool(std::string target) : buffer_(1 << 20), target_(std::move(target)) {
    file_ = std::tmpfile();
    if (!file_) Fail("无法创建临时文件");
    // setvbuf must come before any other I/O on the stream.
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
}

CellSpool::~CellSpool() {
    if (file_) std::fclose(file_);
}

void CellSpool::Add(int row, int col, std::string_view payload) {
    // After a cell of row 5 is in the file, a cell of row 3 waits in `late_`.
    if (row < lastRow_) {
        late_[row].emplace_back(col, std::string(payload));
        return;
    }
    lastRow_ = row;
    RecordHead head{row, col, static_cast<std::uint32_t>(payload.size())};
    if (std::fwrite(&head, sizeof head, 1, file_) != 1 ||
        (!payload.empty() && std::fwrite(payload.data(), payload.size(), 1, file_) != 1))
        Fail("无法写入临时文件");
}

void CellSpool::Replay(const CellSink& sink) {
    if (std::fflush(file_) != 0) Fail("无法写入临时文件");
    if (std::fseek(file_, 0, SEEK_SET) != 0) Fail("无法读取临时文件");
    auto lateRowsBefore = [&](int row) {
        while (!late_.empty() && late_.begin()->first < row) {
            for (const auto& [col, payload] : late_.begin()->second) sink(late_.begin()->first, col, payload);
            late_.erase(late_.begin());
        }
    };
    auto finishRow = [&](int row) {
        auto it = late_.find(row);
        if (it == late_.end()) return;
        for (const auto& [col, payload] : it->second) sink(row, col, payload);
        late_.erase(it);
    };
    int current = 0;
    std::string payload;
    RecordHead head;
    while (std::fread(&head, sizeof head, 1, file_) == 1) {
        payload.resize(head.size);
        if (head.size && std::fread(payload.data(), head.size, 1, file_) != 1) Fail("无法读取临时文件");
        // On a new row, the late cells of the finished row come after its file cells, matching the
        // order they were added. Then come whole late rows in between: with file rows 2 and 5 and
        // late rows 2 and 3, row 2's late cells and then row 3 come before row 5.
        if (head.row != current) {
            finishRow(current);
            lateRowsBefore(head.row);
            current = head.row;
        }
        sink(head.row, head.col, payload);
    }
    if (std::ferror(file_)) Fail("无法读取临时文件");
    finishRow(current);
    // A bound above every valid row flushes whatever late rows remain.
    lateRowsBefore(kMaxSheetRows + 1);
}

}  // namespace setout
