// "提取成员" as a job: the browser's page text, then the scraping on a
// worker thread (the window goes on painting meanwhile), then the rows
// into the result list on the window's thread, those found before a
// failure too.
#pragma once

#include <QFutureWatcher>

#include <exception>
#include <functional>

#include "capture/page_capture.h"
#include "extract/result_list.h"
#include "ui/commands/command_job.h"

namespace kestrova::ui {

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

  // Stops before the rows are added; a scraping under way is waited for.
  void cancel() override { finish(); }

 protected:
  void start() override;

 private:
  struct Scraped {
    ResultList found;
    std::exception_ptr failure;
  };

  void scrape(PageCapture capture);
  void addRows();

  PortalBrowser* browser_;
  ResultListModel& results_;
  std::function<void()> showCount_;
  QFutureWatcher<Scraped> scraping_;
};

}  // namespace kestrova::ui
