#include "core/formats/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace setout {

namespace {

// Fixed slots, so that the handler reads them without allocating or
// locking: a slot is claimed, its path written, then marked in use; the
// mark is taken away before the slot is free to be claimed again.
enum State { kFree, kClaimed, kUsed };
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
};
Slot slots[kMaxTemporaries];

void RemoveAndStop(int signal) {
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == kUsed) ::unlink(slot.path);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void RegisterTemporary(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) return;
    for (Slot& slot : slots) {
        int free = kFree;
        if (!slot.state.compare_exchange_strong(free, kClaimed, std::memory_order_acq_rel)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kUsed, std::memory_order_release);
        return;
    }
}

void ForgetTemporary(const std::string& path) {
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == kUsed && path == slot.path) {
            slot.state.store(kFree, std::memory_order_release);
            return;
        }
}

void RemoveTemporariesOnSignal() {
    struct sigaction action {};
    action.sa_handler = RemoveAndStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace setout
