// The table widget shared by the three table windows: a view of a
// TextGridModel with the header row fixed on top, the cell colours of the
// tables, and the edit mode switched by the windows' "修改" box.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

#include "text_grid_model.h"

namespace setout::ui {

// Odd rows: red text on the tooltip colour; even rows: green text on white.
// The text is drawn twice, each time over its own background: at 2 pixels
// right of and below the cell's corner, then centred on one line.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Background and text colour of a data row (grid coordinates, row >= 1).
    static QColor Background(int gridRow);
    static QColor Foreground(int gridRow);
};

class TableGrid : public QTableView {
    Q_OBJECT

public:
    explicit TableGrid(TextGrid grid, QWidget* parent = nullptr);

    TextGridModel& table() { return *model_; }
    const TextGridModel& table() const { return *model_; }

    void setColumnWidths(const std::vector<int>& widths);
    void setHeaderColor(const QColor& color);

    // Edit mode on: cells are edited in place (typing or a double click).
    void setEditMode(bool on);
    bool editMode() const { return model_->isEditable(); }

    // The width and height that show every column and `rows` data rows
    // without scroll bars.
    QSize sizeFor(int rows) const;

private:
    TextGridModel* model_;
};

}  // namespace setout::ui
