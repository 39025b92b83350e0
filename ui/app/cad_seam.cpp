/*
 * Hands out the installed CAD when one is set, else a drawing held in memory.
 */
#include "app/cad_seam.h"

#include "cad_canvas.h"

namespace setout::ui {

namespace {

MemoryCad memory;
CadOperations* installed = nullptr;

}  // namespace

CadOperations& Cad() { return installed ? *installed : memory; }

void InstallCad(CadOperations* cad) { installed = cad; }

}  // namespace setout::ui
