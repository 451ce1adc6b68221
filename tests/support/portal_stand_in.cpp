/*
 * Plays a group management site on a LocalHttpServer: a home page that depends on the sign-in
 * cookie, a sign-in that sets the cookies and redirects back, static pages and two JSON endpoints.
 * Both endpoints first check the cookie against the form's bkn field. Member replies cut the asked
 * rows out of a list that is made once for each group and kept. Certain group numbers switch on a
 * refusal or a fault, often only once the rows asked for start after 0. Requests, asked rows and
 * reply time are noted along the way.
 */
#include "tests/support/portal_stand_in.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <array>

#include "extract/portal/member_api.h"

namespace kestrova::testing {
namespace {

// The home page, the sign-in and signedIn() must agree on this value.
const char kSkey[] = "@AbCdEfGhI";
const char kUin[] = "o0123456789";
// Both ends are included, so the widest request covers 41 rows, such as 0 to 40.
constexpr int kWidestRequest = 40;  // end - st
// Only reported in the reply; it does not cut the lists, and a group of 3000 still serves every
// row.
constexpr int kMaxCount = 2000;

using Response = LocalHttpServer::Response;

// The last empty initialiser gives the delivery its zero value, Complete; status and delay keep
// their defaults.
Response json(const QJsonObject& object) {
  return {QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json; charset=utf-8", {}, {}};
}

// The HTTP status stays 200, so a client learns of the refusal only from ec and em.
Response refusal(int ec, const char* em) {
  return json({{"ec", ec}, {"errcode", 0}, {"em", QString::fromUtf8(em)}});
}

// As the API escapes nick and card.
QString escaped(const QString& text) {
  // Works on single characters of the original, so nothing is escaped twice by accident: a
  // nickname that reads "&amp;" becomes "&amp;amp;" and decodes back to itself.
  QString out;
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      case '\'': out += QStringLiteral("&#39;"); break;
      case 0xA0: out += QStringLiteral("&nbsp;"); break;
      default: out += c;
    }
  }
  return out;
}

// A page or script of tests/data/portal.
QString pageOf(const char* name) {
  QFile file(QStringLiteral(":/portal/") + QLatin1String(name));
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readAll());
}

const char kHomeSignedOut[] = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>QQ群</title></head><body>
<h1>QQ群</h1><form action="/signin" method="get"><button id="signIn">登录</button></form>
</body></html>)html";

const char kHomeSignedIn[] = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>QQ群管理</title></head><body>
<h1>QQ群管理</h1><p><a href="/member.html#gid=200004">成员管理</a></p>
</body></html>)html";

// Members made the same way every run: numbers from `firstNumber` on, every
// few a nickname with an emoji, a comma or an entity to escape.
std::vector<PortalStandIn::Member> generated(std::size_t count, std::uint64_t firstNumber) {
  const std::array<const char*, 6> kinds{"成员", "Member ", "小组,", "猫🐱", "A&B ", "张三"};
  std::vector<PortalStandIn::Member> members;
  members.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const QString nick = QString::fromUtf8(kinds[i % kinds.size()]) + QString::number(i + 1);
    // The first member gets role 0, the next two role 1, the rest role 2. Numbers go up in sevens:
    // from 10001 the third is 10015. With six kinds of nickname and a card for every third member,
    // only the first and fourth kinds have cards.
    members.push_back({firstNumber + i * 7, nick, i % 3 == 0 ? QStringLiteral("名片") + nick : QString(),
                       i == 0 ? 0 : i < 3 ? 1 : 2});
  }
  return members;
}

// Names that strain escaping, separators and control characters, among them an empty one and two
// that already look like entities. The literal with \x01 is split because the b and e of "bell"
// would otherwise be read as hex digits.
std::vector<PortalStandIn::Member> tryingNames() {
  const std::array<const char*, 16> nicks{
      "群主", "Tom & Jerry", "<b>粗体</b>", "\"引号\" 'single'", "a\u00A0\u00A0b", "猫🐱😀",
      "张,三,四", "a|b", "tab\there", "line\nbreak", "cr\rx", "\x01" "bell\x7f", "", "&amp;", "&#39;", ""};
  std::vector<PortalStandIn::Member> members;
  for (std::size_t i = 0; i < nicks.size(); ++i) {
    members.push_back({300000 + i, QString::fromUtf8(nicks[i]), QStringLiteral("card ") + QString::number(i),
                       i == 0 ? 0 : 2});
  }
  // Replaces the empty nickname that holds the last place in the array.
  members.back().nick = QString(300, QChar(0x957F));  // 长, 300 times
  return members;
}

}  // namespace

