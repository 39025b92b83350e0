// The road as a drawing: the centre line of a line-element table with its
// station ticks, station labels and element starts, for checking it against
// the design drawing in CAD.
//
// The drawing's x is the survey Y (east) and its y the survey X (north), so
// the road lies as on the map; a point picked on it reads (Y, X), and the
// pick tools' "XY互换" box turns it back into (X, Y).
#pragma once

#include "automation/dxf/drawing.h"
#include "core/alignment/station_equations.h"
#include "core/formats/text_grid.h"

namespace setout::drawing {

inline constexpr const char* kCentreLineLayer = "中线";
inline constexpr const char* kStationLayer = "桩号";
inline constexpr const char* kMainPointLayer = "主点";
inline constexpr const char* kEquationLayer = "断链";  // only in a plan with equations

// The most station ticks and transition-curve vertices a plan is drawn with.
// A real road's transitions need some ten thousand vertices at the
// millimetre chord; a million keeps the drawing of anything larger to a
// few seconds.
inline constexpr double kMaxPlanTicks = 1'000'000;
inline constexpr double kMaxPlanVertices = 1'000'000;

struct PlanOptions {
    double tick = 20;    // a tick across the line at every multiple of this, m
    double label = 100;  // a station label at every multiple of this, m
    // With equations the table is in measures (ElementTableInMeasures) and
    // every station drawn is a design station; null: none.
    const StationEquations* equations = nullptr;
};

struct PlanSummary {
    int entities = 0;   // entities added
    double length = 0;  // sum of the elements' lengths, m
};

// The drawing point of a survey point (X north, Y east).
inline Vec3 PlanPoint(double x, double y) { return {y, x, 0}; }

// Adds the plan of the table's elements to `d`: straights as lines, arcs as
// arcs, transition curves as polylines within 1 mm of the curve, on layer
// "中线"; ticks and "K1+200" labels on "桩号"; a mark at each element's start
// with its station and kind (直线/圆/缓和) on "主点". With equations the
// ticks and labels are at the multiples of design station, stretch by
// stretch between the equations, the stations written are design stations,
// and each equation is marked on "断链" by a cross tick, its stations as
// designers write them ("K1+100=K1+080") and its kind and amount ("长链20m").
// Raises ConversionError
// for a table cell that is no number, DataError for a table without
// elements, non-positive spacings or a plan past kMaxPlanTicks or
// kMaxPlanVertices (naming the count), ArithmeticError as the integration
// does.
PlanSummary AddPlan(Drawing& d, const TextGrid& elements, const PlanOptions& options = {});

}  // namespace setout::drawing
