/*
 * Builds the shared parts of a table window: the control row under a table, the 文件 menu and a
 * configured TableGrid. AddEmptyTable stacks a grid above the row made by AddTableControls and
 * replaces the label's sample text. SetTableEditMode keeps the two row buttons and the grid's
 * editing in step, so buttons created disabled only become usable once edit mode is switched on.
 */
#include "ui/widgets/table_controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

#include "ui/widgets/table_grid.h"
#include "ui/widgets/widget_style.h"

namespace setout::ui {

TableControls AddTableControls(QBoxLayout* page, const TableControlNames& names, const QString& editHint) {
    TableControls c{Named<QLabel>(names.fileLabel, QStringLiteral("当前打开文件：示例")),
                    Named<QCheckBox>(names.editBox, QStringLiteral("修改")),
                    Named<QPushButton>(names.addRow, QStringLiteral("增加一行")),
                    Named<QPushButton>(names.clear, QStringLiteral("清空"))};
    MakeFileLabel(c.fileLabel);
    c.editBox->setToolTip(editHint);
    // Disabled to match the grid, whose constructor starts it outside edit mode; SetTableEditMode
    // enables both.
    c.addRow->setEnabled(false);
    c.clear->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(c.fileLabel);
    row->addStretch(1);
    row->addWidget(c.editBox);
    row->addWidget(c.addRow);
    row->addWidget(c.clear);
    page->addLayout(row);
    return c;
}

TableFileMenu AddTableFileMenu(QMainWindow* window, const QString& what) {
    QMenu* menu = AddMenu(window, QStringLiteral("fileMenu"), QStringLiteral("文件"));
    return {menu, AddMenuItem(menu, QStringLiteral("openAction"), QStringLiteral("打开%1(*.csv或*.txt)").arg(what)),
            AddMenuItem(menu, QStringLiteral("saveAction"), QStringLiteral("保存%1(*.csv或*.txt)").arg(what)),
            AddMenuItem(menu, QStringLiteral("exitAction"), QStringLiteral("退出"))};
}

TableGrid* NewTableGrid(const QString& name, TextGrid grid, const QColor& header, const std::vector<int>& widths,
                        int rows) {
    auto* table = Named<TableGrid>(name, std::move(grid));
    table->setHeaderColor(header);
    table->setColumnWidths(widths);
    // Taken after setColumnWidths, so sizeFor sums the fitted column widths; only the width is
    // used, so `rows` has no effect here.
    table->setMinimumWidth(table->sizeFor(rows).width());
    return table;
}

TableControls AddEmptyTable(QBoxLayout* column, TableGrid* grid) {
    // Stretch 1 gives the grid the column's spare height, while the control row added after it
    // keeps its natural height.
    column->addWidget(grid, 1);
    TableControls controls = AddTableControls(column, {"fileLabel", "editModeBox", "addRowButton", "clearButton"},
                                              QStringLiteral("选中则可以修改表中数据"));
    // AddTableControls sets the sample text; it is replaced here because this table starts with no
    // file.
    controls.fileLabel->setText(QStringLiteral("当前打开文件：无"));
    return controls;
}

void SetTableEditMode(TableGrid* grid, bool on, QPushButton* addRow, QPushButton* clear) {
    addRow->setEnabled(on);
    clear->setEnabled(on);
    grid->setEditMode(on);
}

}  // namespace setout::ui
