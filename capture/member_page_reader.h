// Reads today's portal member pages in a QWebEnginePage: each page shape has
// a reader script of its own (member_pages/*.js), tried in turn in the
// application's own script world, where page scripts cannot reach or tamper
// with them and which runs even where the page's own JavaScript is off.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include "capture/member_page_reading.h"
#include "extract/portal/portal_member_page.h"

class QVariant;
class QWebEnginePage;

namespace kestrova::ui {

// Starts reading the page; `done` is called once, later, on the page's
// thread: within `timeout`, or with nothing when the page goes away first.
void readMemberPage(QWebEnginePage& page, std::chrono::milliseconds timeout,
                    std::function<void(MemberPageReading)> done);

// The script that tries every reader and answers the first reading, or
// false (an answer, unlike null, which arrives as no value).
QString memberPageScript();

// The reading that script answered, or nothing for any other answer.
std::optional<PortalMemberPage> portalPageFromAnswer(const QVariant& answer);

}  // namespace kestrova::ui
