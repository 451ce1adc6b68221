/*
 * Turns one JSON reply into a MemberApiReply through a series of early returns. The reply starts
 * out as Unexpected, and a failed test hands it back that way; ec then parts refusals from member
 * rows, and the kind Members is set last, once every row has passed. Rows read before a bad one
 * stay in the reply, so the kind has to be looked at before the rows.
 */
#include "capture/member_api/member_api_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <optional>

#include "extract/portal/html_entities.h"

namespace kestrova::ui {
namespace {

// Integers a JSON number holds exactly.
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

// Gives 41 for 41.0 but nothing for 41.5, the string "41" or a missing value; the bound also keeps
// the cast to qint64 within range.
std::optional<qint64> integerOf(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  if (std::floor(number) != number || std::fabs(number) > kLargestExactInteger) return std::nullopt;
  return static_cast<qint64>(number);
}

std::u16string decoded(const QString& escaped) { return decodeHtmlEntities(escaped.toStdU16String()); }

// A row's number: a positive integer, or its digits as a string.
std::optional<std::u16string> numberOf(const QJsonValue& uin) {
  if (const std::optional<qint64> number = integerOf(uin); number && *number > 0) {
    const std::string digits = std::to_string(*number);
    return std::u16string(digits.begin(), digits.end());
  }
  // A number of zero or below also lands here and fails, as it is no string. The digits stay text,
  // so leading zeros are kept and 20 digits cannot overflow.
  const QString digits = uin.toString();
  if (!uin.isString() || digits.isEmpty() || digits.size() > 20) return std::nullopt;
  for (const QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  return digits.toStdU16String();
}

// The whole text must match once blanks are collapsed: " No  Login " does, "no login today" does
// not.
bool saysNoLogin(const QString& words) {
  return words.simplified().compare(QLatin1String("no login"), Qt::CaseInsensitive) == 0;
}

}  // namespace

MemberApiReply readMemberApiReply(const QByteArray& json) {
  MemberApiReply reply;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return reply;
  const QJsonObject object = document.object();
  const std::optional<qint64> ec = integerOf(object.value(QLatin1String("ec")));
  if (!ec) return reply;
  if (*ec != 0) {
    const QJsonValue em = object.value(QLatin1String("em"));
    reply.code = *ec;
    // A no-break space reads as the space it shows.
    reply.words = QString::fromStdU16String(decoded(em.toString())).replace(QChar(0xA0), QLatin1Char(' ')).trimmed();
    // An ec of 1 settles the kind whatever the words say; other codes depend on them.
    reply.kind = *ec == 1 || saysNoLogin(reply.words) ? MemberApiReply::Kind::NotSignedIn
                                                        : MemberApiReply::Kind::Refused;
    return reply;
  }
  const std::optional<qint64> count = integerOf(object.value(QLatin1String("count")));
  const QJsonValue mems = object.value(QLatin1String("mems"));
  // A missing or null mems passes and becomes an empty list of rows below.
  if (!count || *count < 0 || !(mems.isArray() || mems.isUndefined() || mems.isNull())) return reply;
  const QJsonArray rows = mems.toArray();
  reply.rows.reserve(static_cast<std::size_t>(rows.size()));
  for (const QJsonValue& row : rows) {
    if (!row.isObject()) return reply;
    const QJsonObject fields = row.toObject();
    const QJsonValue nick = fields.value(QLatin1String("nick"));
    const std::optional<std::u16string> number = numberOf(fields.value(QLatin1String("uin")));
    if (!number || !(nick.isString() || nick.isUndefined())) return reply;
    std::u16string nickname = decoded(nick.toString());
    if (nickname.size() > kNicknameLimit) {
      // Cut at a character's end.
      const bool halfPair = nickname[kNicknameLimit - 1] >= 0xD800 && nickname[kNicknameLimit - 1] <= 0xDBFF;
      // A high surrogate in the last place kept would lose its other half, so the cut then falls
      // one unit earlier.
      nickname.resize(kNicknameLimit - (halfPair ? 1 : 0));
    }
    reply.rows.push_back({std::move(nickname), *number});
  }
  reply.count = static_cast<std::size_t>(*count);
  reply.kind = MemberApiReply::Kind::Members;
  return reply;
}

}  // namespace kestrova::ui
