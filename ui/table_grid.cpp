/*
 * Paints table cells and sets up a table view around a TextGridModel. TableGrid builds the model
 * from the grid it is given, parented to the view. It installs a GridCellDelegate, fixes every row
 * at kRowHeight and starts in read-only mode. setEditMode switches the model's editability and the
 * view's edit triggers together. sizeFor adds up the current column widths and the fixed row
 * heights.
 */
#include "table_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>

namespace setout::ui {

namespace {

constexpr int kRowHeight = 24;
constexpr int kDefaultColumnWidth = 75;

// Fills the text's own box with the background, then writes the text.
void DrawOpaqueText(QPainter* painter, const QRect& area, int flags, const QString& text, const QColor& background) {
    // Only the box the text needs with these flags is filled, not the whole cell.
    QRect box = painter->boundingRect(area, flags, text);
    painter->fillRect(box, background);
    painter->drawText(box, flags, text);
}

}  // namespace

QColor GridCellDelegate::Background(int gridRow) {
    // View row 0 is grid row 1, which is odd, so the first data row gets the tooltip colour and
    // red text.
    return gridRow % 2 == 1 ? QApplication::palette().color(QPalette::ToolTipBase) : QColor(Qt::white);
}

QColor GridCellDelegate::Foreground(int gridRow) {
    return gridRow % 2 == 1 ? QColor(255, 0, 0) : QColor(0, 128, 0);
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    int gridRow = index.row() + 1;
    QColor background = Background(gridRow);
    QString text = index.data(Qt::DisplayRole).toString();
    const QRect& cell = option.rect;

    painter->save();
    // The clip keeps text wider than the cell from painting over its neighbours.
    painter->setClipRect(cell);
    painter->setFont(option.font);
    painter->fillRect(cell, background);
    painter->setPen(Foreground(gridRow));
    DrawOpaqueText(painter, cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text,
                   background);
    // Where the centred text meets the first one, its box covers it.
    DrawOpaqueText(painter, cell, Qt::AlignCenter | Qt::TextSingleLine, text, background);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Shrunk by one pixel so the dotted frame stays inside the clipped cell.
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

TableGrid::TableGrid(TextGrid grid, QWidget* parent)
    : QTableView(parent), model_(new TextGridModel(std::move(grid), this)) {
    setModel(model_);
    setItemDelegate(new GridCellDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setWordWrap(false);
    // Both the model and the triggers start read-only.
    setEditMode(false);
}

void TableGrid::setColumnWidths(const std::vector<int>& widths) {
    for (size_t c = 0; c < widths.size(); ++c) setColumnWidth(static_cast<int>(c), widths[c]);
}

void TableGrid::setHeaderColor(const QColor& color) {
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: black; border: none;"
                       " border-right: 1px solid #a0a0a0; border-bottom: 1px solid #a0a0a0; padding-left: 2px; }")
            .arg(color.name()));
}

void TableGrid::setEditMode(bool on) {
    model_->setEditable(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

QSize TableGrid::sizeFor(int rows) const {
    int width = 2 * frameWidth();
    for (int c = 0; c < model_->columnCount(); ++c) width += columnWidth(c);
    // With a 1-pixel frame, the 24-pixel header and 10 rows: 2 + 24 + 240 = 266.
    int height = 2 * frameWidth() + horizontalHeader()->height() + rows * kRowHeight;
    return {width, height};
}

}  // namespace setout::ui
