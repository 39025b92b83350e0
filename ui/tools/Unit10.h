// From two neighbouring intersection points JD1 and JD2, the station of JD2
// and the tangent length T2 of its curve: the start point of that curve,
// its station and tangent azimuth, the four values the first row of the
// line-element table needs.
#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace setout::ui {

class LinkLabel;
class SetoutApp;

class TForm10 : public QWidget {
    Q_OBJECT

public:
    explicit TForm10(SetoutApp& app);

    QGroupBox* GroupBox1;  // JD1
    QLineEdit* Edit1;      // X1
    QLineEdit* Edit2;      // Y1
    QGroupBox* GroupBox2;  // JD2
    QLineEdit* Edit3;      // X2
    QLineEdit* Edit4;      // Y2
    QLineEdit* Edit5;      // station of JD2
    QLineEdit* Edit6;      // tangent length T2
    QPushButton* Button1;
    QGroupBox* GroupBox3;  // results, read-only
    QLineEdit* Edit7;      // Xn
    QLineEdit* Edit8;      // Yn
    QLineEdit* Edit9;      // station of the curve start
    QLineEdit* Edit10;     // tangent azimuth, decimal degrees
    QLineEdit* Edit11;     // the same azimuth in degrees, minutes and seconds
    LinkLabel* Label1;     // opens the diagram
    QPlainTextEdit* Memo1;

    void Button1Click();
    void Label1Click();

private:
    SetoutApp& app_;
};

}  // namespace setout::ui
