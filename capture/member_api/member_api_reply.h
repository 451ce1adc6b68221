// One reply of the portal's member API, read as untrusted input: a JSON
// object whose ec is 0 with the group's count and its rows (mems: uin and
// the HTML-escaped nick), or a non-zero ec with the portal's words (em).
// Anything else is an unexpected reply.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

#include "extract/portal/portal_member.h"

namespace kestrova::ui {

struct MemberApiReply {
  enum class Kind {
    Members,      // count and rows
    NotSignedIn,  // ec 1, or em "no login"
    Refused,      // another non-zero ec: code and words
    Unexpected,   // not the JSON the API gives
  };
  Kind kind = Kind::Unexpected;
  std::size_t count = 0;
  std::vector<PortalMember> rows;  // nicknames decoded, at most kNicknameLimit units each
  qint64 code = 0;                 // ec
  QString words;                   // em, decoded, no-break spaces as spaces, trimmed
};

MemberApiReply readMemberApiReply(const QByteArray& json);

}  // namespace kestrova::ui
