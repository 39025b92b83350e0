/*
 * Wraps PointAtStation and ElevationAtStation for the windows: a missing point shows the
 * out-of-range message, and elevation failures come back through a callback that shows each one.
 */
#include "ui/alignment/alignment_calls.h"

#include "core/alignment/profile.h"
#include "core/messages.h"
#include "ui/base/message_boxes.h"
#include "ui/base/qt_text.h"

namespace setout::ui {

std::optional<StationPoint> PointAtStationWithMessage(const TextGrid& table, double station) {
    std::optional<StationPoint> p = PointAtStation(table, station);
    if (!p) ShowMessage(Text(msg::kStationOutOfRange));
    return p;
}

double ElevationAtStationWithMessage(const TextGrid& profile, double x) {
    return ElevationAtStation(profile, x, [](const std::string& failure) { ShowMessage(Text(failure)); });
}

}  // namespace setout::ui
