// A report written into a workbook: one that cannot fit a sheet is refused
// before any workbook is started.
#include <gtest/gtest.h>

#include "automation/outputs/report_output.h"
#include "automation/spreadsheet/recording_workbook.h"
#include "core/errors.h"

using namespace setout;

TEST(ReportWorkbook, ARowPastTheSheetsEndIsRefusedBeforeAnythingIsWritten) {
    for (const size_t rows : {static_cast<size_t>(kMaxSheetRows), static_cast<size_t>(kMaxSheetRows) + 1}) {
        SCOPED_TRACE(rows);
        ReportTable table(rows, std::vector<std::string>{"1"});
        RecordingSpreadsheet rec;
        if (rows <= static_cast<size_t>(kMaxSheetRows)) {
            EXPECT_EQ(WriteReportTable(table, rec.sheet, kStationReportDone).rows, static_cast<long>(rows) - 1);
            EXPECT_EQ(rec.book().lastRow(), static_cast<int>(rows));
        } else {
            EXPECT_THROW(WriteReportTable(table, rec.sheet, kStationReportDone), ArithmeticError);
            EXPECT_TRUE(rec.recording->workbooks.empty());
        }
    }
}
