// Writes a Drawing as ASCII DXF R2000 (AC1015) with code page ANSI_936:
// texts in GBK, characters GBK lacks as \U+XXXX. LibreCAD and ezdxf both
// read this form, Chinese texts included.
#pragma once

#include <string>

#include "automation/dxf/drawing.h"

namespace setout::drawing {

std::string FormatDxf(const Drawing& drawing);

// Replaces the file whole or leaves the old one as it was. Raises FileError.
void WriteDxfFile(const Drawing& drawing, const std::string& path);

}  // namespace setout::drawing
