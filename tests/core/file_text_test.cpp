// Reading table files: which bytes are UTF-8 and which GBK, what is refused,
// and that every text the program saves reads back unchanged.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/errors.h"
#include "core/formats/gbk.h"
#include "core/formats/grid_file.h"
#include "core/formats/point_file.h"
#include "core/formats/samples.h"
#include "core/tools/structure_corners.h"
#include "support/temp_dir.h"

using namespace setout;
namespace fs = std::filesystem;

namespace {

class TableFileReading : public test::TempDir {
protected:
    std::string Write(const std::string& name, const std::string& bytes) const {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }
};

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const FileError& e) {
        return e.what();
    }
    return "no error";
}

// "示例" in GBK and in UTF-8.
const std::string kGbkSample = "\xca\xbe\xc0\xfd";
const std::string kUtf8Sample = "示例";

}  // namespace

TEST(DecodeFileText, UnicodeOrGbkByTheBytes) {
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"1" + kGbkSample + ",0,81.018\r\n", "1示例,0,81.018\r\n"},   // GBK
        {"1" + kUtf8Sample + ",0,81.018\r\n", "1示例,0,81.018\r\n"},  // UTF-8 without a mark
        {"\xEF\xBB\xBF"
         "1" +
             kUtf8Sample + ",0\r\n",
         "1示例,0\r\n"},  // UTF-8 with the mark, dropped
        {"\xEF\xBB\xBF"
         "a,b\r\n",
         "a,b\r\n"},             // a marked ASCII file
        {"a,b\r\n", "a,b\r\n"},  // plain ASCII is the same either way
        {"\x80", "€"},           // code page 936's euro sign
        {"", ""},
        // GBK whose bytes happen to be valid UTF-8, but not as a table's
        // characters: "直" is D6 B1, U+05B1 in UTF-8.
        {"\xD6\xB1,1\r\n", "直,1\r\n"},
        // A GBK table starting "锘俊": its bytes begin like the UTF-8 mark.
        {"\xEF\xBB\xBF\xA1,1\r\n", "锘俊,1\r\n"},
        {"30\xC2\xB0,\xC2\xB1"
         "5\r\n",
         "30°,±5\r\n"},  // UTF-8 signs of a table
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.bytes;
}

TEST(DecodeFileText, RefusesWhatIsNoText) {
    const std::string bad = "文件内容不是GBK编码的文本";
    const std::string refused[] = {
        std::string("a,b\0c\r\n", 7),           // a NUL anywhere
        std::string("1,2\r\n\0", 6),            // at the very end
        std::string("a\0,\0b\0\r\0\n\0", 10),   // ASCII as UTF-16 without a byte-order mark
        "\xFF\xFE" + std::string("a\0b\0", 4),  // UTF-16 with its mark
        "\x81\x20\xff\xff",                     // neither UTF-8 nor GBK
        "\xEF\xBB\xBF\xca\xbe\xc0\xfd",         // marked as UTF-8 but GBK inside
    };
    for (const std::string& bytes : refused)
        EXPECT_EQ(Message([&] { DecodeFileText(bytes); }), bad) << testing::PrintToString(bytes);
}

TEST(IsValidUtf8, RejectsMalformedSequences) {
    EXPECT_TRUE(IsValidUtf8("ascii 示例 😀"));
    for (const char* bytes : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE7\xA4", "\x80"})
        EXPECT_FALSE(IsValidUtf8(bytes)) << testing::PrintToString(std::string(bytes));
}

TEST(GbkCodePage, EverySavedCharacterReadsBack) {
    // Every character of the Basic Multilingual Plane that saving accepts
    // comes back from loading as itself; the ones it refuses are refused
    // with the saving error, never written as something else.
    int saved = 0;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string utf8;
        if (cp < 0x80) utf8 = {static_cast<char>(cp)};
        else if (cp < 0x800) utf8 = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        else
            utf8 = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F))};
        std::string gbk;
        try {
            gbk = Utf8ToGbk(utf8);
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), "表中含有GBK编码无法保存的字符");
            continue;
        }
        ++saved;
        ASSERT_EQ(GbkToUtf8(gbk), utf8) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
    EXPECT_GT(saved, 21000);
    // Characters only GB18030 has stay refused.
    EXPECT_THROW(Utf8ToGbk("😀"), FileError);
}

TEST_F(TableFileReading, EuroSignSurvivesSaveAndLoad) {
    TextGrid g(2, 2);
    g.setRow(0, {"单价€", "备注"});
    g.setRow(1, {"5€", "·—"});
    const std::string path = Path("euro.csv");
    SaveGridFile(g, path);
    TextGrid back(2, 1);
    LoadGridFile(back, path);
    EXPECT_EQ(back, g);
}

TEST_F(TableFileReading, Utf8TableLoadsLikeItsGbkTwin) {
    TextGrid gbk(9, 1), utf8(9, 1), marked(9, 1);
    LoadGridFile(gbk, Write("gbk.csv", Utf8ToGbk(FormatGridText(SampleAlignment()))));
    LoadGridFile(utf8, Write("utf8.csv", FormatGridText(SampleAlignment())));
    LoadGridFile(marked, Write("bom.csv", "\xEF\xBB\xBF" + FormatGridText(SampleAlignment())));
    EXPECT_EQ(gbk, SampleAlignment());
    EXPECT_EQ(utf8, SampleAlignment());
    EXPECT_EQ(marked, SampleAlignment());
}

TEST_F(TableFileReading, NulByteIsRefusedWithoutTouchingTheGrid) {
    std::string bytes = Utf8ToGbk(FormatGridText(SampleAlignment()));
    bytes[bytes.size() / 2] = '\0';
    TextGrid g = SampleProfile();
    const std::string path = Write("nul.csv", bytes);
    EXPECT_EQ(Message([&] { LoadGridFile(g, path); }), "无法读取文件“" + path + "”：内容不是GBK编码的文本");
    EXPECT_EQ(g, SampleProfile());
}

// Every reader of text files names the file whose bytes are no text.
TEST_F(TableFileReading, UndecodableFilesAreNamed) {
    const std::string path = Write("测点.txt", "P1,\x81\x20\xff\xff,2\r\n");
    const std::string expected = "无法读取文件“" + path + "”：内容不是GBK编码的文本";
    TextGrid g(3, 1);
    EXPECT_EQ(Message([&] { LoadGridFile(g, path); }), expected);
    EXPECT_EQ(Message([&] { ReadPointFile(path); }), expected);
    EXPECT_EQ(Message([&] { LoadStructureFile(path); }), expected);
}

TEST(SplitGridLine, NulNeverStallsTheSplitter) {
    EXPECT_EQ(SplitGridLine(std::string("a\0b,\0,c\0", 8)), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitGridLine(std::string(3, '\0')), std::vector<std::string>{});
}

TEST_F(TableFileReading, PathsThatAreNoRegularFile) {
    TextGrid g = SampleAlignment();
    const std::string folder = Path("folder.csv");
    fs::create_directory(folder);
    EXPECT_NE(Message([&] { LoadGridFile(g, folder); }).find("folder.csv"), std::string::npos);
    EXPECT_THROW(ReadTextFile(folder), FileError);
    const std::string fifo = Path("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(LoadGridFile(g, fifo), FileError);  // refused at once, never waits for a writer
    EXPECT_THROW(LoadGridFile(g, Path("missing.csv")), FileError);
    EXPECT_EQ(g, SampleAlignment());
}
