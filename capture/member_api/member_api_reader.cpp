/*
 * Reads a group's member list through requests that a script sends from inside the open web page,
 * and reports progress, then success or failure. The page's address and title give the group
 * number, the cookies the session key. Each request then asks for one range of rows and is polled
 * until its reply is there, and that reply is parsed before the next request goes out, so at most
 * one is open. Once ended_ is set, late script answers are dropped.
 */
#include "capture/member_api/member_api_reader.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>

#include "capture/member_api/member_api_reply.h"
#include "capture/member_api/session_cookies.h"

namespace kestrova::ui {
namespace {

// How long the reader waits before it asks again for a reply that has not
// come: short at first (a reply on the same network comes within
// milliseconds), then no more often than this.
constexpr int kLongestAskInterval = 16;  // ms

const QString& apiScript() {
  static const QString script = [] {
    QFile file(QStringLiteral(":/kestrova/member_api_script.js"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("the member API script is not built in");
    return QString::fromUtf8(file.readAll());
  }();
  return script;
}

// Request ids are never reused in a run, so that no reader takes the reply
// of another's request from the same page.
int nextRequestId() {
  static int lastId = 0;
  return ++lastId;
}

QString number(std::size_t value) { return QString::number(static_cast<qulonglong>(value)); }

}  // namespace

MemberApiReader::MemberApiReader(QWebEnginePage& page, const SessionCookies& cookies,
                                 std::chrono::milliseconds requestTimeout, QObject* parent)
    : QObject(parent), page_(&page), cookies_(cookies), requestTimeout_(requestTimeout) {
  nextAsk_.setSingleShot(true);
  connect(&nextAsk_, &QTimer::timeout, this, &MemberApiReader::askForReply);
  requestTimer_.setSingleShot(true);
  connect(&requestTimer_, &QTimer::timeout, this, [this] {
    // Aborts before failing, because fail() only stops the timers and would leave the request
    // running in the page.
    abortRequest();
    failReading(QString::fromUtf8("QQ群网站 %1 秒内没有答复").arg(std::chrono::duration<double>(requestTimeout_).count()));
  });
  connect(&page, &QWebEnginePage::renderProcessTerminated, this,
          [this] { failReading(QString::fromUtf8("页面的渲染进程已结束")); });
  connect(&page, &QObject::destroyed, this, [this] { failReading(QString::fromUtf8("页面已关闭")); });
}

MemberApiReader::~MemberApiReader() { abortRequest(); }

void MemberApiReader::start() {
  if (page_.isNull()) return failReading(QString::fromUtf8("页面已关闭"));
  // Kept for the whole read: the cookies are looked up for this address and each request goes to
  // its host, even if the page moves on meanwhile.
  pageAddress_ = page_->url();
  const QString scheme = pageAddress_.scheme();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
    return fail(QString::fromUtf8("这一页不在QQ群网站上：请先打开群的成员页面，再提取成员"));
  }
  runScript(QStringLiteral("kestrovaMemberApi.title()"),
            [this](const QVariant& title) { startReading(title.toString()); });
}

void MemberApiReader::startReading(const QString& pageTitle) {
  group_ = QString::fromStdU16String(
      groupNumberOfPage(pageAddress_.toString().toStdU16String(), pageTitle.toStdU16String()));
  if (group_.isEmpty()) return fail(QString::fromUtf8("这一页上找不到群号：请先打开群的成员页面，再提取成员"));
  QString skey = cookies_.valueFor(pageAddress_, "skey");
  if (skey.isEmpty()) skey = cookies_.valueFor(pageAddress_, "p_skey");
  if (skey.isEmpty()) return fail(QString::fromUtf8("还没有登录QQ：请先登录，再提取成员"));
  bkn_ = QString::number(bknOfSkey(skey.toStdU16String()));
  sendRequest();
}

void MemberApiReader::sendRequest() {
  const MemberListRead::Rows rows = read_.nextRows();
  const QJsonObject form{{"gc", group_},
                         {"st", number(rows.first)},
                         {"end", number(rows.last)},
                         {"sort", "0"},
                         {"bkn", bkn_}};
  requestId_ = nextRequestId();
  requestOpen_ = true;
  asksWaited_ = 0;
  // Runs from the sending through all asks for this reply, since a pending answer does not restart
  // it: the limit holds for one request, not for the whole read.
  requestTimer_.start(requestTimeout_);
  // Scheme, host and port stay those of the page, so the request is same-origin for a page still
  // at this address.
  QUrl api = pageAddress_.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                   QUrl::RemoveUserInfo);
  api.setPath(QStringLiteral("/cgi-bin/qun_mgr/search_group_members"));
  const QJsonObject request{{"address", api.toString()}, {"form", form}};
  runScript(QStringLiteral("kestrovaMemberApi.send(%1, %2, %3)")
                .arg(requestId_)
                .arg(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)))
                .arg(kReplyLimit),
            [this](const QVariant&) { askForReply(); });
}

void MemberApiReader::askForReply() {
  runScript(QStringLiteral("kestrovaMemberApi.take(%1)").arg(requestId_),
            [this](const QVariant& answer) { takeReply(answer); });
}

