/*
 * Builds the per-point reports from measured points: station and offset with design elevation and
 * height difference, an optional cut-or-fill check against a cross section, and the tunnel over-
 * and under-break check, each with a summary. Every report builds its inverse search once and
 * reuses it for all points, while the tunnel report builds its section search on first need. A
 * point's own failure becomes content of its row. A section table that cannot be read aborts the
 * whole tunnel report through SectionTableError.
 */
#include "core/reports/field_report.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/errors.h"
#include "core/inverse/inverse_search.h"
#include "core/messages.h"
#include "core/sections/cross_section.h"

namespace setout {

namespace {

// Carries the section table's own failure out of one point's check.
class SectionTableError {
public:
    // Keeps only whether the failure was an empty table and its message. Rethrow then raises an
    // EmptyTableError for that case and a runtime_error with the same text for any other.
    explicit SectionTableError(const std::exception& e)
        : empty_(dynamic_cast<const EmptyTableError*>(&e) != nullptr), what_(e.what()) {}
    [[noreturn]] void Rethrow() const {
        if (empty_) throw EmptyTableError();
        throw std::runtime_error(what_);
    }

private:
    bool empty_;
    std::string what_;
};

}  // namespace

StationOffsetFinder::StationOffsetFinder(const TextGrid& alignment, const TextGrid& profile)
    : search_(std::make_unique<InverseSearch>(alignment, profile)) {}

StationOffsetFinder::~StationOffsetFinder() = default;

StationOffsetRow StationOffsetFinder::Find(const MeasuredPoint& p) {
    StationOffsetRow row{p, {}, std::nullopt, std::nullopt};
    bool elevationFailed = false;
    // An elevation failure only sets the flag; then neither the design elevation nor dz is filled,
    // even when the point was found.
    row.result = search_->Find(p.x, p.y, [&](const std::string&) { elevationFailed = true; });
    if (row.result.found && !elevationFailed) {
        row.designElevation = row.result.elevation;
        // dz is measured minus design: z 101.2 against 101.0 gives 0.2.
        if (p.z) row.dz = *p.z - row.result.elevation;
    }
    return row;
}

std::vector<StationOffsetRow> StationOffsetReport(const TextGrid& alignment, const TextGrid& profile,
                                                  const std::vector<MeasuredPoint>& points,
                                                  const ReportProgress& progress) {
    StationOffsetFinder finder(alignment, profile);
    std::vector<StationOffsetRow> rows;
    rows.reserve(points.size());
    for (const MeasuredPoint& p : points) {
        rows.push_back(finder.Find(p));
        // Progress gets the number of points done so far.
        if (progress) progress(static_cast<int>(rows.size()));
    }
    return rows;
}

void AddCutFill(StationOffsetRow& row, const CrossSection& section) {
    // Left offsets are passed as negative values.
    const double offset = row.result.side == Side::Left ? -row.result.offset : row.result.offset;
    // Cleared first, so a DataError from the section leaves no design elevation rather than the
    // profile's; other exceptions still propagate.
    row.designElevation.reset();
    try {
        if (row.point.z) {
            CutFill c = section.CheckAt(row.result.station, offset, *row.point.z);
            row.designElevation = c.designElevation;
            row.cutFill = c.cutFill;
        } else {
            row.designElevation = section.Surface(row.result.station, offset).elevation;
        }
    } catch (const DataError&) {}
}

void CountStationOffset(StationOffsetSummary& s, const StationOffsetRow& r) {
    ++s.count;
    if (!r.result.found) {
        ++s.notFound;
        return;
    }
    ++s.found;
    double signedOffset = r.result.side == Side::Left ? -r.result.offset : r.result.offset;
    // value_or makes the first found row's offset both the minimum and the maximum.
    s.minOffset = std::min(s.minOffset.value_or(signedOffset), signedOffset);
    s.maxOffset = std::max(s.maxOffset.value_or(signedOffset), signedOffset);
    // The largest absolute dz starts from 0 and covers only rows that have a dz.
    if (r.dz) s.maxAbsDz = std::max(s.maxAbsDz.value_or(0.0), std::fabs(*r.dz));
}

StationOffsetSummary SummarizeStationOffsets(const std::vector<StationOffsetRow>& rows) {
    StationOffsetSummary s;
    for (const StationOffsetRow& r : rows) CountStationOffset(s, r);
    return s;
}

std::vector<TunnelReportRow> TunnelReport(const TextGrid& road, const TextGrid& profile, const TextGrid& section,
                                          const std::vector<MeasuredPoint>& points, const ReportProgress& progress) {
    // Elevation failures leave the elevation 0, as in the one-key window;
    // the check's result does not depend on the outline's elevation.
    const FailureSink ignore = [](const std::string&) {};
    InverseSearch roadSearch(road, profile);
    // Built on the first point that reaches the section, so a report whose points never do never
    // reads the section table.
    std::unique_ptr<InverseSearch> sectionSearch;
    auto onSection = [&](double x, double y) {
        // A section table that cannot be read fails the whole report, as it
        // fails every check that reaches it.
        if (!sectionSearch) {
            try {
                sectionSearch = std::make_unique<InverseSearch>(section, profile);
            } catch (const std::exception& e) {
                throw SectionTableError(e);
            }
        }
        return sectionSearch->Find(x, y, ignore);
    };
    std::vector<TunnelReportRow> rows;
    for (const MeasuredPoint& p : points) {
        // Points without an elevation get no row and no progress call.
        if (!p.z) continue;
        TunnelReportRow row{p, {}, {}};
        try {
            row.check = OneKeyTunnelCheck([&](double x, double y) { return roadSearch.Find(x, y, ignore); }, onSection,
                                          p.xText, p.yText, p.zText);
        } catch (const SectionTableError& e) {
            e.Rethrow();
        } catch (const std::exception&) {
            row.failure = msg::kInputDataError;
        }
        rows.push_back(std::move(row));
        if (progress) progress(static_cast<int>(rows.size()));
    }
    return rows;
}

TunnelSummary SummarizeTunnel(const std::vector<TunnelReportRow>& rows, double tolerance) {
    TunnelSummary s;
    auto add = [](BreakFigures& f, double amount) {
        ++f.count;
        f.max = std::max(f.max, amount);
        f.mean += amount;
    };
    for (const TunnelReportRow& r : rows) {
        ++s.count;
        if (!r.found()) {
            ++s.notFound;
            continue;
        }
        double amount = r.check.amount.value_or(0);
        // Any kind other than the over-break text, including an empty one, counts as under-break;
        // a missing amount counts as 0.
        if (r.check.kind == msg::kOverBreak) add(s.over, amount);
        else add(s.under, amount);
        if (r.beyond(tolerance)) ++s.beyondTolerance;
    }
    // Until here mean held the sum of the amounts.
    if (s.over.count) s.over.mean /= s.over.count;
    if (s.under.count) s.under.mean /= s.under.count;
    return s;
}

std::vector<TunnelReportRow> BeyondToleranceFirst(std::vector<TunnelReportRow> rows, double tolerance) {
    // stable_partition keeps the input order within the beyond group and within the rest.
    std::stable_partition(rows.begin(), rows.end(), [&](const TunnelReportRow& r) { return r.beyond(tolerance); });
    return rows;
}

std::string BreakClass(const TunnelReportRow& row, double tolerance) {
    return row.beyond(tolerance) ? row.check.kind : std::string();
}

}  // namespace setout
