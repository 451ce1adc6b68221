// A stand-in for today's QQ group portal on 127.0.0.1, for the tests and
// benchmarks of reading members: a sign-in that sets the session cookies,
// the member table page (member.html#gid=<group>) and the newer paged page
// (manage.html#/member-manage/base-manage?gc=<group>), both filled by their
// own scripts from the member API, and the member API itself:
// POST /cgi-bin/qun_mgr/search_group_members with the form fields gc, st,
// end (inclusive), sort and bkn, which checks the session's cookie and bkn,
// gives at most 41 rows a reply with the group's count, nick and card
// HTML-escaped. The pages' markup is in tests/data/portal.
//
// Each group number is one scenario (the constants below): groups with and
// without tag and level columns, seen as their owner or as a member,
// nicknames that test a reader, groups of 1,427, 3,000 and 100,000 members
// (made the same way every run), and groups whose API refuses, answers
// slowly, answers something broken or changes its count during a read.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <vector>

#include "tests/support/local_http_server.h"

namespace kestrova::testing {

class PortalStandIn : public QObject {
  Q_OBJECT

 public:
  struct Member {
    std::uint64_t number;
    QString nick;  // as the member set it; the API escapes it
    QString card;
    int role;      // 0 owner, 1 admin, 2 member
  };

  // Groups, by their number.
  static constexpr std::uint64_t kPlainGroup = 200001;      // 37 members, no tag or level column, member view
  static constexpr std::uint64_t kTaggedGroup = 200002;     // 64 members, tags and levels, owner view
  static constexpr std::uint64_t kNamesGroup = 200003;      // nicknames that try a reader, owner view
  static constexpr std::uint64_t kGroup1427 = 200004;       // 1,427 members
  static constexpr std::uint64_t kGroup3000 = 200005;       // 3,000 members
  static constexpr std::uint64_t kGroup100000 = 200006;     // 100,000 members
  static constexpr std::uint64_t kRefusingGroup = 200007;   // ec 4 and its own words
  static constexpr std::uint64_t kSlowGroup = 200008;       // the second reply comes after slowReply()
  static constexpr std::uint64_t kNotJsonGroup = 200009;    // the second reply is an HTML error page
  static constexpr std::uint64_t kTruncatedGroup = 200010;  // the second reply is cut in the middle
  static constexpr std::uint64_t kDroppedGroup = 200011;    // the second request's connection is dropped
  static constexpr std::uint64_t kServerErrorGroup = 200012;  // the second reply is HTTP 502
  static constexpr std::uint64_t kGrowingGroup = 200013;    // one more member from the second reply on
  static constexpr std::uint64_t kOversizedGroup = 200014;  // the first reply is 2 MiB
  static constexpr std::uint64_t kEmptyGroup = 200015;      // no members at all

  explicit PortalStandIn(QObject* parent = nullptr);

  bool listen();

  // The portal's home: a sign-in form until signed in, then the group list.
  QUrl home() const;
  // Signs in (sets the cookies skey, p_skey and uin) and goes home.
  QUrl signIn() const;
  QUrl tablePage(std::uint64_t group) const;
  QUrl newerPage(std::uint64_t group) const;

  // Whether the sign-in's skey cookie is HttpOnly, out of the page's reach
  // (as it may be on the real portal); true by default.
  void setSkeyHttpOnly(bool httpOnly) { skeyHttpOnly_ = httpOnly; }
  // How long the slow group's second reply takes.
  void setSlowReply(std::chrono::milliseconds delay) { slowReply_ = delay; }

  // The members of `group` in the API's order.
  const std::vector<Member>& members(std::uint64_t group);
  // The member API requests received.
  int memberRequests() const { return memberRequests_; }
  // Time spent making the API's replies (the server's own share of a read).
  std::chrono::nanoseconds replyTime() const { return replyTime_; }
  // The rows (st, end) each member request asked for, in order.
  const QList<QPair<int, int>>& askedRows() const { return askedRows_; }

  LocalHttpServer& server() { return server_; }

 private:
  LocalHttpServer::Response memberReply(const LocalHttpServer::Request& request);
  LocalHttpServer::Response groupList(const LocalHttpServer::Request& request) const;
  bool signedIn(const LocalHttpServer::Request& request, const QHash<QString, QString>& form,
                QByteArray& refusal) const;

  LocalHttpServer server_;
  bool skeyHttpOnly_ = true;
  std::chrono::milliseconds slowReply_{20000};
  QHash<std::uint64_t, std::vector<Member>> members_;
  int memberRequests_ = 0;
  QList<QPair<int, int>> askedRows_;
  std::chrono::nanoseconds replyTime_{0};
};

}  // namespace kestrova::testing
