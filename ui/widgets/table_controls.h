// The controls under a table in every table window: the current-file label,
// the "修改" box and the "增加一行" and "清空" buttons.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

#include "core/formats/text_grid.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;

namespace setout::ui {

class TableGrid;

struct TableControls {
    QLabel* fileLabel;    // "当前打开文件：示例"
    QCheckBox* editBox;   // "修改", not ticked
    QPushButton* addRow;  // "增加一行", disabled
    QPushButton* clear;   // "清空", disabled
};

struct TableControlNames {
    QString fileLabel, editBox, addRow, clear;
};

// Creates the controls with the given object names and adds them to `page`
// as one row: the label on the left, the box and the buttons on the right.
TableControls AddTableControls(QBoxLayout* page, const TableControlNames& names, const QString& editHint);

// A table window's 文件 menu: "打开<what>(*.csv或*.txt)",
// "保存<what>(*.csv或*.txt)" and "退出", named fileMenu, openAction,
// saveAction and exitAction.
struct TableFileMenu {
    QMenu* menu;
    QAction* open;
    QAction* save;
    QAction* exit;
};
TableFileMenu AddTableFileMenu(QMainWindow* window, const QString& what);

// A grid named `name` holding `grid`, its header in `header`, its columns
// `widths` wide, and never narrower than all of them with `rows` rows.
TableGrid* NewTableGrid(const QString& name, TextGrid grid, const QColor& header, const std::vector<int>& widths,
                        int rows);

// `grid` over its controls, named fileLabel, editModeBox, addRowButton and
// clearButton, in `column`: a table window whose table starts empty
// ("当前打开文件：无").
TableControls AddEmptyTable(QBoxLayout* column, TableGrid* grid);

// Edit mode on or off: the two row buttons follow it, and so does in-place
// editing of the table's cells.
void SetTableEditMode(TableGrid* grid, bool on, QPushButton* addRow, QPushButton* clear);

}  // namespace setout::ui
