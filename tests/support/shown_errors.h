// Records what the default error display shows while it lives, instead of a
// modal box that would wait for an answer: how a test sees the errors that
// handlers report.
#pragma once

#include <QStringList>

#include "ui/errors/error_display.h"

namespace kestrova::testing {

class ShownErrors {
 public:
  ShownErrors() : previous_(ui::setErrorSink([this](const QString& text) { texts << text; })) {}
  ~ShownErrors() { ui::setErrorSink(previous_); }
  ShownErrors(const ShownErrors&) = delete;
  ShownErrors& operator=(const ShownErrors&) = delete;

  QStringList texts;  // as shown, full stop rule applied

 private:
  ui::ErrorSink previous_;
};

}  // namespace kestrova::testing
