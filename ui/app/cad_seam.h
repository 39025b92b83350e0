// The CAD program the windows draw into and pick from, behind the CAD
// operations, so that tests put a recording CAD in its place. Until a
// drawing window is installed, the drawing is held in memory only.
#pragma once

#include "cad_operations.h"

namespace setout::ui {

// The CAD in use.
CadOperations& Cad();
// Installs `cad` (not owned); nullptr puts the default back.
void InstallCad(CadOperations* cad);

}  // namespace setout::ui
