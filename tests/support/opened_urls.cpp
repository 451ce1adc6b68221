/*
 * Registers the object as the process-wide http and https handler, and removes it on destruction
 * so that no address reaches a dead object.
 */
#include "tests/support/opened_urls.h"

#include <QDesktopServices>

namespace kestrova::testing {
namespace {

const char* const kSchemes[] = {"http", "https"};

}  // namespace

OpenedUrls::OpenedUrls() {
  for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

OpenedUrls::~OpenedUrls() {
  for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

}  // namespace kestrova::testing
