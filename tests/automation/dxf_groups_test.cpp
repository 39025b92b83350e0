// The groups of a file. It is read a chunk at a time: whatever the chunks,
// and wherever they cut a line (or a CR LF, or a GBK character), the drawing
// and the errors are those of the file read whole. Numbers read as
// std::from_chars reads them, to the last bit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "automation/dxf/dxf_groups.h"
#include "automation/dxf/dxf_writer.h"
#include "support/temp_dir.h"

using namespace setout::drawing;

namespace {

std::string FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(SETOUT_DXF_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Reads `bytes` through a buffer of `chunk` bytes, the source giving at most
// `piece` bytes a call.
Drawing ReadInChunks(const std::string& bytes, size_t chunk, size_t piece) {
    size_t at = 0;
    GroupReader in(
        [&](char* into, size_t most) {
            size_t n = std::min({most, piece, bytes.size() - at});
            std::copy_n(bytes.data() + at, n, into);
            at += n;
            return n;
        },
        bytes.size(), {}, chunk);
    return ReadDrawing(in);
}

// What a drawing holds, as far as the writer and the reader's counts tell.
std::string Held(const Drawing& d) {
    std::string s = d.version + " " + d.codepage + "\n";
    for (const auto& [type, n] : d.skipped) s += type + " " + std::to_string(n) + "\n";
    return s + FormatDxf(d);
}

struct Chunking {
    size_t chunk, piece;
};
// A chunk of one byte widens to the longest line; pieces of three bytes
// make every refill a short read.
const Chunking kChunkings[] = {{1, 1}, {5, 3}, {64, 64}, {4096, 4096}};

// The value of `text` as a group's real, or NaN when it is refused.
double ReadReal(const std::string& text) {
    std::string bytes = " 10\n" + text + "\n";
    GroupReader in(bytes);
    Group g;
    in.next(g);
    try {
        return in.real(g);
    } catch (const DxfError&) {
        return NAN;
    }
}

// What std::from_chars makes of `text` with blanks around it, NaN when it
// is no finite number.
double FromChars(std::string text) {
    size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return NAN;
    text = text.substr(first, last - first + 1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(v) ? v : NAN;
}

void ExpectSameReal(const std::string& text) {
    double want = FromChars(text), got = ReadReal(text);
    if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << text;
    else EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << text << " read as " << got;
}

}  // namespace

TEST(DxfGroups, RealsAsFromCharsReadsThem) {
    const std::vector<std::string> cases = {
        "0", "-0.0", "0.1", "400007.5", "3000003.25", "4e+05", "3E-06", "-1.5e3", "5.", ".5", "-.5",
        // At the edges of 15 digits and 10^22, and past them.
        "1e22", "1e23", "1e-22", "1e-23", "123456789012345", "1234567890123456", "9007199254740993",
        "0.30000000000000004", "2.5e+300", "1e400", "1e0001",
        // Blanks, and what is no number.
        " 2.5", "2.5 ", "\t7", "nan", "inf", "+1", "1e", "1e+", "1.2.3", "-", ".", "0x10", "1,5", "12abc"};
    for (const std::string& text : cases) ExpectSameReal(text);
    // Decimals of every length and scale, as drawings write them.
    std::mt19937_64 random(27);
    for (int i = 0; i < 100000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        int digits = 1 + random() % 18, point = random() % (digits + 1);
        for (int k = 0; k < digits; ++k) {
            if (k == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 3 == 0) text += (random() % 2 ? "e-" : "e+") + std::to_string(random() % 40);
        ExpectSameReal(text);
    }
}

TEST(DxfChunks, SameDrawingWhateverTheChunks) {
    struct Case {
        const char* fixture;
        bool crlf;
    } cases[] = {
        {"entities_r12.dxf", false},  // GBK texts
        {"entities_r2018.dxf", true},
        {"drawn_kinds_r2000.dxf", false},  // hatches, splines, dimensions, attributes
        {"multileaders_r2018.dxf", false},
        {"ellipses_names_r2000.dxf", false},
        {"real/mtext_columns_R2018.dxf", false},
        {"real/caret_encoding.dxf", false},
    };
    for (const Case& c : cases) {
        std::string bytes = FixtureBytes(c.fixture);
        if (c.crlf) bytes = WithCrLf(bytes);
        std::string whole = Held(ParseDxf(bytes));
        for (const Chunking& k : kChunkings)
            EXPECT_EQ(Held(ReadInChunks(bytes, k.chunk, k.piece)), whole) << c.fixture << " in chunks of " << k.chunk;
    }
}

TEST(DxfChunks, BrokenFilesStopAtTheSameLine) {
    const std::string cases[] = {
        FixtureBytes("truncated.dxf"),
        FixtureBytes("binary.dxf"),
        FixtureBytes("odd_codes.dxf"),
        "\xEF\xBB\xBF  0\nLINE\n",
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n",
        "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nCIRCLE\r\n 40\r\nnan\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
        "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n",
    };
    for (const std::string& bytes : cases) {
        std::string wholeError;
        size_t wholeLine = 0;
        try {
            ParseDxf(bytes);
            ADD_FAILURE() << "read without error: " << bytes;
        } catch (const DxfError& e) {
            wholeError = e.what();
            wholeLine = e.line();
        }
        for (const Chunking& k : kChunkings) {
            try {
                ReadInChunks(bytes, k.chunk, k.piece);
                ADD_FAILURE() << "read without error in chunks of " << k.chunk << ": " << bytes;
            } catch (const DxfError& e) {
                EXPECT_EQ(e.line(), wholeLine) << bytes;
                EXPECT_EQ(e.what(), wholeError) << bytes;
            }
        }
    }
}

// A path that is no readable file is refused at once, naming it; a FIFO
// does not block the reading.
TEST(DxfChunks, NoFileIsRefused) {
    setout::test::TempFolder folder("dxf-chunks");
    std::string fifo = (folder / "pipe.dxf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, words;
    } cases[] = {
        {folder.path().string(), "无法打开文件"},
        {fifo, "不是普通文件"},
        {(folder / "missing.dxf").string(), "无法打开文件"},
    };
    for (const Case& c : cases) {
        try {
            ReadDxfFile(c.path);
            ADD_FAILURE() << "read: " << c.path;
        } catch (const DxfError& e) {
            std::string what = e.what();
            EXPECT_EQ(e.line(), 0u) << what;
            EXPECT_NE(what.find(c.words), std::string::npos) << what;
            EXPECT_NE(what.find(c.path), std::string::npos) << what;
        }
    }
}
