// Reads ASCII DXF files (R12 AC1009 to R2018 AC1032) into a Drawing.
#pragma once

#include <functional>

#include <string>
#include <string_view>

#include "automation/dxf/drawing.h"
#include "core/errors.h"

namespace setout::drawing {

// A file that is not a readable ASCII DXF. The message is for the user and
// names the line where reading stopped (0 when the file could not be opened).
class DxfError : public FileError {
public:
    DxfError(size_t line, const std::string& message);
    size_t line() const { return line_; }

private:
    size_t line_;
};

// Told now and then how far a reading has come (0 to 1); answering false
// stops the reading with Cancelled (core/errors.h).
using ReadProgress = std::function<bool(double done)>;

// The whole drawing or a DxfError; never a partly read drawing. A file is
// read a chunk at a time, never held whole besides the drawing.
Drawing ParseDxf(std::string_view bytes, const ReadProgress& progress = {});
Drawing ReadDxfFile(const std::string& path, const ReadProgress& progress = {});

}  // namespace setout::drawing
