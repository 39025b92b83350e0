/*
 * Runs the drawing assistant between a sheet source and a drawing target. It counts the nonzero
 * cells down the X column and checks the requested count against it. It then opens the canvas,
 * joins each pair of consecutive points with a line, and optionally writes a remark text at each
 * point before zooming. Hooks let events run, drive a gauge and show messages, and any of them may
 * be empty. RecordingCanvas keeps what was drawn and, for tests, refuses entities past a limit.
 */
#include "automation/cad/drawing_assistant.h"

#include <stdexcept>

namespace setout {

namespace {

void Show(const AssistantHooks& hooks, const std::string& text, const char* title) {
    if (hooks.message) hooks.message(text, title);
}
void LetEventsRun(const AssistantHooks& hooks) {
    if (hooks.letEventsRun) hooks.letEventsRun();
}
void Progress(const AssistantHooks& hooks, int position) {
    if (hooks.progressed) hooks.progressed(position);
}

// Every read attaches anew: events run between reads, and the user may open
// another workbook meanwhile.
double Value(SheetSource& sheets, int row, int col) { return sheets.AttachActiveSheet().ReadCellValue(row, col); }

CadPoint PointAt(SheetSource& sheets, const AssistantSettings& s, int row) {
    // Z is always 0; for example, an X cell of 105 with originX 100 gives x = 5.
    return {Value(sheets, row, s.startColumn) - s.originX, Value(sheets, row, s.startColumn + 1) - s.originY, 0};
}

}  // namespace

void RecordingCanvas::Admit() const {
    // Lines and texts count together: with failAfter 3, the fourth entity of either kind throws.
    if (failAfter && lines.size() + texts.size() >= *failAfter) throw std::runtime_error("图形拒绝了新的对象");
}

void RecordingCanvas::AddLine(const CadPoint& from, const CadPoint& to) {
    Admit();
    lines.push_back({from, to});
}

void RecordingCanvas::AddText(const std::string& text, const CadPoint& at, double height) {
    Admit();
    texts.push_back({text, at, height});
}

int SearchCoordinateCount(SheetSource& sheets, int startRow, int startColumn, const AssistantHooks& hooks) {
    int count = 0;
    try {
        double v = Value(sheets, startRow, startColumn);
        while (v != 0) {
            LetEventsRun(hooks);
            // The start row itself counts: values in rows 2, 3 and 4 and a 0 in row 5 give 3.
            ++count;
            v = Value(sheets, startRow + count, startColumn);
        }
    } catch (const std::exception&) {
        Show(hooks, msg::kSpreadsheetNotOpen, msg::kErrorTitle);
    }
    return count;
}

std::optional<CellAddress> PickActiveCell(SheetSource& sheets, const AssistantHooks& hooks) {
    try {
        return sheets.AttachActiveSheet().ActiveCellPosition();
    } catch (const std::exception&) {
        Show(hooks, msg::kSpreadsheetNotOpen, msg::kErrorTitle);
        return std::nullopt;
    }
}

DrawResult DrawCoordinateRun(SheetSource& sheets, const AssistantSettings& s, DrawingTarget& canvas,
                             const AssistantHooks& hooks) {
    DrawResult result;
    auto stop = [&](const char* text, const char* title) {
        Show(hooks, text, title);
        result.message = text;
        return result;
    };
    const int n = s.count;
    // When the search fails it has already shown its own error and returns a short count, and this
    // stop may follow it.
    if (n > SearchCoordinateCount(sheets, s.startRow, s.startColumn, hooks))
        return stop(msg::kCountAboveSearchStopped, msg::kNoticeTitle);
    try {
        sheets.AttachActiveSheet();
        // The maximum is the last line index; it is set before the n < 2 check below.
        if (hooks.progressRange) hooks.progressRange(n - 2);
        if (n < 2) return stop(msg::kTooFewPoints, msg::kErrorTitle);
        canvas.Open();
        // n points give n - 1 lines: with n = 4, i runs from 0 to 2 and joins rows start through
        // start + 3.
        for (int i = 0; i <= n - 2; ++i) {
            CadPoint p = PointAt(sheets, s, s.startRow + i);
            CadPoint q = PointAt(sheets, s, s.startRow + i + 1);
            LetEventsRun(hooks);
            canvas.AddLine(p, q);
            ++result.lines;
            Progress(hooks, i);
        }
        // Resets the gauge before the remark pass counts from 0 again.
        Progress(hooks, 0);
        if (s.remarks) {
            for (int i = 0; i <= n - 1; ++i) {
                CadPoint p = PointAt(sheets, s, s.startRow + i);
                // Remark rows follow remarkCell.row, not startRow, so remarks may start on a
                // different row from the points.
                std::string text = sheets.AttachActiveSheet().ReadCellText(s.remarkCell.row + i, s.remarkCell.col);
                canvas.AddText(text, p, s.textHeight);
                ++result.texts;
                LetEventsRun(hooks);
                Progress(hooks, i);
            }
        }
        canvas.ZoomExtents();
    } catch (const std::exception&) {
        // Entities already added stay on the canvas, and result.lines and result.texts still count
        // them.
        return stop(msg::kDrawingFailed, msg::kErrorTitle);
    }
    // This is reached only after ZoomExtents succeeded, and result.message becomes the done
    // message.
    stop(msg::kDrawingDone, msg::kNoticeTitle);
    Progress(hooks, 0);
    result.completed = true;
    return result;
}

}  // namespace setout
