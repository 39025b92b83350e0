// Reads ASCII DXF files (R12 AC1009 to R2018 AC1032) into a Drawing.
#pragma once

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

// The whole drawing or a DxfError; never a partly read drawing.
Drawing ParseDxf(std::string_view bytes);
Drawing ReadDxfFile(const std::string& path);

}  // namespace setout::drawing
