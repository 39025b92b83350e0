// Temporary files that a write has begun beside its target, removed when
// the process is stopped by a signal (Ctrl+C, kill, a closed terminal)
// before the write ends, so that a stopped command leaves no half-written
// file behind. The writers register and forget their files; a program that
// wants the clean-up installs the handlers once at start-up.
#pragma once

#include <string>

namespace setout {

// Counts `path` among the files to remove on a stopping signal; a path
// longer than the system allows for a file name is not kept. At most
// kMaxTemporaries at once (more are not kept: their removal is left to
// the writer, as without handlers).
inline constexpr int kMaxTemporaries = 64;
void RegisterTemporary(const std::string& path);
// No longer removes `path` on a signal (it was moved into place or removed).
void ForgetTemporary(const std::string& path);

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove every file
// still registered, then end the process as the signal would have.
void RemoveTemporariesOnSignal();

}  // namespace setout
