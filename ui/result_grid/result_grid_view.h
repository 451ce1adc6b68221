// The result list's grid: one column of rows of one fixed height, with lines
// between the cells, range selection by mouse and keyboard, no editing and a
// vertical scroll bar only. It draws the model's rows as a table view does,
// but keeps nothing per row (a table view keeps a header section for each):
// every row's place follows from its number, so a million rows cost the
// view nothing.
#pragma once

#include <QAbstractItemView>

namespace kestrova::ui {

class ResultGridView : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit ResultGridView(int rowHeight, QWidget* parent = nullptr);

  int rowHeight(int row) const;
  int columnWidth(int column) const;
  void setColumnWidth(int column, int width);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;

  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;

 private:
  int rowCount() const;
  // The row under viewport height y, not clamped to the rows there are.
  int rowAtY(int y) const;
  // How many rows fit in the viewport whole.
  int wholeRowsShown() const;
  QRect rowRect(int row) const;

  int rowHeight_;
  int columnWidth_ = 100;
};

}  // namespace kestrova::ui
