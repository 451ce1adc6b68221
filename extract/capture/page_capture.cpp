#include "page_capture.h"

#include <stdexcept>

#include "page_text.h"

namespace kestrova {

bool takeCapturedText(const PageCapture& capture, LineBuffer& memo1, LineBuffer& memo2) {
  using Outcome = PageCapture::Outcome;
  switch (capture.outcome) {
    case Outcome::NoDocument:
      return false;
    case Outcome::NotHtmlDocument:
      throw std::runtime_error(std::string(kNotHtmlDocumentMessage));
    case Outcome::Failed:
      throw std::runtime_error(captureFailureText(capture.failure));
    case Outcome::NoBody:
      memo1.clear();
      memo2.clear();
      return false;
    case Outcome::BodyText:
      // Convert first: should it fail, the buffers keep their text.
      std::string text = pageTextToLocal(capture.bodyText);
      memo2.clear();
      memo1.setText(std::move(text));
      return true;
  }
  return false;
}

std::string captureFailureText(std::string_view description) {
  while (!description.empty() &&
         (description.back() == '.' || static_cast<unsigned char>(description.back()) <= 32)) {
    description.remove_suffix(1);
  }
  if (description.empty()) return "The browser could not give the page text";
  return std::string(description);
}

}  // namespace kestrova
