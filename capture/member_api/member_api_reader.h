// Reads every member of the group whose member page the browser shows,
// through the page's own member API, as an asynchronous job: start() sends
// the first request and returns; progress comes with progressed(read,
// count); the read ends once, with finished() (takeMembers() then gives
// every member, once each, in the API's order) or failed(message), a text
// for the user that says what failed and how far the read had come. Nothing
// of a read that failed is given.
//
// The requests are the page's own: POST /cgi-bin/qun_mgr/search_group_members
// from the page's origin with the session's cookies (a script in the
// application's world, member_api_script.js), one at a time, 41 rows each
// (st to end inclusive), until the group's count; the form's bkn is made
// from the session cookie skey. Each reply must come within the request
// timeout and hold at most kReplyLimit bytes; MemberListRead bounds the
// rest (extract/portal/member_api.h). Nothing of a reply is ever run.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "extract/portal/member_api.h"

class QVariant;
class QWebEnginePage;

namespace kestrova::ui {

class SessionCookies;

class MemberApiReader : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kRequestTimeout{15000};
  // The largest reply taken, in bytes: a reply of 41 rows holds a few
  // kilobytes.
  static constexpr int kReplyLimit = 1 << 20;

  // `page` and `cookies` must outlive the read, or the read fails when the
  // page goes.
  MemberApiReader(QWebEnginePage& page, const SessionCookies& cookies,
                  std::chrono::milliseconds requestTimeout = kRequestTimeout, QObject* parent = nullptr);
  ~MemberApiReader() override;

  void start();
  // Ends a read that runs: it fails, and its request is let go.
  void cancel();

  std::vector<PortalMember> takeMembers() { return read_.takeMembers(); }

 signals:
  void progressed(std::size_t read, std::size_t count);
  void finished();
  void failed(const QString& message);

 private:
  void startReading(const QString& pageTitle);
  void sendRequest();
  void askForReply();
  void takeReply(const QVariant& answer);
  void takeMembers(const QByteArray& json);
  // Fails with `what` and how far the read had come.
  void failReading(const QString& what);
  void fail(const QString& message);
  // Runs the API script and then `call` in the page's application world.
  void runScript(const QString& call, std::function<void(const QVariant&)> answered);
  void abortRequest();

  QPointer<QWebEnginePage> page_;
  const SessionCookies& cookies_;
  std::chrono::milliseconds requestTimeout_;
  MemberListRead read_;
  QUrl pageAddress_;
  QString group_;
  QString bkn_;
  int requestId_ = 0;
  bool requestOpen_ = false;
  bool ended_ = false;
  QTimer requestTimer_;  // the request's timeout
  QTimer nextAsk_;
  int asksWaited_ = 0;
};

}  // namespace kestrova::ui
