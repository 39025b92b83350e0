// The table widget shared by the three table windows: a view of a
// TextGridModel with the header row fixed on top, the cell colours of the
// tables, and the edit mode switched by the windows' "修改" box.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

#include "widgets/text_grid_model.h"

namespace setout::ui {

// Odd rows: red text on the tooltip colour; even rows: green text on white.
// The text is written once, centred on one line: written a second time at
// the cell's corner, as tables of this kind traditionally were, the two
// copies overlap and 81.018 reads "8181.018". Selected cells show in the
// highlight colours.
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

    // The clipboard as spreadsheet programs use it: Ctrl+C copies the
    // selected range as tab-separated text; in edit mode Ctrl+V pastes such
    // text from the current cell on (adding rows as needed) and Delete
    // empties the selected cells.
    void copySelection() const;
    void pasteText(const QString& text);
    void clearSelection();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TextGridModel* model_;
};

}  // namespace setout::ui
