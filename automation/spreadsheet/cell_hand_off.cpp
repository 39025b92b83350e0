/*
 * Moves cells from the writer to the packer in batches. Put appends to the filling batch; handOver
 * moves a full batch into a queue of at most four, or packs it at once when there is no thread.
 * run packs queued batches in order and returns each emptied batch to `spare_` for reuse. A packer
 * exception is kept in `failure_`, which makes later batches be dropped and wakes a writer waiting
 * for room; Put and Finish raise it on the writer's thread.
 */
#include "automation/spreadsheet/cell_hand_off.h"

#include <system_error>

namespace setout {

namespace {

// A batch is handed over at this many cells or payload bytes; this many
// batches at most wait for the packer.
constexpr size_t kBatchCells = 4096;
constexpr size_t kBatchBytes = 64 * 1024;
constexpr size_t kQueueDepth = 4;

}  // namespace

CellHandOff::CellHandOff(Packer packer, bool onThread)
    : packer_(std::move(packer)), filling_(std::make_unique<Batch>()) {
    // If the thread cannot be started, `thread_` stays unjoinable and handOver packs inline.
    if (!onThread) return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // Packed on this thread instead.
    }
}

CellHandOff::~CellHandOff() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // `stopping_` makes run return even with batches still queued.
        stopping_ = true;
    }
    ready_.notify_one();
    thread_.join();
}

void CellHandOff::Put(int row, int col, std::string_view payload) {
    // The acquire load pairs with the release store in fail, so `failure_` is visible here;
    // `told_` limits the raise to one Put.
    if (failed_.load(std::memory_order_acquire)) {
        if (told_) return;
        told_ = true;
        std::rethrow_exception(failure_);
    }
    filling_->cells.push_back({row, col, payload.size()});
    filling_->text.append(payload);
    // Whichever comes first: 4096 cells, or 64 KiB of payload.
    if (filling_->cells.size() >= kBatchCells || filling_->text.size() >= kBatchBytes) handOver();
}

void CellHandOff::Finish() {
    if (!filling_->cells.empty()) handOver();
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            // Unlike `stopping_`, `finishing_` lets run drain the queue before it returns.
            finishing_ = true;
        }
        ready_.notify_one();
        thread_.join();
    }
    if (failed_.load(std::memory_order_acquire)) std::rethrow_exception(failure_);
}

void CellHandOff::pack(Batch& batch) {
    // A failed hand-off still clears the batch below, so a reused batch starts empty.
    if (failed_.load(std::memory_order_relaxed)) return;
    try {
        size_t at = 0;
        for (const Batch::Cell& cell : batch.cells) {
            packer_(cell.row, cell.col, std::string_view(batch.text).substr(at, cell.size));
            at += cell.size;
        }
    } catch (...) {
        fail();
    }
    batch.cells.clear();
    batch.text.clear();
}

void CellHandOff::fail() {
    {
        std::lock_guard lock(mutex_);
        // Only the first failure is kept.
        if (!failure_) failure_ = std::current_exception();
        failed_.store(true, std::memory_order_release);
    }
    room_.notify_one();
}

void CellHandOff::handOver() {
    if (!thread_.joinable()) {
        pack(*filling_);
        return;
    }
    std::unique_lock lock(mutex_);
    // The failure test keeps the writer from waiting forever on a packer that has died.
    room_.wait(lock, [this] { return queue_.size() < kQueueDepth || failed_.load(std::memory_order_relaxed); });
    if (failed_.load(std::memory_order_relaxed)) {
        filling_->cells.clear();
        filling_->text.clear();
        return;
    }
    queue_.push_back(std::move(filling_));
    // A spare batch keeps its vector and string capacity, which saves reallocating them.
    if (spare_.empty()) {
        filling_ = std::make_unique<Batch>();
    } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    ready_.notify_one();
}

// The packer's thread: batches in the order queued, until told to end. No
// exception leaves it: a failure is kept for the writer, and the batches
// after it are dropped.
void CellHandOff::run() {
    try {
        for (;;) {
            std::unique_ptr<Batch> batch;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty() || finishing_ || stopping_; });
                // Returning only on an empty queue under `finishing_` makes Finish wait for every
                // cell.
                if (stopping_ || queue_.empty()) return;
                batch = std::move(queue_.front());
                queue_.pop_front();
            }
            // Wakes a writer blocked in handOver once a queue slot is free.
            room_.notify_one();
            pack(*batch);
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(batch));
        }
    } catch (...) {
        fail();
    }
}

}  // namespace setout
