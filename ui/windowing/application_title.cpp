/*
 * Decodes the build's title constant from UTF-8 on each call.
 */
#include "ui/windowing/application_title.h"

#include "kestrova/build_texts.h"

namespace kestrova::ui {

QString applicationTitle() { return QString::fromUtf8(build_texts::kApplicationTitle); }

}  // namespace kestrova::ui
