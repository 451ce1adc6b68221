// What a capture of the page text found in the browser's current top-level
// document, whatever the engine, and how the extraction command takes it.
#pragma once

#include <string>
#include <string_view>

#include "line_buffer.h"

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

// The message shown for a document that is not an HTML document.
inline constexpr std::string_view kNotHtmlDocumentMessage = "Interface not supported";

// Puts a capture where the member scraping reads it and says whether a page
// text now stands in memo1:
//   - no document: nothing changes, false;
//   - not an HTML document: throws std::runtime_error("Interface not
//     supported"), nothing changes;
//   - failed: throws std::runtime_error(captureFailureText(failure)),
//     nothing changes;
//   - no body: memo1 and memo2 emptied, false;
//   - body text: memo2 emptied, memo1 holds the text as local text with CR LF
//     line ends and spaces for no-break spaces, true.
bool takeCapturedText(const PageCapture& capture, LineBuffer& memo1, LineBuffer& memo2);

// The error text of a failed capture: the engine's description without
// trailing full stops, blanks and control characters, or a text of our own
// when that leaves nothing.
std::string captureFailureText(std::string_view description);

}  // namespace kestrova
