// Answers the modal dialogs of a test one after the other, as its user
// would: each answer serves the next dialog that shows. A dialog of another
// kind than the answer expects is rejected and noted, so that no test waits
// on a box nobody closes.
#pragma once

#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>

class QDialog;

namespace kestrova::testing {

class DialogAnswers : public QObject {
  Q_OBJECT

 public:
  struct Answer {
    const QMetaObject* kind;  // the dialog class the answer is for
    std::function<void(QDialog&)> act;
  };

  explicit DialogAnswers(std::deque<Answer> answers);
  ~DialogAnswers() override;

  // Types `path` into the save dialog's name field and presses Save;
  // `beforeSaving` runs first, while the dialog is up.
  static Answer saveAs(const QString& path, std::function<void()> beforeSaving = {});
  // Says yes to "replace the existing file?".
  static Answer confirmReplace();

  bool allGiven() const { return answers_.empty(); }
  // Every dialog shown, by class name; those rejected for want of an
  // answer are marked so.
  const QStringList& seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void answer(QDialog& dialog);

  std::deque<Answer> answers_;
  QStringList seen_;
};

}  // namespace kestrova::testing
