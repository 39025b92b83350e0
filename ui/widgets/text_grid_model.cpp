#include "widgets/text_grid_model.h"

#include <utility>

#include "app/qt_text.h"

namespace setout::ui {

TextGridModel::TextGridModel(TextGrid grid, QObject* parent) : QAbstractTableModel(parent), grid_(std::move(grid)) {}

void TextGridModel::setGrid(TextGrid grid) {
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void TextGridModel::setCell(int col, int row, std::string text) {
    grid_.setCell(col, row, std::move(text));
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        QModelIndex at = cellIndex(col, row);
        emit dataChanged(at, at);
    }
}

void TextGridModel::setRowCount(int rows) {
    int oldRows = grid_.rowCount();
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

void TextGridModel::addRow() { setRowCount(grid_.rowCount() + 1); }

void TextGridModel::clearTable() {
    update([](TextGrid& g) { ClearTable(g); });
}

void TextGridModel::update(const std::function<void(TextGrid&)>& change) {
    beginResetModel();
    try {
        change(grid_);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

int TextGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.rowCount() - 1;
}

int TextGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.colCount(); }

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return Text(grid_.cell(index.column(), index.row() + 1));
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    grid_.setCell(index.column(), index.row() + 1, StdText(value.toString()));
    emit dataChanged(index, index);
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
