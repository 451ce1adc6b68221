// The result list as the one-column grid shows it: grid row i is the list's
// row i, and an empty list shows as one blank row. The list changes only
// through this model, which tells the views once per change however many
// rows it brings, so an extraction of 200,000 members is one insertion.
#pragma once

#include <QAbstractTableModel>

#include <functional>

#include "extract/result_list.h"

namespace kestrova::ui {

class ResultListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ResultListModel(ResultList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Runs `append`, which appends rows to the list, then tells the views about
  // all the new rows at once. When `append` throws, the rows it appended stay
  // and are shown, and the exception goes on.
  void appendRows(const std::function<void()>& append);
  // Empties the list: one blank row remains.
  void clear();

 private:
  void showAppendedRows(bool listWasEmpty);

  ResultList& list_;
  int shownRows_;  // the row count the views know, until they are told of more
};

}  // namespace kestrova::ui
