/*
 * Shows a single column of equally high rows, drawn and navigated like a table view. The vertical
 * scroll bar's value is the number of the first row shown; rowAtY() and rowRect() use it to
 * convert between viewport pixels and rows, and hit tests, selection and painting build on these
 * two. updateGeometries() derives the bar's range from the row count and the viewport height, so a
 * change in either calls for it.
 */
#include "ui/result_grid/result_grid_view.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

namespace kestrova::ui {
namespace {

constexpr int kGridLine = 1;  // the line below and right of every cell

}  // namespace

// `rowHeight` must be above zero: rowAtY() and wholeRowsShown() divide by it.
ResultGridView::ResultGridView(int rowHeight, QWidget* parent) : QAbstractItemView(parent), rowHeight_(rowHeight) {
  // The scroll bar counts whole rows, as a table view scrolls by default.
  setVerticalScrollMode(ScrollPerItem);
  // Tab and Backtab then reach moveCursor() as MoveNext and MovePrevious.
  setTabKeyNavigation(true);
}

int ResultGridView::rowHeight(int /*row*/) const { return rowHeight_; }

int ResultGridView::columnWidth(int /*column*/) const { return columnWidth_; }

// A negative width becomes 0, at which indexAt() finds no row.
void ResultGridView::setColumnWidth(int /*column*/, int width) {
  columnWidth_ = std::max(0, width);
  updateGeometries();
  viewport()->update();
}

int ResultGridView::rowCount() const { return model() == nullptr ? 0 : model()->rowCount(rootIndex()); }

// With rows of 20 pixels and the bar at 3, y 45 gives row 5. A negative y gives the row before the
// first shown, since plain division would round -5 / 20 to 0 and name the first row itself. The
// result may be -1 or past the last row, so callers check it.
int ResultGridView::rowAtY(int y) const {
  return verticalScrollBar()->value() + (y >= 0 ? y / rowHeight_ : -1);
}

// A row cut off at the bottom does not count: 95 pixels hold 4 rows of 20. At least 1, so that
// paging moves even in a tiny viewport.
int ResultGridView::wholeRowsShown() const { return std::max(1, viewport()->height() / rowHeight_); }

// Far rows are placed far away, short of overflowing a pixel coordinate.
QRect ResultGridView::rowRect(int row) const {
  // Widened before multiplying, so the product cannot overflow before it is clamped.
  const qint64 top = qint64(row - verticalScrollBar()->value()) * rowHeight_;
  return QRect(0, int(std::clamp<qint64>(top, -(1 << 29), 1 << 29)), columnWidth_, rowHeight_);
}

QRect ResultGridView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) return {};
  return rowRect(index.row());
}

void ResultGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row();
  const int first = verticalScrollBar()->value();
  const int shown = wholeRowsShown();
  switch (hint) {
    case PositionAtTop: verticalScrollBar()->setValue(row); break;
    // Row 10 with 4 rows shown sets the bar to 7, which shows rows 7 to 10.
    case PositionAtBottom: verticalScrollBar()->setValue(row - shown + 1); break;
    case PositionAtCenter: verticalScrollBar()->setValue(row - shown / 2); break;
    case EnsureVisible:
      if (row < first) {
        verticalScrollBar()->setValue(row);
      } else if (row >= first + shown) {
        verticalScrollBar()->setValue(row - shown + 1);
      }
      break;
  }
}

QModelIndex ResultGridView::indexAt(const QPoint& point) const {
  if (model() == nullptr || point.x() < 0 || point.x() >= columnWidth_) return {};
  const int row = rowAtY(point.y());
  if (row < 0 || row >= rowCount()) return {};
  return model()->index(row, 0, rootIndex());
}

// Without a current row any key goes to the first one. Moves past either end stop there, and Home
// and End change the row only with Ctrl, as the single column leaves nowhere else to go.
QModelIndex ResultGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const int rows = rowCount();
  if (rows == 0) return {};
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return model()->index(0, 0, rootIndex());
  int row = current.row();
  switch (cursorAction) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row -= wholeRowsShown(); break;
    case MovePageDown: row += wholeRowsShown(); break;
    case MoveHome:
      if (modifiers & Qt::ControlModifier) row = 0;
      break;
    case MoveEnd:
      if (modifiers & Qt::ControlModifier) row = rows - 1;
      break;
    case MoveLeft:
    case MoveRight: break;  // one column: nowhere to go
  }
  return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

