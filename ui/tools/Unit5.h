// Degrees, minutes and seconds to decimal degrees, converted on every
// change; it stays above all other windows. Its button hands the result to
// the main window's skew angle and closes.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace setout::ui {

class SetoutApp;

class TForm5 : public QDialog {
    Q_OBJECT

public:
    explicit TForm5(SetoutApp& app);

    QLineEdit* Edit1;  // degrees
    QLabel* Label1;
    QLineEdit* Edit2;  // minutes
    QLabel* Label2;
    QLineEdit* Edit3;  // seconds
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit4;  // result in decimal degrees, read-only
    QLabel* Label5;
    QPushButton* Button1;

    void EditChange();
    void Button1Click();

private:
    SetoutApp& app_;
};

}  // namespace setout::ui
