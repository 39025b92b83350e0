// The report pictures in the windows: SVG text drawn into a label, and
// saved as PNG or SVG where the user chooses.
#pragma once

#include <QImage>

#include <string>

class QLabel;
class QWidget;

namespace setout::ui {

// The picture at its own size on white.
QImage RenderSvg(const std::string& svg);
// Draws the picture into the label, scaled to fit it, and again whenever
// the label is resized, so the whole picture always shows.
void ShowSvg(QLabel* label, const std::string& svg);
// Asks for a file name: a name ending in .svg gets the SVG text, any other a
// PNG image. A file that cannot be written is told in a message.
void SavePicture(QWidget* owner, const std::string& svg);

}  // namespace setout::ui
