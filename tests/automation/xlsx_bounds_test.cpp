// Workbooks too large for memory, packed small: a row or a table of shared
// strings that unpacks to tens or hundreds of megabytes is read in time
// linear in its size, or refused with the limit it passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>

#include "automation/spreadsheet/sheet.h"
#include "automation/spreadsheet/zip_writer.h"
#include "support/temp_dir.h"

using namespace setout;

namespace {

using Filler = std::function<void(ZipWriter&)>;

// The same text written `times` times over, as one long stretch of a part.
Filler Repeated(std::string text, long times) {
    return [text = std::move(text), times](ZipWriter& zip) {
        const long perBlock = std::max<long>(1, 65536 / static_cast<long>(text.size()));
        std::string block;
        for (long i = 0; i < perBlock; ++i) block += text;
        for (long left = times; left > 0; left -= perBlock)
            zip.Write(std::string_view(block).substr(0, text.size() * std::min(left, perBlock)));
    };
}

Filler Text(std::string text) {
    return [text = std::move(text)](ZipWriter& zip) { zip.Write(text); };
}

Filler Joined(std::vector<Filler> parts) {
    return [parts = std::move(parts)](ZipWriter& zip) {
        for (const Filler& part : parts) part(zip);
    };
}

// A workbook of one sheet, whose sheetData and shared strings table get
// what `rows` and `strings` write.
void WriteWorkbook(const std::string& path, const Filler& rows, const Filler& strings) {
    const std::string ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    ZipWriter zip(path);
    zip.Add("xl/workbook.xml", "<workbook" + ns + " xmlns:r=\"" + rel +
                                   "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.Add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
                rel +
                "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"" +
                rel +
                "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                "</Relationships>");
    zip.Begin("xl/worksheets/sheet1.xml");
    zip.Write("<worksheet" + ns + "><sheetData>");
    rows(zip);
    zip.Write("</sheetData></worksheet>");
    zip.End();
    zip.Begin("xl/sharedStrings.xml");
    zip.Write("<sst" + ns + ">");
    strings(zip);
    zip.Write("</sst>");
    zip.End();
    zip.Finish();
}

struct Case {
    const char* what;
    Filler rows, strings;
    double megabytes;     // unpacked
    const char* refused;  // what the error says, or nothing when the sheet reads
    std::function<void(const Sheet&)> check;
};

void ReadOrRefuse(const Case& c) {
    SCOPED_TRACE(c.what);
    test::TempFolder dir("xlsx-bounds");
    const std::string path = (dir / "large.xlsx").string();
    WriteWorkbook(path, c.rows, c.strings);
    std::clock_t start = std::clock();
    try {
        Sheet sheet = ReadXlsxSheet(path);
        if (c.refused) ADD_FAILURE() << "read, not refused";
        else c.check(sheet);
    } catch (const SpreadsheetError& e) {
        if (!c.refused) ADD_FAILURE() << e.what();
        else
            EXPECT_NE(std::string(e.what()).find("表格文件“" + path + "”过大：" + c.refused), std::string::npos)
                << e.what();
    }
    double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, 0.1 * c.megabytes) << "seconds of processor time";
}

const std::string kRun = "<r><t>桩</t></r>";  // a rich-text run: four tags in 17 bytes

// A row of one inline text in many runs, between two short rows.
Filler LongRow(long runs) {
    return Joined({Text("<row r=\"1\"><c r=\"A1\"><v>1.5</v></c></row>"
                        "<row r=\"3\"><c r=\"A3\"><v>7</v></c><c r=\"B3\" t=\"inlineStr\"><is>"),
                   Repeated(kRun, runs), Text("</is></c></row><row r=\"5\"><c r=\"A5\" t=\"s\"><v>1</v></c></row>")});
}

}  // namespace

