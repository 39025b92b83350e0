// The azimuth tool: distance and azimuth from point A to point B, in decimal
// degrees and in degrees-minutes-seconds, with a small direction sketch in
// the window's lower left corner. It works out again on every change of an
// input and stays above other windows.
#pragma once

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace setout::ui {

class SetoutApp;

class TFormfansuan : public QWidget {
    Q_OBJECT

public:
    explicit TFormfansuan(SetoutApp& app);

    QLabel* Label1;
    QLineEdit* Edit1;  // XA
    QLabel* Label2;
    QLineEdit* Edit2;  // YA
    QLabel* Label3;
    QLineEdit* Edit3;  // XB
    QLabel* Label4;
    QLineEdit* Edit4;  // YB
    // Picking A and B in the drawing window.
    QPushButton* Button1;
    QPushButton* Button2;
    QCheckBox* CheckBox1;  // exchange the picked X and Y
    QLineEdit* Edit7;      // "AB间距=..."
    QLabel* Label5;
    QLineEdit* Edit5;  // azimuth, decimal degrees
    QLabel* Label6;
    QLineEdit* Edit6;  // azimuth, "d-m-s"
    QLabel* Label7;

    void EditChange();
    void Button1Click();
    void Button2Click();

    // What the sketch corner shows: nothing before the first calculation,
    // then the sketch of the last valid azimuth (whole degrees), with
    // "无效图形" written over it while the inputs give none.
    std::optional<int> sketchDegrees() const { return sketchDegrees_; }
    bool sketchInvalid() const { return sketchInvalid_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Fills the point's two fields from a pick, exchanged when CheckBox1 is
    // ticked. A failed or cancelled pick leaves them as they were: typed
    // coordinates are the surveyor's data.
    void PickInto(QLineEdit* x, QLineEdit* y, const char* prompt, const char* picked, const char* failed);

    SetoutApp& app_;
    std::optional<int> sketchDegrees_;
    bool sketchInvalid_ = false;
};

}  // namespace setout::ui
