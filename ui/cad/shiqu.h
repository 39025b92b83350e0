// The point picker: picks a series of points in the drawing window, asks
// for each point's station, keeps the records newest first, and writes them
// to a new workbook oldest first. It stays above other windows.
#pragma once

#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace setout::ui {

class LinkLabel;
class SetoutApp;

class TFormshiqu : public QWidget {
    Q_OBJECT

public:
    explicit TFormshiqu(SetoutApp& app);

    QLabel* Label1;
    QLineEdit* Edit1;  // X of the last pick
    QLabel* Label2;
    QLineEdit* Edit2;  // Y of the last pick
    QLabel* Label3;
    QLineEdit* Edit3;  // station prefix
    QLabel* Label4;
    QLineEdit* Edit4;      // base station number
    QPushButton* Button1;  // the pick sequence
    QCheckBox* CheckBox1;  // exchange X and Y
    QListWidget* ListBox1;
    QAction* N1;           // its pop-up menu: delete the selected record
    QPushButton* Button2;  // the records to a workbook
    QLabel* Label5;
    LinkLabel* Label7;

    // The records, newest first, parallel to the lines of ListBox1.
    QStringList stations;
    QStringList xTexts;
    QStringList yTexts;

    void Button1Click();
    void Button2Click();
    void N1Click();
    void Label7Click();

private:
    SetoutApp& app_;
};

}  // namespace setout::ui
