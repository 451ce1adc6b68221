// The result grid over many rows: it looks as a table view without headers
// looks, where rows are drawn after scrolling, the scroll bar's range, range
// selection with the mouse, keyboard moves, and no editing.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QHeaderView>
#include <QStringListModel>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>

#include "ui/result_grid/result_grid_view.h"

using kestrova::ui::ResultGridView;

class ResultGridViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QStringList rows;
    for (int i = 0; i < kRows; ++i) rows << QString::number(i);
    model_.setStringList(rows);
    view_ = std::make_unique<ResultGridView>(24);
    view_->setModel(&model_);
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setColumnWidth(0, 200);
    view_->resize(240, 104);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }
  void cleanup() { view_.reset(); }

  // The same rows, selection and current cell drawn by a table view set up
  // as the grid once was: the same pixels.
  void looksAsATableView() {
    QTableView table;
    table.setModel(&model_);
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    table.verticalHeader()->setDefaultSectionSize(24);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setColumnWidth(0, 200);
    table.resize(view_->size());
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(view_.get()),
                                    static_cast<QAbstractItemView*>(&table)}) {
      view->setFocusPolicy(Qt::NoFocus);  // the same focus for both: none
      view->clearFocus();
      view->setCurrentIndex(model_.index(1, 0));
      view->selectionModel()->select(QItemSelection(model_.index(1, 0), model_.index(2, 0)),
                                     QItemSelectionModel::ClearAndSelect);
      view->scrollTo(model_.index(40, 0));
    }
    QCOMPARE(view_->verticalScrollBar()->value(), table.verticalScrollBar()->value());
    QCOMPARE(view_->grab().toImage(), table.grab().toImage());
    view_->scrollToTop();
    table.scrollToTop();
    QCOMPARE(view_->grab().toImage(), table.grab().toImage());
  }

  // Row i lies at 24 i pixels, less the rows scrolled past; the scroll bar
  // ends where the last row shows at the bottom.
  void placesRowsByNumber() {
    const int shown = view_->viewport()->height() / 24;
    QCOMPARE(view_->verticalScrollBar()->maximum(), kRows - shown);
    QCOMPARE(view_->visualRect(model_.index(2, 0)), QRect(0, 48, 200, 24));
    view_->scrollTo(model_.index(500, 0));
    const int first = view_->verticalScrollBar()->value();
    QCOMPARE(first, 500 - shown + 1);
    QCOMPARE(view_->visualRect(model_.index(500, 0)).top(), (500 - first) * 24);
    QCOMPARE(view_->indexAt(QPoint(10, 24 + 5)).row(), first + 1);
    QVERIFY(!view_->indexAt(QPoint(210, 5)).isValid());  // right of the column
    view_->scrollToBottom();
    QCOMPARE(view_->indexAt(QPoint(10, (shown - 1) * 24 + 5)).row(), kRows - 1);
  }

  void selectsARangeWithTheMouse() {
    QWidget* viewport = view_->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(10, 5));
    QMouseEvent drag(QEvent::MouseMove, QPointF(10, 60), viewport->mapToGlobal(QPointF(10, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(10, 60));
    QList<int> selected;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) selected << index.row();
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, QList<int>({0, 1, 2}));
  }

  void movesWithTheKeysAndEditsNothing() {
    view_->setFocus();
    view_->setCurrentIndex(model_.index(0, 0));
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QCOMPARE(view_->currentIndex().row(), 1);
    QTest::keyClick(view_.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view_->currentIndex().row(), kRows - 1);
    QCOMPARE(view_->verticalScrollBar()->value(), view_->verticalScrollBar()->maximum());
    QTest::keyClick(view_.get(), Qt::Key_F2);
    QTest::keyClicks(view_.get(), "x");
    QVERIFY(view_->findChildren<QLineEdit*>().isEmpty());
    QCOMPARE(model_.index(kRows - 1, 0).data().toString(), QString::number(kRows - 1));
  }

 private:
  static constexpr int kRows = 1000;
  QStringListModel model_;
  std::unique_ptr<ResultGridView> view_;
};

QTEST_MAIN(ResultGridViewTest)
#include "result_grid_view_test.moc"
