#include "ui/result_grid/result_list_model.h"

#include <QString>

#include <algorithm>
#include <climits>

#include "extract/local_text.h"
#include "ui/result_grid/program_member_text.h"

namespace kestrova::ui {
namespace {

// The grid always shows at least one row: an empty list is one blank row.
int displayRows(const ResultList& list) {
  return static_cast<int>(std::clamp<std::size_t>(list.resultCount(), 1, INT_MAX));
}

}  // namespace

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent), shownRows_(displayRows(list_)) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
}

int ResultListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shownRows_) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= list_.resultCount()) return QString();  // the blank row of an empty list
  return QString::fromStdU16String(localToUtf16(programMemberText().row(list_.recordAt(row))));
}

void ResultListModel::append(ResultList&& rows) {
  const bool listWasEmpty = list_.isEmpty();
  list_.append(std::move(rows));
  const int shown = displayRows(list_);
  if (shown > shownRows_) {
    beginInsertRows({}, shownRows_, shown - 1);
    shownRows_ = shown;
    endInsertRows();
  }
  // The first row of an empty list was blank: it now shows its first result.
  if (listWasEmpty && !list_.isEmpty()) emit dataChanged(index(0, 0), index(0, 0), {Qt::DisplayRole});
}

void ResultListModel::clear() {
  beginResetModel();
  list_.clear();
  shownRows_ = displayRows(list_);
  endResetModel();
}

}  // namespace kestrova::ui
