// The result list, and the one-column grid's view of it: grid row i is the
// list's row i, and an empty list shows as one blank row. The model owns the
// list, so it changes only here, and the views hear of a change once however
// many rows it brings: an extraction of 200,000 members is one insertion.
#pragma once

#include <QAbstractTableModel>

#include "extract/result_list.h"

namespace kestrova::ui {

class ResultListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ResultListModel(QObject* parent = nullptr);

  const ResultList& results() const { return list_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Appends every row of `rows`, leaving it empty, and shows them all at once.
  void append(ResultList&& rows);
  // Empties the list: one blank row remains.
  void clear();

 private:
  ResultList list_;
  int shownRows_;  // the row count the views know, until they are told of more
};

}  // namespace kestrova::ui
