/*
 * Implements the table view and its cell painting. GridCellDelegate paints each cell itself,
 * centring the text that CellTextDelegate::ShownText has cut to the cell's width; the same cut
 * decides whether helpEvent shows a tooltip. TableGrid owns its TextGridModel. After a model reset
 * or a paste it refits the columns, and if they no longer fit the view it widens the top-level
 * window. keyPressEvent intercepts the clipboard, Delete, undo and redo keys, and all of them
 * except copy do nothing outside edit mode.
 */
#include "ui/widgets/table_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QToolTip>
#include <QUndoStack>

#include <algorithm>

#include "ui/base/message_boxes.h"
#include "ui/base/screen_fit.h"

namespace setout::ui {

namespace {

constexpr int kRowHeight = 24;
constexpr int kDefaultColumnWidth = 75;

// The room a cell leaves on each side of its text, as the style lays items
// out, so that a column fitted to its texts shows them whole.
int TextMargin(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

}  // namespace

void FitColumnToContents(QTableView* view, int column, int least) {
    // sizeHintForColumn is protected in QTableView, so the call goes through the base class
    // pointer, where it is public.
    const QAbstractItemView* items = view;  // the fitting width is public there
    // Capped first, then raised to `least`, so `least` beats the cap: a 500 px text gives 320 with
    // least 75 and 400 with least 400, while a 40 px text gives 75.
    view->setColumnWidth(column, std::max(least, std::min(items->sizeHintForColumn(column), kMaxFittedColumnWidth)));
}

QString CellTextDelegate::ShownText(const QString& text, const QStyleOptionViewItem& option) {
    // The text gets the cell width less a margin on each side; a negative room is clamped to zero
    // before elidedText is called.
    const int room = option.rect.width() - 2 * TextMargin(option);
    return option.fontMetrics.elidedText(text, Qt::ElideRight, std::max(room, 0));
}

bool CellTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // A text shown unchanged needs no tooltip, so any tooltip still up is hidden. Returning true
    // in both branches keeps the base delegate from handling the event.
    if (ShownText(text, option) == text) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Passing the cell rect makes the tooltip disappear once the mouse leaves that cell.
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    }
    return true;
}

QColor GridCellDelegate::Background(int gridRow) {
    return gridRow % 2 == 1 ? QApplication::palette().color(QPalette::ToolTipBase) : QColor(Qt::white);
}

QColor GridCellDelegate::Foreground(int gridRow) { return gridRow % 2 == 1 ? QColor(255, 0, 0) : QColor(0, 128, 0); }

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Model row 0 is grid row 1, so the first data row takes the odd-row colours: tooltip
    // background and red text.
    int gridRow = index.row() + 1;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    QColor background = selected ? palette.color(QPalette::Active, QPalette::Highlight) : Background(gridRow);
    QColor foreground = selected ? palette.color(QPalette::Active, QPalette::HighlightedText) : Foreground(gridRow);
    const QString text = ShownText(index.data(Qt::DisplayRole).toString(), option);
    const QRect& cell = option.rect;

    // The clip, font and pen changes are undone by restore, so the next item painted with this
    // painter starts from the view's state.
    painter->save();
    painter->setClipRect(cell);
    painter->setFont(option.font);
    painter->fillRect(cell, background);
    painter->setPen(foreground);
    painter->drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Shrunk by one pixel on the right and bottom, so the dotted lines fall inside the clip
        // rect.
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
    // Starts read-only; this also clears the model's editable flag.
    setEditMode(false);
    // Each reset, such as a grid set by setGrid or update, refits every column to its new texts,
    // down to the layout widths if need be.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitColumns(false); });
    fitColumns(false);
}

void TableGrid::setColumnWidths(const std::vector<int>& widths) {
    layoutWidths_ = widths;
    fitColumns(false);
}

void TableGrid::fitColumns(bool widenOnly) {
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Columns beyond the layout list fall back to 75 px.
        int least =
            c < static_cast<int>(layoutWidths_.size()) ? layoutWidths_[static_cast<size_t>(c)] : kDefaultColumnWidth;
        // With widenOnly the present width becomes the floor, so a column the user widened by hand
        // does not shrink after a paste.
        if (widenOnly) least = std::max(least, columnWidth(c));
        FitColumnToContents(this, c, least);
    }
    showAllColumns();
}

