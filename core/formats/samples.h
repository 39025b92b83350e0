// The sample tables that fill the windows at start-up. The command line and
// the tests use the same data.
#pragma once

#include "core/formats/text_grid.h"

namespace setout {

TextGrid SampleAlignment();  // header and five rows
TextGrid SampleProfile();    // header, three rows, three empty rows
TextGrid SampleSection();    // header and five arcs of a tunnel outline

// Empty tables with the windows' header rows, for tables the program makes.
TextGrid EmptyElementTable(int dataRows);
TextGrid EmptyProfileTable(int dataRows);

}  // namespace setout
