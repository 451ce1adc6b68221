#include "cli/html_member_page.h"

#include <QEventLoop>
#include <QWebEnginePage>

#include <chrono>

#include "capture/member_page_reader.h"

namespace kestrova::cli {
namespace {

constexpr std::chrono::seconds kReadTimeout{60};

}  // namespace

bool readLoadedMemberPage(QWebEnginePage& page, std::optional<PortalMemberPage>& reading) {
  // The helper has no window to keep answering: it simply waits.
  std::optional<MemberPageReading> read;
  QEventLoop loop;
  ui::readMemberPage(page, kReadTimeout, [&](MemberPageReading answer) {
    read = std::move(answer);
    loop.quit();
  });
  if (!read) loop.exec();
  reading = std::move(read->page);
  return read->answered;
}

}  // namespace kestrova::cli
