/*
 * Maps a capture's outcome to its error text, tidying the engine's own words when the capture
 * failed.
 */
#include "capture/page_capture.h"

namespace kestrova {
namespace {

std::string failureText(std::string_view description) {
  // "Timed out. " becomes "Timed out"; the cast keeps UTF-8 bytes above 127 from turning negative
  // and being cut as blanks.
  while (!description.empty() &&
         (description.back() == '.' || static_cast<unsigned char>(description.back()) <= 32)) {
    description.remove_suffix(1);
  }
  if (description.empty()) return "The browser could not give the page text";
  return std::string(description);
}

}  // namespace

std::string captureErrorText(const PageCapture& capture) {
  switch (capture.outcome) {
    case PageCapture::Outcome::NotHtmlDocument: return "Interface not supported";
    case PageCapture::Outcome::Failed: return failureText(capture.failure);
    case PageCapture::Outcome::NoDocument:
    case PageCapture::Outcome::NoBody:
    case PageCapture::Outcome::BodyText: return {};
  }
  return {};
}

}  // namespace kestrova
