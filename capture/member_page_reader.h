// Reads today's portal member pages in a QWebEnginePage: each page shape has
// a reader script of its own (member_pages/*.js), tried in turn in the
// application's own script world, where page scripts cannot reach or tamper
// with them and which runs even where the page's own JavaScript is off.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "extract/portal/portal_member_page.h"

class QVariant;
class QWebEnginePage;

namespace kestrova::ui {

// The page's member rows as loaded, or nothing when the page shows none of
// the shapes. `done` is called once, later, on the page's thread; it is
// called with nothing when the page goes away first.
void readMemberPage(QWebEnginePage& page, std::function<void(std::optional<PortalMemberPage>)> done);

// The script that tries every reader and answers the first reading, or null.
QString memberPageScript();

// The reading that script answered, or nothing for any other answer.
std::optional<PortalMemberPage> portalPageFromAnswer(const QVariant& answer);

}  // namespace kestrova::ui
