// The manual tunnel check: the base point of a measured point's section,
// found on the road alignment through the inverse-station window, and the
// measured point converted into the section frame (Xn up, Yn across).
#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace setout::ui {

class CaptionRestore;
class LinkLabel;
class SetoutApp;
enum class InverseOutcome;

class Tsuidao : public QWidget {
    Q_OBJECT

public:
    explicit Tsuidao(SetoutApp& app);

    QGroupBox* GroupBox1;  // base point
    QLabel* Label1;
    QLineEdit* Edit1;  // X0
    QLabel* Label2;
    QLineEdit* Edit2;  // Y0
    QLabel* Label3;
    QLineEdit* Edit3;  // Z0

    QGroupBox* GroupBox2;  // measured point
    QLabel* Label4;
    QLineEdit* Edit4;  // Xa
    QLabel* Label5;
    QLineEdit* Edit5;  // Ya
    QLabel* Label6;
    QLineEdit* Edit6;  // Za
    QLabel* Label7;
    QComboBox* ComboBox1;  // "左侧" / "右侧" of the road centre line
    QPushButton* Button3;  // base point

    QGroupBox* GroupBox3;  // section coordinates
    QLabel* Label8;
    QLineEdit* Edit7;  // Xn
    QLabel* Label9;
    QLineEdit* Edit8;  // Yn

    QPushButton* Button1;  // conversion
    QPushButton* Button2;  // clear
    LinkLabel* Label10;    // opens the picture window
    QPlainTextEdit* Memo1;
    QTimer* Timer1;  // puts "计算" back one tick after a conversion

    // Runs the inverse-station window on Xa, Ya and copies its centre-line
    // point and elevation into X0, Y0, Z0, and the side its offset names
    // into the side box. With an empty main table the window has said so
    // and nothing is copied. Raises ConversionError for an Xa or Ya that is
    // no number.
    InverseOutcome BasePointFromMeasured();
    // The conversion of Button1; false when a box is no number ("数据输入错误"
    // shown, Xn and Yn kept).
    bool ConvertToSection();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Label10Click();
    void Timer1Timer();

private:
    void CreateControls();

    SetoutApp& app_;
    CaptionRestore* restore_;
};

}  // namespace setout::ui
