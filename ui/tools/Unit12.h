// The corners of a culvert, pier or similar structure that crosses the road
// at any angle, and the small parameter file that keeps the inputs and the
// results together. It stays above other windows.
#pragma once

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace setout::ui {

class SetoutApp;
class StructureDiagram;

class TForm12 : public QWidget {
    Q_OBJECT

public:
    explicit TForm12(SetoutApp& app);

    StructureDiagram* Image1;
    QPlainTextEdit* Memo1;
    QGroupBox* GroupBox1;  // O点参数
    QLineEdit* Edit1;      // Ox
    QLineEdit* Edit2;      // Oy
    QLineEdit* Edit3;      // α, tangent azimuth at O
    QLineEdit* Edit4;      // β, right angle from the tangent to the axis
    QGroupBox* GroupBox2;  // lengths and half-width
    QLineEdit* Edit5;      // d1
    QLineEdit* Edit6;      // d2
    QLineEdit* Edit7;      // d3
    QLineEdit* Edit8;      // d4
    QLineEdit* Edit9;      // h = d/2
    QGroupBox* GroupBox3;  // results, read-only
    QLineEdit* Edit10;     // corner 1 "x,y"
    QLineEdit* Edit11;     // corner 2
    QLineEdit* Edit12;     // corner 3
    QLineEdit* Edit13;     // corner 4
    QPushButton* Button1;  // 计算
    QPushButton* Button2;  // 打开文件
    QPushButton* Button3;  // 保存文件
    QLabel* Label17;
    QLabel* Label16;  // the current file's name

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    std::array<QLineEdit*, 9> Inputs() const;
    std::array<QLineEdit*, 4> Results() const;
};

}  // namespace setout::ui
