// The picture of the profile window's vertical-curve table: the design
// line with its grade-change points and grades, the station typed into the
// profile window marked on it. It follows every edit of the table and of
// that station, and is saved as PNG or SVG. Vertical curves that overlap
// are named in a line under the picture.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QPushButton;

namespace setout::ui {

class SetoutApp;

class ProfilePictureWindow : public QWidget {
public:
    explicit ProfilePictureWindow(SetoutApp& app);

    // The SVG text of the picture as it stands: with station equations the
    // axis in design stations and each equation marked. Raises DataError
    // when the equation table, or the profile's stations on it, cannot be
    // used.
    std::string PictureSvg() const;
    // Draws the picture again (when the window is shown).
    void Refresh();

    QLabel* Picture;
    QLabel* Warning;          // overlapping vertical curves, or why the picture cannot follow the equations
    QPushButton* SaveButton;  // "保存图片..."

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SaveClick();

    SetoutApp& app_;
};

}  // namespace setout::ui
