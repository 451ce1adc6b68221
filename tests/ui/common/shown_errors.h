// Test fixture: records what the default error display shows while it lives,
// instead of a modal box that would wait for an answer.
#pragma once

#include <QStringList>

#include "error_display.h"

class ShownErrors {
 public:
  ShownErrors()
      : previous_(kestrova::ui::setErrorSink([this](const QString& text) { texts << text; })) {}
  ~ShownErrors() { kestrova::ui::setErrorSink(previous_); }
  ShownErrors(const ShownErrors&) = delete;
  ShownErrors& operator=(const ShownErrors&) = delete;

  QStringList texts;

 private:
  kestrova::ui::ErrorSink previous_;
};
