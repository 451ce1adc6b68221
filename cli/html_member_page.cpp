#include "cli/html_member_page.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>

#include <chrono>

#include "capture/member_page_reader.h"

namespace kestrova::cli {
namespace {

constexpr std::chrono::seconds kReadTimeout{60};

}  // namespace

bool readLoadedMemberPage(QWebEnginePage& page, std::optional<PortalMemberPage>& reading) {
  // The helper has no window to keep answering: it simply waits.
  bool answered = false;
  QEventLoop loop;
  ui::readMemberPage(page, [&](std::optional<PortalMemberPage> memberPage) {
    reading = std::move(memberPage);
    answered = true;
    loop.quit();
  });
  if (!answered) {
    QTimer::singleShot(kReadTimeout, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return answered;
}

}  // namespace kestrova::cli