// A row was walked again with each piece unpacked: a row of a gigabyte took
// hours.
TEST(XlsxBounds, ALongRowReadsInLinearTimeOrIsRefusedPastItsLimit) {
    const Filler twoStrings = Text("<si><t>甲</t></si><si><t>乙</t></si>");
    const long readable = 12'000'000 / kRun.size(), tooLong = 48'000'000 / kRun.size();
    const Case cases[] = {
        {"a row of 12 MB", LongRow(readable), twoStrings, 12, nullptr,
         [&](const Sheet& sheet) {
             EXPECT_EQ(sheet.ReadCellValue(1, 1), 1.5);
             EXPECT_EQ(sheet.ReadCellValue(3, 1), 7);
             std::string text = sheet.ReadCellText(3, 2);
             EXPECT_EQ(text.size(), 3 * static_cast<size_t>(readable));
             EXPECT_EQ(text.find_first_not_of("桩"), std::string::npos);
             EXPECT_EQ(sheet.ReadCellText(5, 1), "乙");
             EXPECT_EQ(sheet.rowCount(), 5);
         }},
        {"a row of 48 MB", LongRow(tooLong), twoStrings, 48, "第3行超过32 MB", {}},
        {"a row of 48 MB without its number",
         Joined({Text("<row r=\"6\"/><row>"), Repeated("<c/>", 12'000'000), Text("</row>")}),
         twoStrings,
         48,
         "第7行超过32 MB",
         {}},
    };
    for (const Case& c : cases) ReadOrRefuse(c);
}

// The shared strings stood in memory as one XML tree: fifteen times their
// size.
TEST(XlsxBounds, SharedStringsAreReadInPiecesAndBoundedInCountAndLength) {
    const Filler cellsOfB = Text(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>99999</v></c>"
        "</row>");
    std::string numbered;
    for (int i = 0; i < 100000; ++i) numbered += "<si><r><t>桩</t></r><r><t>" + std::to_string(i) + "</t></r></si>";
    const std::string megabyte = "<si><t>" + std::string(1 << 20, 'x') + "</t></si>";
    const Case cases[] = {
        {"a hundred thousand strings", cellsOfB, Text(numbered), 4, nullptr,
         [](const Sheet& sheet) {
             EXPECT_EQ(sheet.ReadCellText(1, 1), "桩0");
             EXPECT_EQ(sheet.ReadCellText(1, 2), "桩99999");
         }},
        {"ten million and one strings", cellsOfB, Repeated("<si/>", 10'000'001), 50, "共享字符串超过1000万个", {}},
        {"257 strings of a megabyte", cellsOfB, Repeated(megabyte, 257), 257, "共享字符串合计超过256 MB", {}},
        {"a string of 40 MB",
         cellsOfB,
         Joined({Text("<si><t>1</t></si><si>"), Repeated(kRun, 40'000'000 / 17)}),
         40,
         "第2个共享字符串超过32 MB",
         {}},
    };
    for (const Case& c : cases) ReadOrRefuse(c);
}

// A row's number, given or counted on from the last one, must name a row of
// the sheet: counting on from the largest whole number overflowed.
TEST(XlsxBounds, ARowNumberBeyondTheSheetIsADamagedFile) {
    const Filler none = Text("");
    const struct {
        const char* rows;
        const char* refused;  // the row number the error names, or nothing when the sheet reads
    } cases[] = {
        {"<row r=\"1048576\"><c><v>5</v></c></row>", nullptr},
        {"<row r=\"3\"><c><v>1</v></c></row><row><c><v>2</v></c></row>", nullptr},
        {"<row r=\"2147483647\"/><row/>", "2147483647"},
        {"<row r=\"99999999999999999999\"/>", "99999999999999999999"},
        {"<row r=\"1048576\"/><row><c><v>2</v></c></row>", "1048577"},
        {"<row r=\"0\"/>", "0"},
        {"<row r=\"-4\"><c><v>1</v></c></row>", "-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        test::TempFolder dir("xlsx-row-numbers");
        const std::string path = (dir / "rows.xlsx").string();
        WriteWorkbook(path, Text(c.rows), none);
        try {
            Sheet sheet = ReadXlsxSheet(path);
            if (c.refused) ADD_FAILURE() << "read, not refused";
            else if (sheet.rowCount() == 4) EXPECT_EQ(sheet.ReadCellValue(4, 1), 2);
            else EXPECT_EQ(sheet.ReadCellValue(1048576, 1), 5);
        } catch (const SpreadsheetError& e) {
            if (!c.refused) ADD_FAILURE() << e.what();
            else
                EXPECT_NE(std::string(e.what()).find(std::string("已损坏：xl/worksheets/sheet1.xml 中的行号“") +
                                                     c.refused + "”超出表格范围"),
                          std::string::npos)
                    << e.what();
        }
    }
}
