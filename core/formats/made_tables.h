// Tables that the program makes itself (imported or converted) are written
// in the same conventions as tables typed by hand: number text in every
// cell, turn "无"/"左"/"右", a radius of 0 for a straight end. Lengths are
// kept to 0.000001 m and azimuths to 1e-10 degrees.
#pragma once

#include <vector>

#include "core/alignment/alignment.h"
#include "core/alignment/profile.h"
#include "core/formats/text_grid.h"

namespace setout {

inline constexpr const char* kTurnNone = "无";
inline constexpr const char* kTurnLeft = "左";
inline constexpr const char* kTurnRight = "右";

// A line-element table with its header, one row per element.
TextGrid ElementTableOf(const std::vector<Tinput>& elements);
// A vertical-curve table with its header; grades given as fractions are
// written in percent.
TextGrid ProfileTableOf(const std::vector<Tnewinput>& rows);

}  // namespace setout
