// The drawing assistant's count search and drawing, against a sheet in
// memory and a recording canvas.
#include <gtest/gtest.h>

#include "automation/cad/drawing_assistant.h"

using namespace setout;

namespace {

struct Shown {
    std::string text, title;
    // The defaulted comparison lets each test compare the whole list of shown messages, text and
    // title together, in one EXPECT_EQ.
    bool operator==(const Shown&) const = default;
};

// The hooks of a window that records its messages and gauge.
struct Window {
    std::vector<Shown> messages;
    std::vector<int> progress;
    // Starts at -1 so a test can tell whether the range hook was ever called.
    int range = -1;
    // Counts calls of the first hook; the count search calls it once for each row it counts, so it
    // always equals the returned count.
    int events = 0;
    AssistantHooks hooks{[this] { ++events; }, [this](int maximum) { range = maximum; },
                         [this](int position) { progress.push_back(position); },
                         [this](const std::string& text, const std::string& title) {
                             messages.push_back({text, title});
                         }};
};

// A sheet whose rows from row 2 hold the X column in A, Y in B and remarks
// in D (row 1 is a heading).
MemorySheetSource SheetOf(std::vector<std::vector<std::string>> rows) {
    // The heading row becomes row 1, so the first given row is row 2, matching the search's start
    // row of 2.
    rows.insert(rows.begin(), {"X", "Y", "", "备注"});
    MemorySheetSource source;
    source.sheet = TypedSheet(rows);
    return source;
}

// The same not-open message is expected on three paths: no workbook, a text cell in the run, and a
// run that reaches the sheet's last row.
const Shown kNotOpen{msg::kSpreadsheetNotOpen, msg::kErrorTitle};

}  // namespace

// Traced cases: the run {5, 0.25, 3, "", 7} stops at the empty cell, giving 3. "0" stops {5, 0, 3}
// after one row. "-0.6" and "1e-9" count but "0.0" stops, giving 2.
TEST(CountSearch, OnlyAnExactZeroOrAnEmptyCellEndsTheRun) {
    struct Case {
        std::vector<std::vector<std::string>> rows;
        int count;
        bool failed;
    } cases[] = {
        {{{"5"}, {"0.25"}, {"3"}, {""}, {"7"}}, 3, false}, {{{"5"}, {"0"}, {"3"}}, 1, false},
        {{{"-0.6"}, {"1e-9"}, {"0.0"}}, 2, false},         {{{""}, {"3"}}, 0, false},
        {{{"5"}, {"6"}, {"K1+200"}, {"8"}}, 2, true},  // a text ends it with the message
    };
    for (const Case& c : cases) {
        MemorySheetSource sheet = SheetOf(c.rows);
        Window window;
        // The search starts at row 2, column 1, the X column.
        EXPECT_EQ(SearchCoordinateCount(sheet, 2, 1, window.hooks), c.count);
        EXPECT_EQ(window.messages, c.failed ? std::vector<Shown>{kNotOpen} : std::vector<Shown>{});
        EXPECT_EQ(window.events, c.count);
    }
}

TEST(CountSearch, NoOpenWorkbookShowsItsMessageAndCountsNothing) {
    MemorySheetSource none;
    Window window;
    EXPECT_EQ(SearchCoordinateCount(none, 2, 1, window.hooks), 0);
    EXPECT_EQ(window.messages, std::vector<Shown>{kNotOpen});
    // With no sheet, picking the active cell also fails and shows a second message.
    EXPECT_FALSE(PickActiveCell(none, window.hooks));
    EXPECT_EQ(window.messages.size(), 2u);
}

TEST(CountSearch, ARunToTheSheetsLastRowEndsThere) {
    MemorySheetSource source;
    source.sheet.emplace();
    // Fills the sheet's last three rows, so the run cannot end on an empty cell or a zero.
    for (int row = kMaxSheetRows - 2; row <= kMaxSheetRows; ++row) source.sheet->SetNumber({row, 1}, 1);
    Window window;
    EXPECT_EQ(SearchCoordinateCount(source, kMaxSheetRows - 2, 1, window.hooks), 3);
    // Running off the last row returns the rows counted so far, here 3, and shows the not-open
    // message.
    EXPECT_EQ(window.messages, std::vector<Shown>{kNotOpen});
}

TEST(DrawingAssistant, DrawsALineFromEachPointToTheNextThenTheRemarks) {
    MemorySheetSource sheet = SheetOf({{"150.5", "260", "", "K1+200"}, {"110", "230", "", "12.5"}, {"0.25", "-0.6"}});
    AssistantSettings settings;
    settings.originX = 100;
    settings.originY = 200;
    settings.count = 3;
    settings.remarks = true;
    settings.remarkCell = {2, 4};
    settings.textHeight = 7;
    RecordingCanvas canvas;
    Window window;
    DrawResult result = DrawCoordinateRun(sheet, settings, canvas, window.hooks);

    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.lines, 2);
    EXPECT_EQ(result.texts, 3);
    // Each point is its sheet values minus the origin. For example, p3 is (0.25 - 100, -0.6 - 200)
    // = (-99.75, -200.6).
    const CadPoint p1{50.5, 60, 0}, p2{10, 30, 0}, p3{-99.75, -200.6, 0};
    EXPECT_EQ(canvas.lines, (std::vector<DrawnLine>{{p1, p2}, {p2, p3}}));
    // Remarks are read down from D2, one for each point. The third row has no D cell, so its text
    // is empty but is still drawn.
    EXPECT_EQ(canvas.texts, (std::vector<DrawnText>{{"K1+200", p1, 7}, {"12.5", p2, 7}, {"", p3, 7}}));
    EXPECT_EQ(canvas.opens, 1);
    EXPECT_EQ(canvas.zooms, 1);
    EXPECT_EQ(window.messages, (std::vector<Shown>{{msg::kDrawingDone, msg::kNoticeTitle}}));
    EXPECT_EQ(window.range, 1);
    // The exact gauge sequence over the whole run is pinned here, together with a range of 1 for
    // three points.
    EXPECT_EQ(window.progress, (std::vector<int>{0, 1, 0, 0, 1, 2, 0}));
}

