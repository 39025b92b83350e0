// Keeping windows wholly on the screen they are on: a window the program
// moves or opens must never hang off the edge of the desktop.
#pragma once

class QWidget;

namespace setout::ui {

// Moves a top-level window the least needed for its frame to lie within the
// available area of its screen (the one it overlaps most, else its own).
// A resizable window larger than that area is made smaller first, down to
// its minimum size. A window not shown yet counts with the frame that the
// shown windows have, as the window manager adds it only on showing.
void KeepOnScreen(QWidget* window);

}  // namespace setout::ui
