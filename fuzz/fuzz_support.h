// What the fuzz targets share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace setout::fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The input decoded as a table or point file is (UTF-8 or GBK); nothing for
// bytes that no such file holds.
std::optional<std::string> FileText(std::string_view bytes);

// Writes the input to this process's own temporary file with the given
// extension, for readers that take only a path, and returns the path.
std::string InputFile(std::string_view bytes, const std::string& extension);

// A broken promise of the code under test: prints it and aborts, so the
// fuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
inline void Check(bool holds, const char* what) {
    if (!holds) Fail(what);
}

}  // namespace setout::fuzz