void TableGrid::showAllColumns() {
    QWidget* top = window();
    // Only a shown, normal-state top-level window is grown; an unparented grid and hidden,
    // maximised or full-screen windows are left alone.
    if (top == this || !top->isVisible() || top->isMaximized() || top->isFullScreen()) return;
    int columns = 2 * frameWidth();
    for (int c = 0; c < model_->columnCount(); ++c) columns += columnWidth(c);
    // The scroll bar a table of more rows than the view holds is given once
    // the view is laid out again.
    const int rows = model_->rowCount() * verticalHeader()->defaultSectionSize();
    // The vertical bar is counted when already shown and also when the rows alone overflow: 30
    // rows of 24 px need 720 px, more than a 500 px viewport.
    if (verticalScrollBar()->isVisible() || rows > viewport()->height())
        columns += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int missing = columns - width();
    if (missing <= 0) return;
    // Only the shortfall is added: a view 600 px wide whose columns and frame need 650 px widens
    // its window by 50 px.
    top->resize(top->width() + missing, top->height());
    KeepOnScreen(top);
}

void TableGrid::setHeaderColor(const QColor& color) {
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: black; border: none;"
                       " border-right: 1px solid #a0a0a0; border-bottom: 1px solid #a0a0a0; padding-left: 2px; }")
            .arg(color.name()));
}

void TableGrid::setEditMode(bool on) {
    // Both switches are needed: the model flag adds ItemIsEditable in flags(), and the triggers
    // decide which gestures open an editor.
    model_->setEditable(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

QSize TableGrid::sizeFor(int rows) const {
    int width = 2 * frameWidth();
    for (int c = 0; c < model_->columnCount(); ++c) width += columnWidth(c);
    // The header's fixed height is kRowHeight too, so with frame width f, 10 rows give 2f + 24 +
    // 240.
    int height = 2 * frameWidth() + horizontalHeader()->height() + rows * kRowHeight;
    return {width, height};
}

namespace {

// The bounding range of the selection in grid coordinates; false when
// nothing is selected.
bool SelectedRange(const QModelIndexList& cells, int& left, int& top, int& right, int& bottom) {
    if (cells.isEmpty()) return false;
    left = right = cells.front().column();
    // Model rows shift by one into grid rows: cells at model row 2 column 1 and row 0 column 3
    // give left 1, right 3, top 1, bottom 3.
    top = bottom = cells.front().row() + 1;
    for (const QModelIndex& i : cells) {
        left = std::min(left, i.column());
        right = std::max(right, i.column());
        top = std::min(top, i.row() + 1);
        bottom = std::max(bottom, i.row() + 1);
    }
    return true;
}

}  // namespace

void TableGrid::copySelection() const {
    int left, top, right, bottom;
    // With nothing selected, the clipboard is left as it was.
    if (!SelectedRange(selectionModel()->selectedIndexes(), left, top, right, bottom)) return;
    const std::string text = RangeAsTabText(model_->grid(), left, top, right, bottom);
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

// The paste starts at the top left of the selection, which a click on a
// cell selects alone; the current cell is where a drag selecting the range
// ended, so it is used only when nothing is selected.
void TableGrid::pasteText(const QString& text) {
    if (!editMode() || text.isEmpty()) return;
    // These defaults, the first data cell, apply only when there is neither a selection nor a
    // current cell.
    int col = 0, row = 1, right, bottom;
    if (!SelectedRange(selectionModel()->selectedIndexes(), col, row, right, bottom) && currentIndex().isValid()) {
        col = currentIndex().column();
        row = currentIndex().row() + 1;
    }
    const PastedRange pasted = model_->paste(col, row, text.toStdString());
    // Widen-only, so the pasted texts widen columns without undoing widths already set.
    fitColumns(true);
    if (pasted.droppedCells > 0)
        ShowTitledMessage(window(), QStringLiteral("提示"),
                          QStringLiteral("粘贴区域超出表格，有%1个单元格未粘贴").arg(pasted.droppedCells));
}

void TableGrid::emptySelectedCells() {
    if (!editMode()) return;
    std::vector<std::pair<int, int>> cells;
    // The selected cells, converted to grid rows, are emptied together as one history entry.
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) cells.emplace_back(i.column(), i.row() + 1);
    model_->clearCells(cells);
}

void TableGrid::undo() {
    if (editMode()) model_->history().undo();
}

void TableGrid::redo() {
    if (editMode()) model_->history().redo();
}

namespace {

bool IsRedoKey(const QKeyEvent* event) {
    // keyCombination carries the key with its modifiers. Both redo shortcuts are checked here, as
    // well as the platform's own Redo binding.
    const QKeySequence pressed(event->keyCombination());
    return event->matches(QKeySequence::Redo) || pressed == QKeySequence(Qt::CTRL | Qt::Key_Y) ||
           pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

}  // namespace

void TableGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteText(QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Delete) && state() != QAbstractItemView::EditingState) {
        emptySelectedCells();
    } else if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (IsRedoKey(event)) {
        redo();
    } else {
        // All other keys, including navigation and those that start an edit, go to QTableView.
        QTableView::keyPressEvent(event);
    }
}

}  // namespace setout::ui
