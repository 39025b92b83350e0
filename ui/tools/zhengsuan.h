// The coordinate forward tool: point B from point A, the distance and the
// azimuth A to B, worked out again on every change of an input.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace setout::ui {

class SetoutApp;

class TFormzhengsuan : public QWidget {
    Q_OBJECT

public:
    explicit TFormzhengsuan(SetoutApp& app);

    QLabel* Label1;
    QLineEdit* Edit1;  // XA
    QLabel* Label2;
    QLineEdit* Edit2;  // YA
    QLabel* Label3;
    QLineEdit* Edit3;  // distance A to B
    QLabel* Label4;
    QLineEdit* Edit4;  // azimuth A to B, decimal degrees
    QLabel* Label7;
    QGroupBox* GroupBox1;
    QLabel* Label5;
    QLineEdit* Edit5;  // XB, read-only
    QLabel* Label6;
    QLineEdit* Edit6;  // YB, read-only

    void EditChange();
};

}  // namespace setout::ui
