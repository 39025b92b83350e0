// The station-equation window (断链表): where the design's stationing jumps,
// one row per equation in the order they occur along the line, its own
// table files, and beside the table each equation as designers write it
// with its kind and amount. Every other window reads its stations through
// this table.
#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace setout::ui {

class TableFileCommands;
class TableGrid;

class StationEquationWindow : public QMainWindow {
    Q_OBJECT

public:
    StationEquationWindow();
    ~StationEquationWindow() override;

    TableGrid* equationGrid;  // 断链前桩号, 断链后桩号
    QLabel* fileLabel;        // current file
    QCheckBox* editModeBox;   // edit mode, ticked: the table starts empty
    QPushButton* addRowButton;
    QPushButton* clearButton;
    TableGrid* summaryGrid;  // 断链, 类型, 连续里程: read from the table
    QLabel* problemLabel;    // why the table cannot be used, else empty

    QMenu* fileMenu;
    QAction* openAction;
    QAction* saveAction;
    QAction* exitAction;

    void editModeClicked();
    void openTriggered();
    void saveTriggered();
    // Lists each equation with its kind and measure, or says which row
    // cannot be used. Runs on every change of the table.
    void showSummary();

private:
    void CreateControls();
    std::unique_ptr<TableFileCommands> files_;
};

}  // namespace setout::ui
