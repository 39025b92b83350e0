// Decimal degrees to degrees, minutes and seconds, converted on every
// change of the input.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace setout::ui {

class SetoutApp;

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(SetoutApp& app);

    QLabel* Label1;
    QLineEdit* Edit1;  // decimal degrees
    QLabel* Label2;
    QLineEdit* Edit2;  // result, read-only

    void Edit1Change();
};

}  // namespace setout::ui
