// 边坡放样: a ground shot (X, Y, H) against the 路基横断面 window's section:
// its station and offset, the roadway's edge, whether the slope there is a
// fill or a cut, where the slope meets the ground and how far the shot is
// to be moved to reach it, with the section picture of that station.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace setout::ui {

class SectionWindow;

class SlopeStakeWindow : public QWidget {
public:
    // A window of `sections`, shown above it.
    explicit SlopeStakeWindow(SectionWindow& sections);

    QLineEdit* XEdit;
    QLineEdit* YEdit;
    QLineEdit* HEdit;
    QPushButton* ComputeButton;  // "计算"; Enter in a field too
    QPushButton* PickButton;     // "图形拾取XY": X and Y picked in the drawing window

    QLineEdit* ChainageEdit;       // 里程
    QLineEdit* OffsetEdit;         // 偏距, signed
    QLineEdit* EdgeOffsetEdit;     // 路基边缘 偏距
    QLineEdit* EdgeElevationEdit;  // 路基边缘 高程
    QLineEdit* KindEdit;           // 填方 / 挖方
    QLabel* CatchLabel;            // "坡脚偏距" / "坡口偏距"
    QLineEdit* CatchEdit;
    QLineEdit* MoveEdit;  // "向外移 x.xxx m" / "向内移 x.xxx m"
    QLabel* Picture;
    QPushButton* SaveButton;  // "保存图片..."

    const std::string& PictureSvg() const { return svg_; }

    void ComputeClick();
    void PickClick();
    void SaveClick();

private:
    void ClearResults();

    SectionWindow& sections_;
    std::string svg_;
};

}  // namespace setout::ui
