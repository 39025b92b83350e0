/*
 * Holds the TextGrid, shows it to Qt's views as a table model, and keeps an undo stack of GridEdit
 * commands. User changes are made on a copy of the grid and handed to record, which compares it
 * with the current grid and pushes a GridEdit. QUndoStack::push runs the command's redo, and that
 * is what applies the change, through resizeRows and writeCell, the two calls that notify the
 * views. Program changes clear the stack first.
 */
#include "ui/widgets/text_grid_model.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <utility>

#include "ui/base/qt_text.h"

namespace setout::ui {

// One change the user made: the row count before and after it and the
// cells whose text it changed, so that a change of one cell in a long table
// keeps one cell.
class GridEdit : public QUndoCommand {
public:
    struct Cell {
        int col, row;
        std::string before, after;
    };

    GridEdit(TextGridModel& model, int rowsBefore, int rowsAfter, std::vector<Cell> cells, const QString& what)
        : QUndoCommand(what), model_(model), rowsBefore_(rowsBefore), rowsAfter_(rowsAfter), cells_(std::move(cells)) {}

    void undo() override { apply(rowsBefore_, &Cell::before); }
    void redo() override { apply(rowsAfter_, &Cell::after); }

private:
    // The grid is first grown to the larger row count, so cells of rows about to exist can be
    // written. Cells at or beyond `rows` are skipped, and the final resize cuts those rows off.
    // Undoing an added row: rows is 5, the grid keeps 6, and the sixth is then dropped.
    void apply(int rows, std::string Cell::*text) {
        model_.resizeRows(std::max(rows, model_.grid().rowCount()));
        for (const Cell& c : cells_)
            if (c.row < rows) model_.writeCell(c.col, c.row, c.*text);
        model_.resizeRows(rows);
    }

    TextGridModel& model_;
    int rowsBefore_, rowsAfter_;
    std::vector<Cell> cells_;
};

TextGridModel::TextGridModel(TextGrid grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(std::move(grid)), history_(new QUndoStack(this)) {}

void TextGridModel::setGrid(TextGrid grid) {
    history_->clear();
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void TextGridModel::setCell(int col, int row, std::string text) {
    history_->clear();
    writeCell(col, row, text);
}

void TextGridModel::setRowCount(int rows) {
    history_->clear();
    resizeRows(rows);
}

void TextGridModel::update(const std::function<void(TextGrid&)>& change) {
    history_->clear();
    beginResetModel();
    // endResetModel must pair with beginResetModel even when `change` throws, so the views redraw
    // whatever the grid holds; the exception is then rethrown.
    try {
        change(grid_);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void TextGridModel::addRow() {
    TextGrid changed = grid_;
    // Only the row count differs, and record keeps that even when no cell text changed.
    changed.setRowCount(grid_.rowCount() + 1);
    record(changed, QStringLiteral("增加一行"));
}

void TextGridModel::clearTable() {
    TextGrid changed = grid_;
    ClearTable(changed);
    record(changed, QStringLiteral("清空"));
}

PastedRange TextGridModel::paste(int col, int row, const std::string& text) {
    TextGrid changed = grid_;
    const PastedRange pasted = PasteTabText(changed, col, row, text);
    record(changed, QStringLiteral("粘贴"));
    return pasted;
}

void TextGridModel::clearCells(const std::vector<std::pair<int, int>>& cells) {
    TextGrid changed = grid_;
    for (const auto& [col, row] : cells) changed.setCell(col, row, {});
    record(changed, QStringLiteral("删除"));
}

void TextGridModel::record(const TextGrid& changed, const QString& what) {
    // Compared up to the larger row count, so cells of added and of removed rows are both stored;
    // the column count is the current grid's.
    const int rows = std::max(grid_.rowCount(), changed.rowCount());
    std::vector<GridEdit::Cell> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < grid_.colCount(); ++c)
            if (grid_.cell(c, r) != changed.cell(c, r)) cells.push_back({c, r, grid_.cell(c, r), changed.cell(c, r)});
    // A change that alters no text and no row count adds no entry, e.g. 清空 on a table already
    // empty.
    if (cells.empty() && changed.rowCount() == grid_.rowCount()) return;
    history_->push(new GridEdit(*this, grid_.rowCount(), changed.rowCount(), std::move(cells), what));
}

void TextGridModel::resizeRows(int rows) {
    int oldRows = grid_.rowCount();
    // Grid counts include the header row, so a count below 1 is ignored. Growing from 4 to 6 grid
    // rows inserts model rows 3 to 4, and shrinking back removes the same two.
    if (rows < 1 || rows == oldRows) return;
    if (rows > oldRows) {
        beginInsertRows({}, oldRows - 1, rows - 2);
        grid_.setRowCount(rows);
        endInsertRows();
    } else {
        beginRemoveRows({}, rows - 1, oldRows - 2);
        grid_.setRowCount(rows);
        endRemoveRows();
    }
}

void TextGridModel::writeCell(int col, int row, const std::string& text) {
    grid_.setCell(col, row, text);
    // Row 0 is the header, so a change there is signalled as header data, not as a cell.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        QModelIndex at = cellIndex(col, row);
        emit dataChanged(at, at);
    }
}

// The header row is not a model row; a grid holding only its header shows no rows.
int TextGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rowCount() - 1; }

int TextGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.colCount(); }

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Display and edit roles both give the text, so an editor opens holding the cell's present
    // text.
    return Text(grid_.cell(index.column(), index.row() + 1));
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int col = index.column(), row = index.row() + 1, rows = grid_.rowCount();
    std::string text = StdText(value.toString());
    // Typing the same text back adds no history entry; true still tells the view the edit was
    // accepted.
    if (text == grid_.cell(col, row)) return true;
    std::vector<GridEdit::Cell> cell{{col, row, grid_.cell(col, row), std::move(text)}};
    // Row counts before and after are equal, so only this cell is recorded; the push writes it.
    history_->push(new GridEdit(*this, rows, rows, std::move(cell), QStringLiteral("修改")));
    return true;
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return Text(grid_.cell(section, 0));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    return {};
}

}  // namespace setout::ui
