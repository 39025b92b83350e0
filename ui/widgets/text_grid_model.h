// A table's TextGrid shown to Qt's views. The model owns the grid and is its
// only store: editing a cell edits the grid, and every change made by the
// program goes through the model so that the view follows.
//
// Grid row 0 is the header and appears as the view's horizontal header;
// grid row r (r >= 1) is model row r - 1.
//
// The changes the user makes (typing into a cell, "增加一行", "清空", a paste,
// emptying selected cells) are kept in history() and can be undone and
// redone. A change made by the program (a file opened, an import, a
// conversion, a computed row) empties the history: undoing across it would
// put back cells of a table that is no longer there.
#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/text_grid.h"

class QUndoStack;

namespace setout::ui {

class TextGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TextGridModel(TextGrid grid, QObject* parent = nullptr);

    const TextGrid& grid() const { return grid_; }

    // Changes by the program, in grid coordinates (row 0 is the header).
    void setGrid(TextGrid grid);
    void setCell(int col, int row, std::string text);
    void setRowCount(int rows);
    // Any other change to the grid; the views are refreshed afterwards.
    void update(const std::function<void(TextGrid&)>& change);

    // Changes by the user, kept in the history.
    void addRow();
    void clearTable();  // ClearTable: rows 1 to the last emptied, row count kept
    // PasteTabText at (col, row).
    PastedRange paste(int col, int row, const std::string& text);
    // Empties the given cells, (col, row) each.
    void clearCells(const std::vector<std::pair<int, int>>& cells);

    QUndoStack& history() { return *history_; }

    // In-place editing by the user is allowed only in edit mode.
    void setEditable(bool on) { editable_ = on; }
    bool isEditable() const { return editable_; }

    // The model index of a data cell in grid coordinates (row >= 1).
    QModelIndex cellIndex(int col, int row) const { return index(row - 1, col); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A cell typed by the user: kept in the history.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    friend class GridEdit;

    // Puts the change from the present grid to `changed` into the history
    // and makes it; nothing when the two are the same.
    void record(const TextGrid& changed, const QString& what);
    // The steps an undo or redo is made of, with the views told.
    void resizeRows(int rows);
    void writeCell(int col, int row, const std::string& text);

    TextGrid grid_;
    bool editable_ = false;
    QUndoStack* history_;
};

}  // namespace setout::ui
