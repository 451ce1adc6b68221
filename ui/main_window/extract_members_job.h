// "提取成员" as a job: the browser's page text, then the scraping on a
// worker thread (the window goes on painting meanwhile), then the rows
// into the result list on the window's thread, those found before a
// failure too. A page without the old member section may be one of today's
// member pages, read next: on the portal itself (http or https) every member
// of the group through its member API, with its progress ("41/1427"); a
// saved page gives the rows it had loaded.
#pragma once

#include <QFutureWatcher>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "capture/page_capture.h"
#include "capture/member_page_reading.h"
#include "extract/member_scraper.h"
#include "extract/portal/portal_member.h"
#include "extract/result_list.h"
#include "ui/commands/command_job.h"

namespace kestrova::ui {

class GroupMemberRead;
class PortalBrowser;
class ResultListModel;

class ExtractMembersJob : public CommandJob {
  Q_OBJECT

 public:
  // No browser yet, no document and a document without a body end the job
  // quietly; a document that is no HTML document and a failure of the
  // engine fail it. `showCount` runs after rows were added without failure.
  ExtractMembersJob(PortalBrowser* browser, ResultListModel& results, std::function<void()> showCount);
  ~ExtractMembersJob() override;
  ExtractMembersJob(const ExtractMembersJob&) = delete;
  ExtractMembersJob& operator=(const ExtractMembersJob&) = delete;

  // Stops before the rows are added, and a read of the group's members with
  // it; a scraping under way is waited for.
  void cancel() override;

 protected:
  void start() override;

 private:
  struct Scraped {
    ResultList found;
    std::exception_ptr failure;
    MemberSection section = MemberSection::NoOpeningLine;
  };

  void scrape(PageCapture capture);
  // The rows into the list; then, with no member section, today's page.
  void addRows(QFutureWatcher<Scraped>& worker, bool lastStep);
  void readTodaysMemberPage();
  void takeMemberPage(MemberPageReading reading);
  void readGroupMembers();
  // Makes the members rows on a worker thread.
  void appendMembers(std::vector<PortalMember> members);

  PortalBrowser* browser_;
  ResultListModel& results_;
  std::function<void()> showCount_;
  QFutureWatcher<Scraped> scraping_;
  QFutureWatcher<Scraped> appending_;
  std::unique_ptr<GroupMemberRead> read_;
};

}  // namespace kestrova::ui
