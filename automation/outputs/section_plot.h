// The picture of a road's cross-section as SVG text: the design surface at
// a station (the template with its superelevation and widening), both side
// slopes from the edges to a ground height, the break points and catch
// points labelled with offset and elevation, and a ground shot when given.
#pragma once

#include <optional>
#include <string>

#include "core/sections/cross_section.h"

namespace setout {

inline constexpr const char* kSectionSurfaceColour = "#1f3f8f";
inline constexpr const char* kFillSlopeColour = "#2c8a2c";
inline constexpr const char* kCutSlopeColour = "#b05a1a";
inline constexpr const char* kShotColour = "#d62728";

// A measured ground point shown in the picture, at its signed offset.
struct SectionShot {
    double offset = 0;
    double elevation = 0;
};

// The section at `station` with the ground level at `ground`: each slope is
// a fill slope where the ground lies below its edge and a cut slope where
// it lies above. A side whose slope cannot reach the ground (no slope of
// that kind, or its steps end first) is drawn without it and says why.
// Raises DataError for a station the section cannot be made at. The title
// names the station by `stationText` when given (a design station), else by
// its chainage text.
std::string SectionSvg(const CrossSection& section, double station, double ground,
                       const std::optional<SectionShot>& shot = std::nullopt, const std::string& stationText = {});

}  // namespace setout
