// The intersection-point window (交点法转线元): a road design's table of
// intersection points, its own table files, and the conversion into the
// main window's line-element table with the curves' main points listed
// beside the table.
#pragma once

#include <QMainWindow>

#include <memory>
#include <vector>

#include "intersection_table.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace setout::ui {

class SetoutApp;
class TableFileCommands;
class TableGrid;

class IntersectionTableWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit IntersectionTableWindow(SetoutApp& app);
    ~IntersectionTableWindow() override;

    TableGrid* StringGrid1;  // the intersection points
    QLabel* Label1;          // current file
    QCheckBox* CheckBox1;    // edit mode, ticked: the table starts empty
    QPushButton* Button1;    // add a row
    QPushButton* Button2;    // clear
    QPushButton* Button3;    // convert into the main table

    QGroupBox* GroupBox1;
    TableGrid* StringGrid2;  // main points: 交点号, 主点, 里程, X, Y

    // 文件: N2 open, N3 save, N4 退出.
    QMenu* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;

    void CheckBox1Click();
    void Button1Click();
    void Button2Click();
    // Converts the table. An error names the intersection point, leaves the
    // tables as they were and empties the main-point list of an earlier
    // run; otherwise the 桩号 column and the main points are filled, and the
    // main table is replaced (after asking, when it holds rows).
    void Button3Click();
    void N2Click();
    void N3Click();
    void N4Click();

    // Lists the main points beside the table.
    void ShowMainPoints(const std::vector<MainPoint>& points);

private:
    void CreateControls();

    SetoutApp& app_;
    std::unique_ptr<TableFileCommands> files_;
};

}  // namespace setout::ui
