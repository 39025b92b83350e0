// Numbers in edit fields: read as the user typed them, written in the
// general number text. Station fields also take chainage text
// ("K12+345.678", "ZK1+020"); a plain number reads exactly as before.
#pragma once

#include <QLineEdit>

#include <string>

#include "core/alignment/chainage.h"
#include "core/alignment/numbers.h"
#include "ui/base/qt_text.h"

namespace setout::ui {

// Raises ConversionError when the field's text is no number.
inline double FieldNumber(const QLineEdit* field) { return ParseNumber(StdText(field->text())); }

// Raises ConversionError when the field holds neither a number nor
// chainage text.
inline double FieldStation(const QLineEdit* field) { return ParseStation(StdText(field->text())); }

// A station field's text for a computation that reads plain numbers:
// chainage text becomes the number it stands for; anything else is handed
// on as typed, to be judged there.
inline std::string StationFieldText(const QLineEdit* field) {
    std::string text = StdText(field->text());
    if (TryParseNumber(text)) return text;
    std::optional<double> station = TryParseStation(text);
    return station ? NumberText(*station) : text;
}

inline void ShowNumber(QLineEdit* field, double value) { field->setText(Text(NumberText(value))); }

}  // namespace setout::ui