PortalStandIn::PortalStandIn(QObject* parent) : QObject(parent) {
  server_.handle("/", [this](const LocalHttpServer::Request& request) {
    // The p_skey cookie cannot match here, because its value has "pS" before the key.
    const bool in = request.cookie.contains(QByteArray("skey=") + kSkey);
    return Response{in ? kHomeSignedIn : kHomeSignedOut, "text/html; charset=utf-8", {}, {}};
  });
  server_.handle("/signin", [this](const LocalHttpServer::Request&) {
    // Read at each sign-in, so a change of the flag counts from the next one on. HttpOnly keeps
    // the cookie from page scripts, while requests still carry it.
    const QByteArray httpOnly = skeyHttpOnly_ ? "; HttpOnly" : "";
    return Response{{},
                    "text/html; charset=utf-8",
                    {QByteArray("Set-Cookie: skey=") + kSkey + "; Path=/" + httpOnly,
                     QByteArray("Set-Cookie: p_skey=pS") + kSkey + "; Path=/; HttpOnly",
                     QByteArray("Set-Cookie: uin=") + kUin + "; Path=/", "Location: /"},
                    {},
                    "302 Found"};
  });
  // Routes compare the whole path, yet one is enough for all groups: the group number stands in
  // the fragment, which a browser does not send.
  server_.route("/member.html", {pageOf("member.html").toUtf8(), "text/html; charset=utf-8", {}, {}});
  server_.route("/manage.html", {pageOf("manage.html").toUtf8(), "text/html; charset=utf-8", {}, {}});
  server_.route("/session.js", {pageOf("session.js").toUtf8(), "text/javascript; charset=utf-8", {}, {}});
  server_.handle("/cgi-bin/qun_mgr/search_group_members",
                 [this](const LocalHttpServer::Request& request) { return memberReply(request); });
  server_.handle("/cgi-bin/qun_mgr/get_group_list",
                 [this](const LocalHttpServer::Request& request) { return groupList(request); });
}

bool PortalStandIn::listen() { return server_.listen(); }

QUrl PortalStandIn::home() const { return server_.url("/"); }
QUrl PortalStandIn::signIn() const { return server_.url("/signin"); }

QUrl PortalStandIn::tablePage(std::uint64_t group) const {
  return server_.url("/member.html#gid=" + QByteArray::number(quint64{group}));
}

QUrl PortalStandIn::newerPage(std::uint64_t group) const {
  return server_.url("/manage.html#/member-manage/base-manage?gc=" + QByteArray::number(quint64{group}));
}

// The list is made when a group is first asked for and then kept, so successive requests cut their
// rows from the same members.
const std::vector<PortalStandIn::Member>& PortalStandIn::members(std::uint64_t group) {
  auto found = members_.find(group);
  if (found != members_.end()) return *found;
  std::vector<Member> made;
  switch (group) {
    case kPlainGroup: made = generated(37, 10001); break;
    case kTaggedGroup: made = generated(64, 20001); break;
    case kNamesGroup: made = tryingNames(); break;
    case kGroup1427: made = generated(1427, 100000); break;
    case kGroup3000: made = generated(3000, 200000); break;
    case kGroup100000: made = generated(100000, 1000000); break;
    // Leaves the list empty, which is stored like the others.
    case kEmptyGroup: break;
    default: made = generated(120, 30001); break;  // the groups that fail on their second reply
  }
  return *members_.insert(group, std::move(made));
}