void MemberApiReader::takeReply(const QVariant& answer) {
  const QVariantMap reply = answer.toMap();
  if (reply.value(QStringLiteral("pending")).toBool()) {
    // Waits 1, 2, 4, 8 and then 16 ms: the shift is capped at 4, however often the reader has
    // asked.
    nextAsk_.start(std::min(1 << std::min(asksWaited_++, 4), kLongestAskInterval));
    return;
  }
  // An answer other than a pending one closes the request, so a later abortRequest() sends the
  // page nothing for it.
  requestOpen_ = false;
  requestTimer_.stop();
  if (reply.value(QStringLiteral("gone")).toBool()) return failReading(QString::fromUtf8("页面在读取时离开或重新载入了"));
  if (reply.contains(QStringLiteral("error"))) {
    return failReading(QString::fromUtf8("请求失败（%1）").arg(reply.value(QStringLiteral("error")).toString()));
  }
  if (reply.value(QStringLiteral("tooLarge")).toBool()) {
    return failReading(QString::fromUtf8("QQ群网站的答复超过 %1 MB").arg(kReplyLimit >> 20));
  }
  // A reply without a status reads as 0 and fails here too.
  const int status = reply.value(QStringLiteral("status")).toInt();
  if (status != 200) return failReading(QString::fromUtf8("QQ群网站答复 HTTP %1").arg(status));
  takeMembers(reply.value(QStringLiteral("text")).toString().toUtf8());
}

void MemberApiReader::takeMembers(const QByteArray& json) {
  MemberApiReply reply = readMemberApiReply(json);
  switch (reply.kind) {
    case MemberApiReply::Kind::NotSignedIn:
      return fail(QString::fromUtf8("还没有登录QQ：请先登录，再提取成员"));
    case MemberApiReply::Kind::Refused:
      return fail(QString::fromUtf8("QQ群网站拒绝读取群成员：%1（错误码 %2）。据用户报告，网站只让群主和管理员读取成员名单")
                      .arg(reply.words)
                      .arg(reply.code));
    case MemberApiReply::Kind::Unexpected:
      return failReading(QString::fromUtf8("QQ群网站的答复不是成员名单"));
    case MemberApiReply::Kind::Members:
      break;
  }
  using Step = MemberListRead::Step;
  // Only rows is moved from, so reply.count can still be read below.
  switch (read_.take(reply.count, std::move(reply.rows))) {
    case Step::More:
      emit progressed(read_.membersRead(), *read_.count());
      return sendRequest();
    case Step::Complete:
      emit progressed(read_.membersRead(), *read_.count());
      // Set before the signal, so a cancel() from a slot, or the page closing later, does not add
      // a failure to the success.
      ended_ = true;
      emit finished();
      return;
    case Step::CountChanged:
      return failReading(QString::fromUtf8("群成员人数在读取时由 %1 变为 %2，请再提取一次")
                             .arg(number(*read_.count()), number(read_.changedCount())));
    case Step::TooManyMembers:
      return failReading(
          QString::fromUtf8("群成员人数 %1 超过本程序的上限 %2").arg(number(reply.count), number(MemberListRead::kMemberLimit)));
    case Step::TooManyRows:
      return failReading(QString::fromUtf8("QQ群网站的答复多于所请求的成员"));
    case Step::EndedEarly:
      return failReading(QString::fromUtf8("QQ群网站给出的成员少于群成员人数"));
  }
}

void MemberApiReader::cancel() {
  if (ended_) return;
  abortRequest();
  failReading(QString::fromUtf8("读取已取消"));
}

void MemberApiReader::failReading(const QString& what) {
  // Built before fail() takes the members out of read_, so it still shows how far the read got,
  // such as 500/3000.
  const QString progress = read_.count() ? QString::fromUtf8("已读取 %1/%2 个成员").arg(number(read_.membersRead()), number(*read_.count()))
                                         : QString::fromUtf8("还没有读取到成员");
  fail(QString::fromUtf8("读取群成员失败：%1；%2，没有添加任何成员").arg(what, progress));
}

// The first failure wins and later ones return at once. The signal goes out last, when the timers
// are stopped and the rows dropped.
void MemberApiReader::fail(const QString& message) {
  if (ended_) return;
  ended_ = true;
  nextAsk_.stop();
  requestTimer_.stop();
  read_.takeMembers();  // nothing of a failed read is given
  emit failed(message);
}

void MemberApiReader::runScript(const QString& call, std::function<void(const QVariant&)> answered) {
  if (page_.isNull()) return failReading(QString::fromUtf8("页面已关闭"));
  // The answer may come after the reader is deleted or has ended, and then must not reach
  // answered, whose callbacks use the reader.
  QPointer<MemberApiReader> self(this);
  // The script goes ahead of each call, so the call finds its object even in a document loaded
  // since the last one. The application world keeps its variables apart from the page's own
  // scripts.
  page_->runJavaScript(apiScript() + call, QWebEngineScript::ApplicationWorld,
                       [self, answered = std::move(answered)](const QVariant& answer) {
                         if (!self.isNull() && !self->ended_) answered(answer);
                       });
}

void MemberApiReader::abortRequest() {
  nextAsk_.stop();
  requestTimer_.stop();
  // The exchange lets one abort through for each open request. The page is called directly, since
  // runScript() would report a failure if the page were gone, even from the destructor.
  if (!std::exchange(requestOpen_, false) || page_.isNull()) return;
  page_->runJavaScript(apiScript() + QStringLiteral("kestrovaMemberApi.abort(%1)").arg(requestId_),
                       QWebEngineScript::ApplicationWorld);
}

}  // namespace kestrova::ui
