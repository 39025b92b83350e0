// The transition-curve radius tool: the radius at one end of a complete or
// partial transition from its length Ls, its parameter A and the radius at
// the other end, by Ls = A²/R小 - A²/R大 (R大 = 0 stands for infinite). It
// stays above other windows.
#pragma once

#include <QWidget>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace setout::ui {

class LabeledEdit;
class SetoutApp;

class TforR : public QWidget {
    Q_OBJECT

public:
    explicit TforR(SetoutApp& app);

    LabeledEdit* LabeledEdit1;  // Ls
    LabeledEdit* LabeledEdit2;  // A
    QGroupBox* RadioGroup1;
    QRadioButton* RadioButton1;  // find R大 from R小
    QRadioButton* RadioButton2;  // find R小 from R大
    LabeledEdit* LabeledEdit3;   // the known radius
    QPushButton* Button1;
    LabeledEdit* LabeledEdit5;  // the result, read-only
    QPlainTextEdit* Memo1;

    void Button1Click();
    void RadioButton1Click();
    void RadioButton2Click();
};

}  // namespace setout::ui
