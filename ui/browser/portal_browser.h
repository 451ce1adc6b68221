// The main window's embedded browser, as the window sees it: a web view that
// fills its pane, goes where it is sent and gives the text of its page. The
// browser engine lives in a plugin (portal_browser_plugin.h), so the program
// loads the engine only when the user first asks for the portal, not at
// start-up.
#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "capture/member_page_reading.h"
#include "capture/page_capture.h"
#include "extract/portal/portal_member.h"

class QUrl;

namespace kestrova::ui {

// A read of every member of the group whose member page the browser shows,
// through the page's own member API (capture/member_api/member_api_reader.h).
// It runs from the event loop and tells how it goes through the callbacks
// it was started with: progressed any number of times, then finished or
// failed once (a message for the user). Destroying it ends a read that runs,
// without a word.
class GroupMemberRead {
 public:
  struct Callbacks {
    std::function<void(std::size_t read, std::size_t count)> progressed;
    std::function<void(std::vector<PortalMember> members)> finished;  // every member, in the API's order
    std::function<void(const QString& message)> failed;                // nothing was read
  };

  virtual ~GroupMemberRead() = default;

 protected:
  GroupMemberRead() = default;
  GroupMemberRead(const GroupMemberRead&) = delete;
  GroupMemberRead& operator=(const GroupMemberRead&) = delete;
};

class PortalBrowser {
 public:
  virtual ~PortalBrowser() = default;

  // Starts loading the address and returns at once.
  virtual void navigate(const QUrl& address) = 0;

  // Starts taking what the page shown now holds (its body's text, or why
  // there is none) and gives it to `done` once, at once or from the event
  // loop; never when the browser goes first.
  virtual void capturePageText(std::function<void(PageCapture)> done) = 0;

  // Starts reading the page shown now as one of today's portal member pages
  // and gives what was found to `done` once, from the event loop.
  virtual void readMemberPage(std::function<void(MemberPageReading)> done) = 0;

  // Starts reading every member of the group whose page is shown now (a
  // page of the portal on http or https, signed in). The callbacks may come
  // from inside this call already; they must not destroy the read.
  virtual std::unique_ptr<GroupMemberRead> readGroupMembers(GroupMemberRead::Callbacks callbacks) = 0;

 protected:
  PortalBrowser() = default;
  PortalBrowser(const PortalBrowser&) = delete;
  PortalBrowser& operator=(const PortalBrowser&) = delete;
};

}  // namespace kestrova::ui
