// A real spreadsheet program reads the workbooks we write: LibreOffice
// converts them to CSV, and every cell must read as the list wrote it, with
// the J2 formula computed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/outputs/alignment_output.h"
#include "automation/spreadsheet/recording_workbook.h"
#include "automation/spreadsheet/workbook_files.h"
#include "core/formats/samples.h"

using namespace setout;
namespace fs = std::filesystem;

namespace {

// The first of the names found on PATH, or empty.
std::string FindProgram(std::initializer_list<const char*> names) {
    const char* path = std::getenv("PATH");
    for (const char* name : names) {
        std::stringstream dirs(path ? path : "");
        std::string dir;
        while (std::getline(dirs, dir, ':'))
            if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return (fs::path(dir) / name);
    }
    return {};
}

// The lines of a UTF-8 CSV without quoted fields, split at commas, trailing
// empty fields dropped.
std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string f;
        while (std::getline(s, f, ',')) fields.push_back(f);
        if (!line.empty() && line.back() == ',') fields.emplace_back();
        while (!fields.empty() && fields.back().empty()) fields.pop_back();
        rows.push_back(fields);
    }
    return rows;
}

RunOutcome WriteBatch(const TextGrid& alignment, Spreadsheet& sheet) {
    return RunBatchOutput(alignment, SampleProfile(), {}, sheet);
}

}  // namespace

TEST(LibreOffice, ReadsTheBatchWorkbook) {
    const std::string office = FindProgram({"libreoffice", "soffice"});
    if (office.empty()) GTEST_SKIP() << "LibreOffice is not installed (libreoffice-calc): the read-back is not checked";

    const fs::path dir = fs::temp_directory_path() / ("setout-libreoffice-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path sample = dir / "sample.xlsx", far = dir / "far.xlsx";

    // The sample at spacing 10, and an alignment that starts at K8+505.991.
    {
        Spreadsheet sheet([&] { return OpenXlsxWorkbook(sample.string()); });
        ASSERT_TRUE(WriteBatch(SampleAlignment(), sheet).completed);
    }
    TextGrid farAlignment = SampleAlignment();
    farAlignment.setRowCount(2);
    farAlignment.setRow(1, {"直线", "8505.991", "8600", "3345678.123", "38512345.678", "30", "无", "0", "0"});
    {
        Spreadsheet sheet([&] { return OpenXlsxWorkbook(far.string()); });
        ASSERT_TRUE(WriteBatch(farAlignment, sheet).completed);
    }
    RecordingSpreadsheet expected;
    WriteBatch(SampleAlignment(), expected.sheet);

    // Comma-separated, double quotes, UTF-8; a profile of its own, so that a
    // running LibreOffice of the user's is neither used nor disturbed.
    const std::string command = "'" + office + "' -env:UserInstallation=file://" + (dir / "profile").string() +
                                " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" +
                                (dir / "csv").string() + "' '" + sample.string() + "' '" + far.string() +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto rows = ReadCsv(dir / "csv" / "sample.csv");
    ASSERT_EQ(rows.size(), 37u);
    const RecordedWorkbook& book = expected.book();
    for (int row = 1; row <= 37; ++row) {
        std::vector<std::string> want = book.row(row);
        if (row == 2) want[9] = "K0+0";  // the formula, computed
        EXPECT_EQ(rows[static_cast<size_t>(row) - 1], want) << "row " << row;
    }
    const auto farRows = ReadCsv(dir / "csv" / "far.csv");
    ASSERT_GE(farRows.size(), 2u);
    ASSERT_EQ(farRows[1].size(), 10u);
    EXPECT_EQ(farRows[1][0], "8505.991");
    EXPECT_EQ(farRows[1][9], "K8+505.991");
    fs::remove_all(dir);
}