bool PortalStandIn::signedIn(const LocalHttpServer::Request& request, const QHash<QString, QString>& form,
                             QByteArray& em) const {
  // The added "; " lets one search find skey in first place as well as later, without taking
  // p_skey for it: in "p_skey=a; skey=b" only the second matches. The 7 below is the length of ";
  // skey=".
  const QByteArray cookie = "; " + request.cookie;
  const qsizetype at = cookie.indexOf("; skey=");
  if (at < 0) {
    em = "no login";
    return false;
  }
  const QByteArray skey = cookie.mid(at + 7).split(';').first();
  const std::u16string key(skey.begin(), skey.end());
  // The key must be the one handed out and bkn must be what bknOfSkey makes of it. This refusal
  // carries an entity in its text, unlike the one for a missing cookie.
  if (skey != kSkey || form.value(QStringLiteral("bkn")) != QString::number(bknOfSkey(key))) {
    em = "no&nbsp;login";
    return false;
  }
  return true;
}

namespace {

// The form fields of a POST, and those of its query, which some senders use.
QHash<QString, QString> formOf(const LocalHttpServer::Request& request) {
  QHash<QString, QString> form;
  const qsizetype query = request.path.indexOf('?');
  // The body comes second, so its value replaces a query field of the same name.
  for (const QByteArray& part : {query >= 0 ? request.path.mid(query + 1) : QByteArray(), request.body}) {
    for (const auto& [name, value] : QUrlQuery(QString::fromUtf8(part)).queryItems(QUrl::FullyDecoded)) {
      form.insert(name, value);
    }
  }
  return form;
}

// Derives the fields from the row's index so that they vary yet stay the same between runs. Index
// 2 gives g 2, level 3, point 26 and a join_time of 1400172800. Every tenth row has a join_time of
// 0 and every fourth a last_speak_time of 0.
QJsonObject memberObject(const PortalStandIn::Member& member, std::size_t index, bool tagged) {
  QJsonObject object{{"uin", static_cast<qint64>(member.number)},
                     {"nick", escaped(member.nick)},
                     {"card", escaped(member.card)},
                     {"role", member.role},
                     {"g", static_cast<int>(index % 3)},
                     {"qage", static_cast<int>(index % 15)},
                     {"join_time", index % 10 == 9 ? 0 : static_cast<qint64>(1400000000 + index * 86400)},
                     {"last_speak_time", index % 4 == 3 ? 0 : static_cast<qint64>(1700000000 + index * 3600)},
                     {"lv", QJsonObject{{"level", static_cast<int>(1 + index % 3)},
                                        {"point", static_cast<int>(index * 13 % 1000)}}},
                     {"flag", 0},
                     {"rm", 0}};
  if (tagged) object.insert("tags", QJsonArray{QJsonObject{{"name", index % 2 ? "活跃" : "新人"}}});
  return object;
}

}  // namespace

