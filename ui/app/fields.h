// Numbers in edit fields: read as the user typed them, written in the
// general number text.
#pragma once

#include <QLineEdit>

#include "numbers.h"
#include "app/qt_text.h"

namespace setout::ui {

// Raises ConversionError when the field's text is no number.
inline double FieldNumber(const QLineEdit* field) { return ParseNumber(StdText(field->text())); }

inline void ShowNumber(QLineEdit* field, double value) { field->setText(Text(NumberText(value))); }

}  // namespace setout::ui
