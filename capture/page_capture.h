// What a capture of the page text found in the browser's current top-level
// document, whatever the engine.
#pragma once

#include <string>
#include <string_view>

namespace kestrova {

struct PageCapture {
  enum class Outcome {
    NoDocument,       // the browser has shown nothing yet
    NotHtmlDocument,  // an SVG or XML document, say
    NoBody,           // an HTML document without a body (yet)
    BodyText,         // the body's rendered text is in bodyText
    Failed,           // the engine failed or did not answer; failure says why
  };

  Outcome outcome = Outcome::NoDocument;
  std::u16string bodyText;  // as the engine renders it, any line ends
  std::string failure;      // the engine's description (UTF-8), possibly empty
};

// The error a capture ends the extraction with, UTF-8: "Interface not
// supported" for a document that is not an HTML document; for a failure the
// engine's description without trailing full stops, blanks and control
// characters, or a text of our own when that leaves nothing. Empty for the
// outcomes that are no error: no document, no body, a body text.
std::string captureErrorText(const PageCapture& capture);

}  // namespace kestrova
