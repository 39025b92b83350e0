/*
 * Lets fuzz targets turn raw input bytes into decoded file text or into a temporary file on disk.
 */
#include "fuzz_support.h"

#include "core/errors.h"
#include "core/formats/gbk.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace setout::fuzz {

std::optional<std::string> FileText(std::string_view bytes) {
    try {
        // Only FileError means the bytes are no table file; any other exception reaches the
        // fuzzer.
        return DecodeFileText(bytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string InputFile(std::string_view bytes, const std::string& extension) {
    // The stem is built once per process from its pid, so separate processes write separate files,
    // while calls within one process reuse one path for each extension.
    static const std::string stem =
        (std::filesystem::temp_directory_path() / ("setout-fuzz-" + std::to_string(::getpid()))).string();
    std::string path = stem + extension;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Fail("cannot write the temporary input file");
    return path;
}

}  // namespace setout::fuzz
