// The table widget shared by the table windows: a view of a TextGridModel
// with the header row fixed on top, the cell colours of the tables, the
// edit mode switched by the windows' "修改" box, the clipboard and undo.
//
// A number must never read as another: a column fits its texts whenever a
// whole table is put in, and a text that still does not fit (a column kept
// narrow, or a very long text) is cut at its end with "…" and shown whole
// as the cell's tooltip, so 1156.553018 reads "1156.55…", never "l156.55301".
#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

#include "ui/widgets/text_grid_model.h"

namespace setout::ui {

// The widest a column grows to fit its texts.
inline constexpr int kMaxFittedColumnWidth = 320;

// Sets the column as wide as the widest text of its cells, but not narrower
// than `least` nor wider than kMaxFittedColumnWidth. The heading is left
// out: the layout widths of the table windows are chosen for their headings.
void FitColumnToContents(QTableView* view, int column, int least = 0);

// The cell text of every table: on one line, cut at its end with "…" when it
// does not fit the cell, and then shown whole as the cell's tooltip.
class CellTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text as a cell of `option.rect` shows it: whole, or its beginning
    // followed by "…".
    static QString ShownText(const QString& text, const QStyleOptionViewItem& option);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// Odd rows: red text on the tooltip colour; even rows: green text on white.
// The text is written once, centred on one line: written a second time at
// the cell's corner, as tables of this kind traditionally were, the two
// copies overlap and 81.018 reads "8181.018". Selected cells show in the
// highlight colours.
class GridCellDelegate : public CellTextDelegate {
public:
    using CellTextDelegate::CellTextDelegate;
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

    // The layout's widths: a column is never made narrower by fitting it to
    // its texts (75 px for columns not given).
    void setColumnWidths(const std::vector<int>& widths);
    void setHeaderColor(const QColor& color);

    // Edit mode on: cells are edited in place (typing or a double click),
    // and changes can be undone.
    void setEditMode(bool on);
    bool editMode() const { return model_->isEditable(); }

    // The width and height that show every column and `rows` data rows
    // without scroll bars.
    QSize sizeFor(int rows) const;

    // The clipboard as spreadsheet programs use it: Ctrl+C copies the
    // selected range as tab-separated text; in edit mode Ctrl+V pastes such
    // text with its first cell at the top left of the selection (adding rows
    // as needed; cells beyond the last column are told as not pasted) and
    // Delete empties the selected cells.
    void copySelection() const;
    void pasteText(const QString& text);
    void emptySelectedCells();

    // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z: only in edit mode, so that a
    // table shown read-only never changes.
    void undo();
    void redo();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Every column as wide as its texts, never below its layout width; with
    // `widenOnly` no column gets narrower than it is.
    void fitColumns(bool widenOnly);
    // Grows a shown window whose columns no longer fit its table's view, as
    // far as the screen allows: a number cut by the edge of the view reads
    // as another one ("300" as "30").
    void showAllColumns();

    TextGridModel* model_;
    std::vector<int> layoutWidths_;
};

}  // namespace setout::ui
