#include "ui/sheet/sheet_model.h"

#include <algorithm>

#include "ui/base/qt_text.h"

namespace setout::ui {

namespace {

// Empty rows and columns shown past the last used ones, as a spreadsheet
// shows its grid going on.
constexpr int kSpareRows = 20;
constexpr int kSpareColumns = 5;
constexpr int kLeastRows = 50;
constexpr int kLeastColumns = 10;

}  // namespace

void SheetModel::Show(const Sheet* sheet) {
    beginResetModel();
    sheet_ = sheet;
    endResetModel();
}

int SheetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sheet_) return 0;
    // The active cell is always in view, even past the last used row.
    const int used = std::max(sheet_->rowCount(), sheet_->ActiveCellPosition().row);
    return std::max(used + kSpareRows, kLeastRows);
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sheet_) return 0;
    const int used = std::max(sheet_->columnCount(), sheet_->ActiveCellPosition().col);
    return std::max(used + kSpareColumns, kLeastColumns);
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!sheet_ || !index.isValid()) return {};
    const int row = index.row() + 1, col = index.column() + 1;
    if (role == Qt::DisplayRole) return Text(sheet_->ReadCellText(row, col));
    if (role == Qt::TextAlignmentRole) {
        // Numbers to the right, everything else to the left.
        const bool number = sheet_->Kind(row, col) == SheetCellKind::Number;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return Text(ColumnLetters(section + 1));
    return section + 1;
}

}  // namespace setout::ui
