// A read-only table model over a sheet: rows numbered from 1, columns
// lettered A, B, …, as the spreadsheet program shows them, with some empty
// cells beyond the last one used.
#pragma once

#include <QAbstractTableModel>

#include "automation/spreadsheet/sheet.h"

namespace setout::ui {

class SheetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The sheet shown (not owned), or none.
    void Show(const Sheet* sheet);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Sheet* sheet_ = nullptr;
};

}  // namespace setout::ui
