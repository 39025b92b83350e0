// The drawing assistant's work without its window: a run of X, Y pairs read
// from the open workbook's active sheet is drawn as a chain of lines, with
// a remark text at every point when asked. The window and the command line
// both call DrawCoordinateRun; what it draws goes to a DrawingTarget (the
// drawing window, or a recording that a DXF writer or a test takes).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/dxf/drawing.h"
#include "automation/spreadsheet/sheet_source.h"

namespace setout {

namespace msg {
inline constexpr const char* kCountAboveSearchAdjusted = "输入坐标数大于自动搜索坐标数，\r\n坐标数自动改为自动搜索个数";
inline constexpr const char* kCountAboveSearchStopped = "输入坐标数大于自动搜索坐标数，\r\n程序自动退出计算";
inline constexpr const char* kTooFewPoints = "Excel中的数据可能过少";
inline constexpr const char* kDrawingFailed = "意外错误:请将AutoCAD设置为画图状态，请重新操作";
inline constexpr const char* kDrawingDone = "绘图完毕";
inline constexpr const char* kNoticeTitle = "提示";
inline constexpr const char* kErrorTitle = "错误";
}  // namespace msg

// The window's settings. Every value is an integer, as its spin fields hold.
struct AssistantSettings {
    int originX = 0;      // subtracted from every X
    int originY = 0;      // subtracted from every Y
    int startRow = 2;     // the first point's row
    int startColumn = 1;  // the X column; Y is the next one
    int count = 2;        // points to draw
    int textHeight = 5;
    bool remarks = false;    // draw a remark text at every point
    CellAddress remarkCell;  // the first point's remark
};

// The limits of the window's spin fields (the origin has none).
struct FieldLimits {
    int minimum, maximum;
    int Clamp(int value) const { return value < minimum ? minimum : value > maximum ? maximum : value; }
};
inline constexpr FieldLimits kStartRowLimits{1, 65536};
inline constexpr FieldLimits kStartColumnLimits{1, 65536};
inline constexpr FieldLimits kCountLimits{2, 65536};
inline constexpr FieldLimits kTextHeightLimits{1, 90000};

// A point in the drawing's user coordinates.
using CadPoint = drawing::Vec3;

// The drawing the assistant adds to. Every operation raises an exception
// when the drawing refuses it.
class DrawingTarget {
public:
    virtual ~DrawingTarget() = default;
    // Attaches to the open drawing, or opens a new one, and shows it.
    virtual void Open() = 0;
    // Points are in user coordinates; the canvas takes them to world
    // coordinates, adds the entity to model space and refreshes.
    virtual void AddLine(const CadPoint& from, const CadPoint& to) = 0;
    virtual void AddText(const std::string& text, const CadPoint& at, double height) = 0;
    virtual void ZoomExtents() = 0;
};

struct DrawnLine {
    CadPoint from, to;
    bool operator==(const DrawnLine&) const = default;
};
struct DrawnText {
    std::string text;
    CadPoint at;
    double height = 0;
    bool operator==(const DrawnText&) const = default;
};

// A canvas that keeps what was drawn as plain records, for a file writer
// and for tests; `failAfter` entities, the next one is refused.
class RecordingCanvas : public DrawingTarget {
public:
    std::vector<DrawnLine> lines;
    std::vector<DrawnText> texts;
    int opens = 0;
    int zooms = 0;
    std::optional<size_t> failAfter;

    void Open() override { ++opens; }
    void AddLine(const CadPoint& from, const CadPoint& to) override;
    void AddText(const std::string& text, const CadPoint& at, double height) override;
    void ZoomExtents() override { ++zooms; }

private:
    void Admit() const;
};

// What the assistant asks of its window. Every hook may be empty.
struct AssistantHooks {
    std::function<void()> letEventsRun;              // once per step of every loop
    std::function<void(int maximum)> progressRange;  // the gauge runs 0 … maximum
    std::function<void(int position)> progressed;
    // A message box owned by the window: text and title.
    std::function<void(const std::string& text, const std::string& title)> message;
};

// The count search: how many cells of the column, from the start row down,
// hold a value other than exactly 0 (0.25 continues the run; 0 or an empty
// cell ends it). A failure (no open workbook, a text that is no number)
// shows "错误--未打开Excel" and gives the count reached so far.
int SearchCoordinateCount(SheetSource& sheets, int startRow, int startColumn, const AssistantHooks& hooks);

// The active cell of the open sheet; with none, "错误--未打开Excel" is
// shown and nothing returned.
std::optional<CellAddress> PickActiveCell(SheetSource& sheets, const AssistantHooks& hooks);

// How a drawing ended and what it added. `message` is the last message
// shown ("绘图完毕", or the one that stopped it).
struct DrawResult {
    bool completed = false;
    int lines = 0;
    int texts = 0;
    std::string message;
};

// Draws `count` points from (startRow, startColumn), each shifted by the
// origin: a line from each point to the next, then with `remarks` the text
// of remark row + i at point i, then zooms to the extents. A count above
// the count search, or below 2, draws nothing; a failure from attaching to
// the sheet on stops the drawing with "意外错误:…" and leaves what was drawn.
DrawResult DrawCoordinateRun(SheetSource& sheets, const AssistantSettings& settings, DrawingTarget& canvas,
                             const AssistantHooks& hooks = {});

}  // namespace setout
