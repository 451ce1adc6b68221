/*
 * Supplies the application title, decoded from UTF-8 bytes in build_texts.
 */
#include "application_title.h"

#include "build_texts.h"

namespace kestrova::ui {

QString applicationTitle() { return QString::fromUtf8(build_texts::kApplicationTitle); }

}  // namespace kestrova::ui
