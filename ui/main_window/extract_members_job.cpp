#include "ui/main_window/extract_members_job.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <string>
#include <utility>

#include "ui/browser/portal_browser.h"
#include "ui/result_grid/result_list_model.h"

namespace kestrova::ui {
namespace {

bool isOnlineAddress(const std::u16string& address) {
  const QString scheme = QUrl(QString::fromStdU16String(address)).scheme();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

ExtractMembersJob::ExtractMembersJob(PortalBrowser* browser, ResultListModel& results,
                                     std::function<void()> showCount)
    : browser_(browser), results_(results), showCount_(std::move(showCount)) {
  connect(&scraping_, &QFutureWatcherBase::finished, this, [this] { addRows(scraping_, false); });
  connect(&appending_, &QFutureWatcherBase::finished, this, [this] { addRows(appending_, true); });
}

ExtractMembersJob::~ExtractMembersJob() {
  read_.reset();
  if (scraping_.isRunning()) scraping_.waitForFinished();
  if (appending_.isRunning()) appending_.waitForFinished();
}

void ExtractMembersJob::cancel() {
  read_.reset();  // ends a read that runs, without a word
  finish();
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
      scraped.section = scrapeMembers(text, scraped.found);
    } catch (...) {
      scraped.failure = std::current_exception();
    }
    return scraped;
  }));
}

void ExtractMembersJob::addRows(QFutureWatcher<Scraped>& worker, bool lastStep) {
  if (hasEnded()) return;
  Scraped scraped = worker.future().takeResult();
  results_.append(std::move(scraped.found));
  if (scraped.failure) return fail(scraped.failure);
  showCount_();
  if (lastStep || scraped.section == MemberSection::Found) return finish();
  readTodaysMemberPage();
}

void ExtractMembersJob::readTodaysMemberPage() {
  browser_->readMemberPage([job = QPointer<ExtractMembersJob>(this)](MemberPageReading reading) {
    if (job && !job->hasEnded()) job->takeMemberPage(std::move(reading));
  });
}

void ExtractMembersJob::takeMemberPage(MemberPageReading reading) {
  if (!reading.page) return finish();
  if (isOnlineAddress(reading.address)) return readGroupMembers();
  appendMembers(std::move(reading.page->members));
}

// The members join the list only when the whole list was read. The read
// tells its end from inside itself (possibly from inside readGroupMembers()
// already): it is let go, and its outcome taken, on the next turn of the
// event loop.
void ExtractMembersJob::readGroupMembers() {
  const QPointer<ExtractMembersJob> job(this);
  GroupMemberRead::Callbacks callbacks{
      [job](std::size_t read, std::size_t count) {
        if (job) emit job->progress(QStringLiteral("%1/%2").arg(read).arg(count));
      },
      [job](std::vector<PortalMember> members) {
        QTimer::singleShot(0, job, [job, members = std::move(members)]() mutable {
          job->read_.reset();
          if (!job->hasEnded()) job->appendMembers(std::move(members));
        });
      },
      [job](const QString& message) {
        QTimer::singleShot(0, job, [job, message] {
          job->read_.reset();
          if (job->hasEnded()) return;
          job->showCount_();
          job->fail(message);
        });
      }};
  read_ = browser_->readGroupMembers(std::move(callbacks));
}

// Today's portal members join the list as records, made on a worker thread
// as a page's scraping is; the members are let go there too.
void ExtractMembersJob::appendMembers(std::vector<PortalMember> members) {
  appending_.setFuture(QtConcurrent::run([members = std::move(members)]() mutable {
    Scraped appended;
    try {
      appendPortalMembers(members, appended.found);
      std::vector<PortalMember>().swap(members);
    } catch (...) {
      appended.failure = std::current_exception();
    }
    return appended;
  }));
}

}  // namespace kestrova::ui
