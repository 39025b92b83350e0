#include "automation/outputs/alignment_output.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/element_table.h"
#include "core/alignment/numbers.h"
#include "core/alignment/profile.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/reports/batch_rows.h"

namespace setout {

namespace {

// The order in which a station row's cells are written.
constexpr int kRowColumnOrder[] = {6, 7, 4, 5, 2, 3, 1, 8, 9};

// What the station formula shows for the station text of A2: "K", the whole
// kilometres, "+", the metres past them. The metres keep the decimals A2
// shows, as the spreadsheet program drops the last bits of the subtraction
// (8505.991 gives K8+505.991).
std::string StationFormulaResult(const std::string& a2) {
    const double station = ParseNumber(a2);
    const double kilometres = std::floor(station / 1000);
    double metres = station - kilometres * 1000;
    const size_t point = a2.find('.');
    if (point != std::string::npos && a2.find('E') == std::string::npos)
        metres = RoundDecimals(metres, static_cast<int>(a2.size() - point - 1));
    return "K" + NumberText(kilometres) + "+" + NumberText(metres);
}

// One station of a coordinate list: where it lies along the line and, with
// station equations, what its station cells (A and H) say and the design
// station that the J2 formula reads.
struct RowStation {
    double measure = 0;
    std::string label;   // empty: the measure's own text
    std::string number;  // the design station's text when labelled
};

// A station of a list on a road with equations: its design station, and at
// an equation both of its stations as designers write them.
RowStation Labelled(double measure, const StationEquations& equations) {
    // The design station's text is made once: a list of 10^5 stations
    // writes it twice a row.
    std::string number = NumberText(equations.Design(measure));
    std::string label = ListStationText(equations, measure, number);
    return {measure, std::move(label), std::move(number)};
}

// Writes a coordinate list: the headings, then one row per station
// (`count` stations, station i from `at`) with its side stakes and
// elevation, then the station formula in J2. `count` is asked for after the
// fields are read and before the workbook is started.
RunOutcome RunCoordinateList(const TextGrid& alignment, const TextGrid& profile, const BatchFields& fields,
                             Spreadsheet& sheet, const RunHooks& hooks, const std::function<long long()>& count,
                             const std::function<RowStation(long long i)>& at) {
    RunNotices notices(hooks);
    const FailureSink notify = [&notices](const std::string& message) { notices(message); };
    return RunList(sheet, msg::kCoordinatesDone, msg::kDataInputError, [&](RunOutcome& outcome) {
        const double left = ParseNumber(fields.left);
        const double right = ParseNumber(fields.right);
        const double angle = ParseNumber(fields.angle);
        const long long stations = count();

        sheet.AttachSpreadsheet();
        const auto headings = BatchHeadings(fields.left, fields.right);
        for (int col = 1; col <= 10; ++col) sheet.WriteCell(1, col, headings[static_cast<size_t>(col) - 1]);
        RequireStations(stations);

        ProgressGauge gauge(hooks, static_cast<int>(stations - 1));
        // The table as it was when the list started: every station of one
        // list comes from the same alignment.
        const ElementTable table(alignment);
        std::string firstStation;  // the text of A2, as a number
        for (int i = 0; i < stations; ++i) {
            gauge.LetEventsRun();
            const RowStation s = at(i);
            const double station = s.measure;
            const int row = i + 2;
            std::optional<StationPoint> p = table.PointAt(station);
            if (!p) {
                notices(msg::kStationOutOfRange);
                const std::string text = s.label.empty() ? NumberText(station) : s.label;
                if (i == 0) firstStation = s.label.empty() ? text : s.number;
                sheet.WriteCell(row, 1, text);
                sheet.WriteCell(row, 8, text);
                sheet.WriteCell(row, 9, NumberText(ElevationAtStation(profile, station, notify)));
            } else {
                const SideStakePair stakes = SideStakes(*p, angle, left, right);
                auto texts = BatchRowTexts(*p, stakes, ElevationAtStation(profile, p->station, notify));
                if (!s.label.empty()) texts[0] = texts[7] = s.label;
                if (i == 0) firstStation = s.label.empty() ? texts[0] : s.number;
                for (int col : kRowColumnOrder) sheet.WriteCell(row, col, texts[static_cast<size_t>(col) - 1]);
            }
            outcome.rows = i + 1;
            gauge.Step(i);
        }
        sheet.WriteFormula(2, 10, kStationFormula, StationFormulaResult(firstStation));
    });
}

// The whole-station list of a road with equations: every whole metre of
// design station and every equation, in order along the line, from the
// table as it stands.
RunOutcome RunWholeDesignStations(const TextGrid& alignment, const TextGrid& profile, const BatchFields& fields,
                                  Spreadsheet& sheet, const RunHooks& hooks, const WholeStationHooks& wholeHooks,
                                  const StationEquations& equations) {
    const int n = CountElementRows(alignment);
    const double first = ReadElementRow(alignment, 1).startStation;
    const double last = ReadElementRow(alignment, n).endStation;
    const std::vector<ListedStation> stations = StationsAtMultiples(equations, first, last, 1, kMaxSheetRows);
    if (stations.empty() || !ElementTable(alignment).PointAt(stations.front().measure))
        return {false, msg::kStationOutOfRange, 0, {}, {}};

    // Shows the spacing of 1 while the list runs, and what it was after.
    struct Spacing {
        const WholeStationHooks& hooks;
        const std::string& kept;
        ~Spacing() {
            try {
                if (hooks.showSpacing) hooks.showSpacing(kept);
            } catch (...) {}
        }
    };
    if (wholeHooks.showSpacing) wholeHooks.showSpacing("1");
    Spacing spacing{wholeHooks, fields.spacing};
    BatchFields everyMetre = fields;
    everyMetre.spacing = "1";
    return RunCoordinateList(
        alignment, profile, everyMetre, sheet, hooks,
        [&] {
            if (stations.size() > kMaxSheetRows - 1) throw ArithmeticError("里程个数超出工作表的行数");
            return static_cast<long long>(stations.size());
        },
        [&](long long i) {
            const ListedStation& s = stations[static_cast<size_t>(i)];
            const std::string number = NumberText(s.station);
            return RowStation{s.measure, s.equation ? equations.Text(s.measure) : number, number};
        });
}

}  // namespace

RunOutcome RunBatchOutput(const TextGrid& alignment, const TextGrid& profile, const BatchFields& fields,
                          Spreadsheet& sheet, const RunHooks& hooks, const StationEquations* equations) {
    double first = 0, spacing = 0;
    return RunCoordinateList(
        alignment, profile, fields, sheet, hooks,
        [&] {
            spacing = ParseNumber(fields.spacing);
            const int n = CountElementRows(alignment);
            first = ReadElementRow(alignment, 1).startStation;
            const Tinput last = ReadElementRow(alignment, n);
            return ListStationCount(first, last.endStation, spacing);
        },
        [&](long long i) {
            const double station = first + static_cast<double>(i) * spacing;
            return equations ? Labelled(station, *equations) : RowStation{station, {}, {}};
        });
}

RunOutcome RunWholeStationOutput(TextGrid& alignment, const TextGrid& profile, const BatchFields& fields,
                                 Spreadsheet& sheet, const RunHooks& hooks, const WholeStationHooks& wholeHooks,
                                 const StationEquations* equations) {
    if (equations && !equations->empty())
        return RunWholeDesignStations(alignment, profile, fields, sheet, hooks, wholeHooks, *equations);
    const std::optional<WholeStationStart> start = FindWholeStationStart(alignment);
    if (!start) return {false, msg::kStationOutOfRange, 0, {}, {}};

    struct Cell {
        int col;
        std::string moved;
        std::string kept;
    };
    std::vector<Cell> cells = {
        {1, start->startStation, {}}, {3, start->startX, {}}, {4, start->startY, {}}, {5, start->startAzimuth, {}}};
    if (start->startRadius) cells.push_back({7, *start->startRadius, {}});
    for (Cell& c : cells) c.kept = alignment.cell(c.col, 1);

    // Puts row 1 and the spacing back however the list ends.
    struct Restore {
        TextGrid& grid;
        const std::vector<Cell>& cells;
        const std::string& spacing;
        const WholeStationHooks& hooks;
        ~Restore() {
            try {
                for (const Cell& c : cells)
                    if (grid.rowCount() > 1 && c.col < grid.colCount()) grid.setCell(c.col, 1, c.kept);
                if (hooks.tableChanged) hooks.tableChanged();
                if (hooks.showSpacing) hooks.showSpacing(spacing);
            } catch (...) {}
        }
    };

    Restore restore{alignment, cells, fields.spacing, wholeHooks};
    for (const Cell& c : cells) alignment.setCell(c.col, 1, c.moved);
    if (wholeHooks.tableChanged) wholeHooks.tableChanged();
    if (wholeHooks.showSpacing) wholeHooks.showSpacing("1");
    BatchFields everyMetre = fields;
    everyMetre.spacing = "1";
    return RunBatchOutput(alignment, profile, everyMetre, sheet, hooks);
}

RunOutcome RunElementTableOutput(const TextGrid& alignment, Spreadsheet& sheet) {
    sheet.AttachSpreadsheet();
    WriteTableWithTitle(sheet, alignment, "线元要素表", 3);
    RunOutcome outcome{true, msg::kElementTableWritten, alignment.rowCount(), {}, {}};
    CloseWorkbook(sheet, outcome);
    return outcome;
}

}  // namespace setout
