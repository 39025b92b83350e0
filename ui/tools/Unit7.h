// The cosine-rule tool: the three angles of a triangle from its sides, and
// the third side from two sides and the angle between them.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace setout::ui {

class SetoutApp;
class TrianglePicture;

class TForm7 : public QWidget {
    Q_OBJECT

public:
    explicit TForm7(SetoutApp& app);

    // Angles from three sides.
    TrianglePicture* Image1;
    QLabel* Label1;
    QLineEdit* Edit1;  // side a
    QLabel* Label2;
    QLineEdit* Edit2;  // side b
    QLabel* Label3;
    QLineEdit* Edit3;  // side c
    QPushButton* Button1;
    QLabel* Label4;
    QLineEdit* Edit4;  // angle A, degrees
    QLabel* Label5;
    QLineEdit* Edit5;  // angle B
    QLabel* Label6;
    QLineEdit* Edit6;      // angle C
    QProgressBar* Gauge1;  // separates the two parts

    // Third side.
    QLabel* lbl1;
    QLineEdit* edt1;  // side a
    QLabel* lbl2;
    QLineEdit* edt2;  // side b
    QLabel* lbl3;
    QLineEdit* edt3;  // angle C between a and b, degrees
    QPushButton* btn3;
    QLabel* lbl4;
    QLineEdit* edt4;  // side c

    void Button1Click();
    void btn3Click();
};

}  // namespace setout::ui
