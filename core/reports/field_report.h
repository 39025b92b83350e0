// Reports over a whole file of measured points: the station and offset of
// each point, and the tunnel over/under-break check of each point, with
// their summaries.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/point_file.h"
#include "core/formats/text_grid.h"
#include "core/inverse/inverse_station.h"
#include "core/tools/tunnel_section.h"

namespace setout {

class CrossSection;
class InverseSearch;

// Called after each point with the number of points done.
using ReportProgress = std::function<void(int done)>;

// ---- Station and offset.

struct StationOffsetRow {
    MeasuredPoint point;
    InverseResult result;  // as InverseStation gives it
    // The design elevation at the station, and Z minus it (positive: the
    // point lies above the design); nothing when the profile gives no
    // elevation there or the point is not found.
    std::optional<double> designElevation;
    std::optional<double> dz;
    // With a cross-section: the design surface's elevation at the point
    // (in designElevation) and Z minus it.
    std::optional<double> cutFill;
};

struct StationOffsetSummary {
    int count = 0;
    int found = 0;
    int notFound = 0;
    std::optional<double> minOffset, maxOffset;  // signed: left negative
    std::optional<double> maxAbsDz;
};

// The report one point at a time, for a file read as it goes: the tables
// are read once, when it is made (raising what InverseStation raises for
// them), and the grids must outlive it.
class StationOffsetFinder {
public:
    StationOffsetFinder(const TextGrid& alignment, const TextGrid& profile);
    ~StationOffsetFinder();
    StationOffsetRow Find(const MeasuredPoint& point);

private:
    std::unique_ptr<InverseSearch> search_;
};

// With a cross-section: the design surface's elevation at a found point
// (replacing the profile's in designElevation) and Z minus it; nothing where
// the section gives no elevation (beyond the roadway without Z, or without a
// slope of the kind the point needs).
void AddCutFill(StationOffsetRow& row, const CrossSection& section);

// Adds one row to a summary.
void CountStationOffset(StationOffsetSummary& summary, const StationOffsetRow& row);

// Raises what InverseStation raises for the tables.
std::vector<StationOffsetRow> StationOffsetReport(const TextGrid& alignment, const TextGrid& profile,
                                                  const std::vector<MeasuredPoint>& points,
                                                  const ReportProgress& progress = {});
StationOffsetSummary SummarizeStationOffsets(const std::vector<StationOffsetRow>& rows);

// ---- Tunnel check.

inline constexpr double kDefaultBreakTolerance = 0.10;

struct TunnelReportRow {
    MeasuredPoint point;
    TunnelCheck check;    // one click of the one-key check
    std::string failure;  // the one-key window's message when the check failed for this point
    bool found() const { return failure.empty() && !check.kind.empty(); }
    bool beyond(double tolerance) const { return found() && check.amount && *check.amount > tolerance; }
};

struct BreakFigures {
    int count = 0;
    double max = 0;
    double mean = 0;
};

struct TunnelSummary {
    int count = 0;
    BreakFigures over, under;
    int beyondTolerance = 0;
    int notFound = 0;
};

// Points without Z are not checked (the caller reports them as bad lines).
// The section table is read only when the first base point is found, as the
// one-key check reads it. Raises what the one-key check raises for a table;
// a failure of one point's check is kept in its row.
std::vector<TunnelReportRow> TunnelReport(const TextGrid& road, const TextGrid& profile, const TextGrid& section,
                                          const std::vector<MeasuredPoint>& points,
                                          const ReportProgress& progress = {});
TunnelSummary SummarizeTunnel(const std::vector<TunnelReportRow>& rows, double tolerance);
// The rows beyond the tolerance first, each group in file order.
std::vector<TunnelReportRow> BeyondToleranceFirst(std::vector<TunnelReportRow> rows, double tolerance);

// "超挖", "欠挖" or "" (within the tolerance, or not found).
std::string BreakClass(const TunnelReportRow& row, double tolerance);

}  // namespace setout