int ResultGridView::horizontalOffset() const { return 0; }

int ResultGridView::verticalOffset() const { return verticalScrollBar()->value() * rowHeight_; }

bool ResultGridView::isIndexHidden(const QModelIndex& /*index*/) const { return false; }

// As a table view: a range whose corners are not both on rows selects nothing.
void ResultGridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  // A drag up or to the left gives a rectangle of negative size; normalising it puts the upper row
  // first.
  const QRect area = rect.normalized();
  const QModelIndex top = indexAt(area.topLeft());
  const QModelIndex bottom = indexAt(area.bottomLeft());
  if (selectionModel() == nullptr || !top.isValid() || !bottom.isValid()) return;
  selectionModel()->select(QItemSelection(top, bottom), command);
}

QRegion ResultGridView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const QRect shown = viewport()->rect();
  for (const QItemSelectionRange& range : selection) {
    if (range.parent() != rootIndex()) continue;
    // The union of the first and last row covers those between, so a long range costs no loop.
    region += (rowRect(range.top()) | rowRect(range.bottom())).intersected(shown);
  }
  return region;
}

// The rows in the dirty area as a table view draws its cells, each with a
// grid line below it and one to its right.
void ResultGridView::paintEvent(QPaintEvent* event) {
  const int rows = rowCount();
  if (rows == 0) return;
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QColor gridColor =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  const bool focused = hasFocus() || viewport()->hasFocus();
  const QModelIndex current = currentIndex();

  const QRect dirty = event->rect();
  // The rows are limited to those both dirty and present, so the cost of a repaint does not grow
  // with the list.
  const int first = std::max(rowAtY(dirty.top()), verticalScrollBar()->value());
  const int last = std::min(rowAtY(dirty.bottom()), rows - 1);
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    QStyleOptionViewItem cell = option;
    // The cell leaves its last pixel column and row to the grid lines: a row of 20 pixels has a
    // cell 19 high.
    cell.rect = rowRect(row).adjusted(0, 0, -kGridLine, -kGridLine);
    if (selectionModel() != nullptr && selectionModel()->isSelected(index)) cell.state |= QStyle::State_Selected;
    // A disabled view greys every row; only in an enabled one does the row's own flag decide.
    if (cell.state & QStyle::State_Enabled) {
      const bool enabled = model()->flags(index) & Qt::ItemIsEnabled;
      if (!enabled) cell.state &= ~QStyle::State_Enabled;
      cell.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (focused && index == current) cell.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, cell, index);
  }

  // The dirty area lies wholly below the last row; going on would draw the right-hand line upwards
  // from there.
  if (first > last) return;
  painter.setPen(QPen(gridColor, kGridLine, Qt::SolidLine));
  const int right = std::min(dirty.right(), columnWidth_ - kGridLine);
  const int bottom = std::min(dirty.bottom(), rowRect(last).bottom());
  for (int row = first; row <= last; ++row) {
    const int y = rowRect(row).bottom();
    painter.drawLine(dirty.left(), y, right, y);
  }
  painter.drawLine(columnWidth_ - kGridLine, dirty.top(), columnWidth_ - kGridLine, bottom);
}

void ResultGridView::scrollContentsBy(int dx, int dy) {
  // `dy` counts rows, the bar's unit, and is passed on in pixels: -2 becomes -40 with rows of 20.
  QAbstractItemView::scrollContentsBy(dx, dy * rowHeight_);
}

void ResultGridView::updateGeometries() {
  const int shown = wholeRowsShown();
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setPageStep(shown);
  // The largest value puts the last row at the bottom: 10 rows with 4 shown give 0 to 6. When all
  // rows fit, the range is 0 to 0.
  verticalScrollBar()->setRange(0, std::max(0, rowCount() - shown));
  horizontalScrollBar()->setRange(0, 0);
  QAbstractItemView::updateGeometries();
}

// New rows lengthen the range; without the update the bar could not reach them.
void ResultGridView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  updateGeometries();
  viewport()->update();
}

}  // namespace kestrova::ui
