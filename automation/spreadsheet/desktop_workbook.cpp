// Where a window's workbook goes: a new file in the user's documents.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "automation/spreadsheet/output_file.h"
#include "automation/spreadsheet/workbook_files.h"

namespace setout {

// Creates documents/Setout, then tries "<what>-<local stamp>.xlsx", then "-2", "-3" and so on,
// until ReserveNewFile accepts a name.
std::string ReserveDesktopWorkbookPath(const std::string& documents, const std::string& what, std::time_t when) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(documents) / "Setout";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw SpreadsheetError("无法创建文件夹“" + dir.string() + "”：" + ec.message());
    std::tm local{};
    // localtime_r fills the caller's struct, so no shared static result is involved.
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = (dir / (what + "-" + stamp)).string();
    for (int n = 1;; ++n) {
        std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".xlsx";
        if (ReserveNewFile(path)) return path;
    }
}

WorkbookOpener DesktopWorkbookOpener(std::string documents, std::string what) {
    return [documents = std::move(documents), what = std::move(what)] {
        std::string path = ReserveDesktopWorkbookPath(documents, what, std::time(nullptr));
        try {
            return OpenXlsxWorkbook(path, true);
        } catch (...) {
            // The reserved name is removed so that a failed open leaves no file behind.
            std::filesystem::remove(path);
            throw;
        }
    };
}

}  // namespace setout