TEST(DrawingAssistant, CountTwoDrawsOneLineAndTwoRemarks) {
    MemorySheetSource sheet = SheetOf({{"1", "2", "", "a"}, {"3", "4", "", "b"}, {"5", "6", "", "c"}});
    AssistantSettings settings;
    RecordingCanvas canvas;
    // These are the default settings: one line from (1,2) to (3,4) with no origin shift, the third
    // row is unused, and no remarks are drawn. The call takes no hooks.
    DrawResult plain = DrawCoordinateRun(sheet, settings, canvas);
    EXPECT_EQ(canvas.lines, (std::vector<DrawnLine>{{{1, 2, 0}, {3, 4, 0}}}));
    EXPECT_TRUE(canvas.texts.empty());
    EXPECT_EQ(plain.message, msg::kDrawingDone);

    settings.remarks = true;
    settings.remarkCell = {2, 4};
    RecordingCanvas withRemarks;
    EXPECT_EQ(DrawCoordinateRun(sheet, settings, withRemarks).texts, 2);
    ASSERT_EQ(withRemarks.texts.size(), 2u);
    EXPECT_EQ(withRemarks.texts[1].text, "b");
}

TEST(DrawingAssistant, ACountAboveTheSearchDrawsNothing) {
    MemorySheetSource sheet = SheetOf({{"1", "2"}, {"3", "4"}, {"5", "6"}});
    AssistantSettings settings;
    // The search finds only three points, so asking for five stops the run before the drawing is
    // opened.
    settings.count = 5;
    RecordingCanvas canvas;
    Window window;
    DrawResult result = DrawCoordinateRun(sheet, settings, canvas, window.hooks);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.message, msg::kCountAboveSearchStopped);
    EXPECT_EQ(window.messages, (std::vector<Shown>{{msg::kCountAboveSearchStopped, msg::kNoticeTitle}}));
    EXPECT_EQ(canvas.opens, 0);
    EXPECT_TRUE(canvas.lines.empty());
}

TEST(DrawingAssistant, FewerThanTwoPointsOrNoWorkbookStopBeforeTheDrawingOpens) {
    MemorySheetSource sheet = SheetOf({{"1", "2"}});
    AssistantSettings settings;
    settings.count = 1;
    RecordingCanvas canvas;
    Window window;
    EXPECT_EQ(DrawCoordinateRun(sheet, settings, canvas, window.hooks).message, msg::kTooFewPoints);
    EXPECT_EQ(window.messages, (std::vector<Shown>{{msg::kTooFewPoints, msg::kErrorTitle}}));

    MemorySheetSource none;
    Window noWorkbook;
    settings.count = 2;
    // With no workbook, the search shows its not-open message and returns 0. Count 2 is then above
    // it, so the stop notice follows.
    EXPECT_EQ(DrawCoordinateRun(none, settings, canvas, noWorkbook.hooks).message, msg::kCountAboveSearchStopped);
    EXPECT_EQ(noWorkbook.messages, (std::vector<Shown>{kNotOpen, {msg::kCountAboveSearchStopped, msg::kNoticeTitle}}));
    EXPECT_EQ(canvas.opens, 0);
}

TEST(DrawingAssistant, AFailureOnTheWayKeepsWhatWasDrawn) {
    const Shown failed{msg::kDrawingFailed, msg::kErrorTitle};
    // A Y value that is no number, in the third point.
    MemorySheetSource sheet = SheetOf({{"1", "2"}, {"3", "4"}, {"5", "北"}, {"7", "8"}});
    AssistantSettings settings;
    settings.count = 4;
    RecordingCanvas canvas;
    Window window;
    DrawResult result = DrawCoordinateRun(sheet, settings, canvas, window.hooks);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.lines, 1);
    EXPECT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(window.messages, std::vector<Shown>{failed});
    EXPECT_EQ(canvas.zooms, 0);

    // The drawing refuses the first remark text.
    MemorySheetSource good = SheetOf({{"1", "2"}, {"3", "4"}});
    settings.count = 2;
    settings.remarks = true;
    settings.remarkCell = {2, 4};
    RecordingCanvas refusing;
    // The canvas accepts one call, the single line, and refuses the next call, which is the first
    // remark text.
    refusing.failAfter = 1;
    Window refused;
    EXPECT_EQ(DrawCoordinateRun(good, settings, refusing, refused.hooks).message, msg::kDrawingFailed);
    EXPECT_EQ(refusing.lines.size(), 1u);
    EXPECT_EQ(refused.messages, std::vector<Shown>{failed});
}

TEST(DrawingAssistant, TheActiveCellIsPicked) {
    MemorySheetSource sheet = SheetOf({{"1", "2"}});
    // Row 7, column 3 lies outside the data rows, so the picked cell comes from the active cell
    // and not from the data.
    sheet.sheet->SetActiveCell({7, 3});
    Window window;
    EXPECT_EQ(PickActiveCell(sheet, window.hooks), (CellAddress{7, 3}));
    EXPECT_TRUE(window.messages.empty());
}
