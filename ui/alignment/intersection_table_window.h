// The intersection-point window (交点法转线元): a road design's table of
// intersection points, its own table files, and the conversion into the
// main window's line-element table with the curves' main points listed
// beside the table.
#pragma once

#include <QMainWindow>

#include <memory>
#include <vector>

#include "core/tools/intersection_table.h"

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

    TableGrid* intersectionGrid;  // the intersection points
    QLabel* fileLabel;            // current file
    QCheckBox* editModeBox;       // edit mode, ticked: the table starts empty
    QPushButton* addRowButton;    // add a row
    QPushButton* clearButton;     // clear
    QPushButton* convertButton;   // convert into the main table

    QGroupBox* mainPointBox;
    TableGrid* mainPointGrid;  // main points: 交点号, 主点, 里程, X, Y

    // 文件: openAction open, saveAction save, exitAction 退出.
    QMenu* fileMenu;
    QAction* openAction;
    QAction* saveAction;
    QAction* exitAction;

    void editModeClicked();
    void addRowClicked();
    void clearClicked();
    // Converts the table. An error names the intersection point, leaves the
    // tables as they were and empties the main-point list of an earlier
    // run; otherwise the 桩号 column and the main points are filled, and the
    // main table is replaced (after asking, when it holds rows).
    void convertClicked();
    void openTriggered();
    void saveTriggered();
    void exitTriggered();

    // Lists the main points beside the table.
    void showMainPoints(const std::vector<MainPoint>& points);

private:
    void CreateControls();

    SetoutApp& app_;
    std::unique_ptr<TableFileCommands> files_;
};

}  // namespace setout::ui
