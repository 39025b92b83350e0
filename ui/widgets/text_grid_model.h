// A table's TextGrid shown to Qt's views. The model owns the grid and is its
// only store: editing a cell edits the grid, and every change made by the
// program goes through the model so that the view follows.
//
// Grid row 0 is the header and appears as the view's horizontal header;
// grid row r (r >= 1) is model row r - 1.
#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <string>

#include "text_grid.h"

namespace setout::ui {

class TextGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TextGridModel(TextGrid grid, QObject* parent = nullptr);

    const TextGrid& grid() const { return grid_; }

    // Changes in grid coordinates (row 0 is the header).
    void setGrid(TextGrid grid);
    void setCell(int col, int row, std::string text);
    void setRowCount(int rows);
    void addRow();
    void clearTable();  // ClearTable: rows 1 to the last emptied, row count kept
    // Any other change to the grid; the views are refreshed afterwards.
    void update(const std::function<void(TextGrid&)>& change);

    // In-place editing by the user is allowed only in edit mode.
    void setEditable(bool on) { editable_ = on; }
    bool isEditable() const { return editable_; }

    // The model index of a data cell in grid coordinates (row >= 1).
    QModelIndex cellIndex(int col, int row) const { return index(row - 1, col); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TextGrid grid_;
    bool editable_ = false;
};

}  // namespace setout::ui
