/*
 * Joins the reader scripts into one, runs it in a page and turns the answer into a
 * MemberPageReading. readMemberPage() starts a timer and the script, and both end in one shared
 * callback that works once. portalPageFromAnswer() checks the types of the group and the rows,
 * since a QVariant converts silently, and rejects the reading as a whole when one of them is off.
 */
#include "capture/member_page_reader.h"

#include <QFile>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <cmath>
#include <memory>

namespace kestrova::ui {
namespace {

// The readers, in the order they are tried: a page is the first shape whose
// reader gives a reading.
const char* const kReaders[] = {
    ":/kestrova/member_pages/member_table_page.js",
    ":/kestrova/member_pages/paged_member_page.js",
};

QString readerSource(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the member page reader %s is not built in", path);
  return QString::fromUtf8(file.readAll());
}

std::u16string units(const QVariant& value) { return value.toString().toStdU16String(); }

bool isString(const QVariant& value) { return value.typeId() == QMetaType::QString; }

std::optional<PortalMemberPage::Shape> shapeNamed(const QString& name) {
  if (name == u"member-table") return PortalMemberPage::Shape::MemberTable;
  if (name == u"paged-member-table") return PortalMemberPage::Shape::PagedMemberTable;
  return std::nullopt;
}

}  // namespace

QString memberPageScript() {
  // Built on the first call and kept. Each source must be a function expression, as it becomes an
  // element of an array literal, and must return null to pass the page on to the next reader.
  static const QString script = [] {
    QStringList readers;
    for (const char* path : kReaders) readers << readerSource(path);
    return QStringLiteral("(function () {\n  const readers = [\n%1];\n"
                          "  for (const read of readers) {\n    const page = read();\n"
                          "    if (page !== null) return page;\n  }\n  return false;\n})()")
        .arg(readers.join(QStringLiteral(",\n")));
  }();
  return script;
}

std::optional<PortalMemberPage> portalPageFromAnswer(const QVariant& answer) {
  const QVariantMap reading = answer.toMap();
  // The answer false becomes an empty map, so no shape is found and the result is nothing.
  const std::optional<PortalMemberPage::Shape> shape = shapeNamed(reading.value(QStringLiteral("shape")).toString());
  const QVariant group = reading.value(QStringLiteral("group"));
  const QVariant members = reading.value(QStringLiteral("members"));
  if (!shape || !isString(group) || members.typeId() != QMetaType::QVariantList) return std::nullopt;

  PortalMemberPage page;
  page.shape = *shape;
  page.group = units(group);
  bool counted = false;
  const double announced = reading.value(QStringLiteral("announced")).toDouble(&counted);
  // The count is optional: 250 is taken, while 2.5, -1 or a missing value is passed over and the
  // rows stand without it.
  if (counted && announced >= 0 && announced <= 1e12 && announced == std::floor(announced)) {
    page.announcedCount = static_cast<std::size_t>(announced);
  }
  const QVariantList rows = members.toList();
  page.members.reserve(static_cast<std::size_t>(rows.size()));
  for (const QVariant& row : rows) {
    const QVariantMap member = row.toMap();
    const QVariant nick = member.value(QStringLiteral("nick"));
    const QVariant uin = member.value(QStringLiteral("uin"));
    if (!isString(nick) || !isString(uin)) return std::nullopt;
    page.members.push_back({units(nick), units(uin)});
  }
  return page;
}

void readMemberPage(QWebEnginePage& page, std::chrono::milliseconds timeout,
                    std::function<void(MemberPageReading)> done) {
  // The answer and the time limit race; whichever comes first is told.
  auto pending = std::make_shared<std::function<void(MemberPageReading)>>(std::move(done));
  // Both lambdas share one function object. It is emptied before the call, so a second answer,
  // even one that comes during the callback, does nothing.
  const auto tell = [pending](MemberPageReading reading) {
    if (!*pending) return;
    const auto callback = std::move(*pending);
    *pending = nullptr;
    callback(std::move(reading));
  };
  QTimer::singleShot(timeout, &page, [tell] { tell({}); });
  page.runJavaScript(memberPageScript(), QWebEngineScript::ApplicationWorld,
                     [tell, address = page.url().toString().toStdU16String()](const QVariant& answer) {
                       // The script's false is a valid value, so it counts as answered with no
                       // page; an invalid value counts as no answer.
                       tell({answer.isValid(), portalPageFromAnswer(answer), address});
                     });
}

}  // namespace kestrova::ui
