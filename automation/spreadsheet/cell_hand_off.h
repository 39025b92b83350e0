// Cells handed from the thread that writes them to a thread that packs
// them, in batches through a short queue: the writer runs ahead of the
// packer by a few batches at most, so memory stays the same however long
// the sheet. The packer is given every cell in the order written, whatever
// the timing, and its failures are raised on the writer's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace setout {

class CellHandOff {
public:
    using Packer = std::function<void(int row, int col, std::string_view payload)>;

    // `onThread` false, or no thread to be had: each batch is packed on the
    // writer's thread when it is full.
    CellHandOff(Packer packer, bool onThread);
    // Stops the packer; what it was not given yet is dropped.
    ~CellHandOff();
    CellHandOff(const CellHandOff&) = delete;
    CellHandOff& operator=(const CellHandOff&) = delete;

    // Raises the packer's failure once, at the first cell after it; the
    // cells after that are dropped.
    void Put(int row, int col, std::string_view payload);

    // Hands the last batch over and waits until every cell is packed.
    // Raises the packer's failure.
    void Finish();

private:
    struct Batch {
        struct Cell {
            int row, col;
            size_t size;  // of its payload in `text`, after the cells before it
        };
        std::vector<Cell> cells;
        std::string text;
    };

    void handOver();
    void pack(Batch& batch);
    // Keeps the exception being handled as the packer's failure.
    void fail();
    void run();

    Packer packer_;
    std::unique_ptr<Batch> filling_;
    std::mutex mutex_;
    std::condition_variable ready_;  // a batch was queued, or the packer is to end
    std::condition_variable room_;   // a batch was taken, or the packer failed
    std::deque<std::unique_ptr<Batch>> queue_;
    std::vector<std::unique_ptr<Batch>> spare_;
    bool finishing_ = false;  // no more batches: end when the queue is empty
    bool stopping_ = false;   // end now
    std::atomic<bool> failed_{false};
    std::exception_ptr failure_;
    bool told_ = false;
    std::thread thread_;
};

}  // namespace setout