Response PortalStandIn::memberReply(const LocalHttpServer::Request& request) {
  QElapsedTimer timer;
  timer.start();
  // Each return passes through this, so replyTime_ also counts refusals. It covers making the
  // reply, not the delay or the sending, which the server does afterwards.
  const auto timed = [&](Response response) {
    replyTime_ += std::chrono::nanoseconds(timer.nsecsElapsed());
    return response;
  };
  // Counted before the sign-in check, so refused requests are included.
  ++memberRequests_;
  const QHash<QString, QString> form = formOf(request);
  QByteArray em;
  if (!signedIn(request, form, em)) return timed(refusal(1, em.constData()));
  bool numbers = true;
  const std::uint64_t group = form.value(QStringLiteral("gc")).toULongLong(&numbers);
  bool stOk = false, endOk = false;
  const int st = form.value(QStringLiteral("st")).toInt(&stOk);
  const int end = form.value(QStringLiteral("end")).toInt(&endOk);
  // Noted before the range check, so out-of-range requests appear too; those refused for sign-in
  // do not.
  askedRows_.append({st, end});
  // A missing or non-numeric field fails its conversion and is refused here. From row 0, an end of
  // 40 passes and 41 does not.
  if (!numbers || !stOk || !endOk || st < 0 || end < st || end - st > kWidestRequest) {
    return timed(refusal(4, "参数错误"));
  }
  if (group == kRefusingGroup) return timed(refusal(4, "没有权限&nbsp;&amp;&nbsp;只有群主和管理员可以查看"));

  // True for any request that starts after row 0, so the faults below spare the first rows and
  // strike while a client is partway through.
  const bool second = st > 0;
  // Only carries the delay over to the real response further down.
  Response failing;
  if (second && group == kSlowGroup) failing.delay = slowReply_;
  if (second && group == kNotJsonGroup) {
    // An HTML body under status 200, so only reading it as JSON reveals the fault; the next case
    // also says so in its status.
    return timed({"<html><body>502 Bad Gateway</body></html>", "text/html", {}, {}});
  }
  if (second && group == kServerErrorGroup) {
    return timed({"<html><body>Bad Gateway</body></html>", "text/html", {}, {}, "502 Bad Gateway"});
  }
  if (second && group == kDroppedGroup) return timed({{}, {}, {}, Response::Delivery::Dropped});

  std::vector<Member> grown;
  const std::vector<Member>* all = &members(group);
  if (second && group == kGrowingGroup) {
    // Works on a copy so that the kept list stays as it was. The newcomer in front moves each
    // member one row down: after rows 0 to 40, a request from 41 begins with the old row 40 again,
    // and the count is one higher.
    grown = *all;
    grown.insert(grown.begin(), Member{39999, QStringLiteral("新来的"), {}, 2});
    all = &grown;
  }
  const bool tagged = group == kTaggedGroup;
  QJsonArray mems;
  // The last row is included and the list's end cuts the range: rows 0 to 40 of a group of 37 give
  // 37 members.
  for (int i = st; i <= end && i < static_cast<int>(all->size()); ++i) {
    const auto index = static_cast<std::size_t>(i);
    mems.append(memberObject((*all)[index], index, tagged));
  }
  if (group == kOversizedGroup) {
    // In a field the page does not show, so that its own load stays quick.
    QJsonObject first = mems[0].toObject();
    // 2 << 20 is 2,097,152 letters, enough to push this one reply past two million bytes.
    first.insert("flag", QString(2 << 20, QLatin1Char('x')));
    mems[0] = first;
  }
  // Both counts are of the whole group, not of the rows in this reply, so a client can tell how
  // many are still to come.
  QJsonObject reply{{"ec", 0},
                    {"errcode", 0},
                    {"em", ""},
                    {"count", static_cast<qint64>(all->size())},
                    {"search_count", static_cast<qint64>(all->size())},
                    {"max_count", kMaxCount},
                    {"adm_num", 2},
                    {"adm_max", 10},
                    {"svr_time", 1734500000}};
  reply.insert("levelname", tagged ? QJsonObject{{"1", "潜水"}, {"2", "冒泡"}, {"3", "活跃"}} : QJsonObject{});
  // An empty group, or a range past the end, gets a reply without the mems field rather than with
  // an empty array.
  if (!mems.isEmpty()) reply.insert("mems", mems);
  Response response = json(reply);
  response.delay = failing.delay;
  // Cut after serialising, and send() announces the shortened length, so the HTTP response is
  // complete and only its JSON breaks off.
  if (second && group == kTruncatedGroup) response.body.truncate(response.body.size() / 2);
  return timed(response);
}

// Uses the same sign-in check as the member replies but adds nothing to their counts or times. The
// groups that refuse or fail are not listed, so a test has to address them by number.
Response PortalStandIn::groupList(const LocalHttpServer::Request& request) const {
  QByteArray em;
  if (!signedIn(request, formOf(request), em)) return refusal(1, em.constData());
  const auto entry = [](std::uint64_t group, const char* name) {
    return QJsonObject{{"gc", static_cast<qint64>(group)}, {"gn", QString::fromUtf8(name)}, {"owner", 0}};
  };
  return json({{"ec", 0},
               {"errcode", 0},
               {"create", QJsonArray{entry(kTaggedGroup, "标签群"), entry(kNamesGroup, "名字群")}},
               {"manage", QJsonArray{entry(kGroup1427, "大群")}},
               {"join", QJsonArray{entry(kPlainGroup, "普通群"), entry(kGroup3000, "三千群"),
                                   entry(kGroup100000, "十万群")}}});
}

}  // namespace kestrova::testing
