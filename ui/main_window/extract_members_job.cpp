#include "ui/main_window/extract_members_job.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>
#include <string>
#include <utility>

#include "extract/member_scraper.h"
#include "ui/browser/portal_browser.h"
#include "ui/result_grid/result_list_model.h"

namespace kestrova::ui {

ExtractMembersJob::ExtractMembersJob(PortalBrowser* browser, ResultListModel& results,
                                     std::function<void()> showCount)
    : browser_(browser), results_(results), showCount_(std::move(showCount)) {
  connect(&scraping_, &QFutureWatcherBase::finished, this, &ExtractMembersJob::addRows);
}

ExtractMembersJob::~ExtractMembersJob() {
  if (scraping_.isRunning()) scraping_.waitForFinished();
}

void ExtractMembersJob::start() {
  if (browser_ == nullptr) return finish();
  browser_->capturePageText([job = QPointer<ExtractMembersJob>(this)](PageCapture capture) {
    if (job && !job->hasEnded()) job->scrape(std::move(capture));
  });
}

void ExtractMembersJob::scrape(PageCapture capture) {
  if (const std::string error = captureErrorText(capture); !error.empty()) {
    return fail(QString::fromUtf8(error.c_str()));
  }
  if (capture.outcome != PageCapture::Outcome::BodyText) return finish();
  // Into a list of its own, so that the window goes on painting from the
  // result list meanwhile.
  scraping_.setFuture(QtConcurrent::run([text = std::move(capture.bodyText)] {
    Scraped scraped;
    try {
      scrapeMembers(text, scraped.found);
    } catch (...) {
      scraped.failure = std::current_exception();
    }
    return scraped;
  }));
}

void ExtractMembersJob::addRows() {
  if (hasEnded()) return;
  Scraped scraped = scraping_.future().takeResult();
  results_.append(std::move(scraped.found));
  if (scraped.failure) return fail(scraped.failure);
  showCount_();
  finish();
}

}  // namespace kestrova::ui
