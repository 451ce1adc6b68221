/*
 * Makes HTML pages that are hard to read members from: huge lines, odd characters, text that keeps
 * changing, scripts that block, loads that do not finish, and frames or new windows. Body text
 * goes through html(), at times by way of linesAsDivs(), and comes out as bytes that writePage()
 * can store. ScriptedPage and StreamedPage pair such bytes with the rows expected from them,
 * spelled by memberRow(). The builders share constants but no changing state, so the order of
 * calls does not matter.
 */
#include "tests/e2e/hostile_pages.h"

#include <QFile>
#include <QTemporaryDir>

#include "ui/result_grid/program_member_text.h"
#include "tests/support/window_driver.h"

namespace kestrova::testing {
namespace {

constexpr std::size_t kMegabyte = 1 << 20;

// Leaves the body open for what follows. The charset must stay UTF-8, since the page texts are
// UTF-8 bytes.
const char kHead[] =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>page</title></head><body>\n";
const char kTail[] = "</body></html>\n";

// `head`, then `piece` over and over to a megabyte, then `tail`.
std::string megabyteLine(std::string_view head, std::string_view piece, std::string_view tail) {
  std::string line(head);
  // The loop adds whole pieces and may pass the megabyte by part of one, hence the extra room. An
  // empty piece would loop forever.
  line.reserve(kMegabyte + piece.size() + tail.size());
  while (line.size() < kMegabyte) line += piece;
  return line += tail;
}

// The body goes in unescaped, so scripts and tags in it work as markup.
QByteArray html(std::string_view body) {
  return QByteArray(kHead) + QByteArray(body.data(), static_cast<qsizetype>(body.size())) + kTail;
}

}  // namespace

// Returns an empty URL if the file cannot be opened or takes fewer bytes than given. The page
// lasts only as long as the folder, which removes its files when destroyed.
QUrl writePage(const QTemporaryDir& folder, const QString& name, const QByteArray& content) {
  const QString path = folder.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return {};
  return QUrl::fromLocalFile(path);
}

QByteArray linesAsDivs(std::string_view text) {
  std::string body;
  body.reserve(text.size() + text.size() / 2);
  while (!text.empty()) {
    // A last line without a line break runs to the end of the text. The same limit below keeps
    // remove_prefix() from going one past the end. "a\n\nb" gives three divs, the middle one
    // empty.
    const std::size_t end = std::min(text.find('\n'), text.size());
    body.append("<div>").append(text.substr(0, end)).append("</div>\n");
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return html(body);
}

// Takes "nickname|account" and adds the program's own mail domain, so the expected rows follow
// that setting instead of repeating it.
QString memberRow(std::string_view nicknameAndAccount) {
  return QString::fromUtf8(nicknameAndAccount.data(),
                           static_cast<qsizetype>(nicknameAndAccount.size())) +
         u'@' + shownRow(kestrova::ui::programMailDomain());
}

// Three lines give rows. In a code page with two bytes to a Chinese character, "a" and 2047 whole
// 乙 fill 4095 bytes, so byte 4096 is the first half of the next one. If the line with the distant
// closing markers did close the list, the two later rows would be missing; 王五 stands after the
// real closing line and gives none.
ScriptedPage megabyteLinesPage() {
  const std::string lines[] = {
      "群首页 10000000",
      "群成员秀 通讯录",
      // Read up to its 4096th byte: the member and the start of the tail.
      megabyteLine("张三 10000001 ", "甲", ""),
      // The closing markers lie beyond the part that is read: no closing line.
      megabyteLine("", "x", " 到第 1 页 腾讯"),
      // No separator: an account part of 255 digits and no nickname.
      megabyteLine("", "1", ""),
      // The member lies beyond the part that is read.
      megabyteLine("", "y", " 李四 10000002"),
      megabyteLine("李四 10000003 ", "x", ""),
      // The read part ends inside a double-byte character.
      megabyteLine("a", "乙", " 10000004"),
      "到第 1 页 腾讯公司",
      "王五 10000005",
  };
  std::string text;
  for (const std::string& line : lines) (text += line) += '\n';
  return {linesAsDivs(text),
          {memberRow("张三|10000001"), memberRow("|" + std::string(255, '1')),
           memberRow("李四|10000003")}};
}

// Nine members, each after 100 filler lines of 200 picks. The fixed seed makes the filler the same
// on each load. White space is set to 'pre' so that the line breaks in the single text node still
// separate lines.
ScriptedPage foreignCharactersPage() {
  // The text is put together by the page's script: an HTML file could not
  // even hold lone surrogates, and its parser would drop the NULs.
  const QByteArray body = R"html(
<script>
  const members = [
    '\uD800孤 10000001',                  // lone lead surrogate
    '孤\uDC00 10000002',                  // lone trail surrogate
    '\uD83D\uDE00 10000003',              // beyond the basic plane
    '한국어 10000004',                     // Hangul: not in the code page
    '\u202E阿拉伯 \u0627\u0644 10000005',  // right-to-left override, Arabic
    '\u200F张 三\u200E 10000006',          // right-to-left and left-to-right marks
    '零\u0000宽 10000007',                 // NUL inside: a control character, shown as '?'
    '\u0000 10000008',                    // NUL in front
    '\uFFFE\uFFFF 10000009',              // noncharacters
  ];
  // Between the members, lines of nothing but such characters, with no
  // space and no digit: they can never give a row.
  const foreign = ['\uD800', '\uDFFF', '\uD83D\uDE00', '한', '\u0627', '\u05D0', '\u0E01',
                   '\u0000', '\u200F', '\u200E', '\u202E', '\u202D', '\uFFFE', '\uFFFF'];
  let seed = 7;
  const pick = () => foreign[(seed = (seed * 1103515245 + 12345) % 2147483648) % foreign.length];
  const lines = ['群首页 10000000', '群成员秀 通讯录'];
  for (const member of members) {
    for (let i = 0; i < 100; ++i) lines.push(Array.from({length: 200}, pick).join(''));
    lines.push(member);
  }
  lines.push('到第 1 页 腾讯公司', '王五 10000010');
  document.body.style.whiteSpace = 'pre';
  document.body.textContent = lines.join('\n');
</script>
)html";
  // Every character the code page cannot hold is one '?', the invisible
  // direction marks and the lone surrogates too.
  return {html(body.toStdString()),
          {memberRow("?孤|10000001"), memberRow("孤?|10000002"), memberRow("?|10000003"),
           memberRow("???|10000004"), memberRow("?阿拉伯??|10000005"), memberRow("?张三?|10000006"),
           memberRow("零?宽|10000007"), memberRow("|10000008"),
           memberRow("??|10000009")}};
}

// The clock lies outside the observed section, so updating it does not wake the observer again and
// the page's thread still gets free between rebuilds.
ScriptedPage changingBodyPage() {
  const char body[] = R"html(
<div id="clock">群首页 0</div>
<div>群成员秀 通讯录</div>
<div id="members"></div>
<div>到第 1 页 腾讯公司</div>
<script>
  const members = ['张三 10000001', '李四 10000002', '王五 10000003'];
  const section = document.getElementById('members');
  const clock = document.getElementById('clock');
  let tick = 0;
  // New nodes every time, and the second member comes and goes.
  function rebuild() {
    const lines = members.slice();
    if (++tick % 2) lines.splice(1, 0, '潮汐 10000009');
    section.replaceChildren(...lines.map(text => {
      const line = document.createElement('div');
      line.textContent = text;
      return line;
    }));
  }
  rebuild();
  setInterval(rebuild, 0);
  requestAnimationFrame(function frame() { rebuild(); requestAnimationFrame(frame); });
  new MutationObserver(() => { clock.textContent = '群首页 ' + tick; })
      .observe(section, {childList: true});
</script>
)html";
  // Only the members present after each rebuild are listed. 潮汐 10000009 is there after odd ticks
  // and gone after even ones, so a reading may or may not hold it.
  return {html(body),
          {memberRow("张三|10000001"), memberRow("李四|10000002"), memberRow("王五|10000003")}};
}

// Observer callbacks run as microtasks, and each one queues the next, so that queue never empties.
// Setting textContent replaces the child node, which counts as a change even for equal text. The
// title is set before the first change, while the script can still finish a step.
QByteArray neverYieldingPage() {
  return html(R"html(
<div>群成员秀 通讯录</div>
<div id="member">张三 10000001</div>
<script>
  // Every change wakes the observer, which changes the text again before
  // anything else may run: the page's thread never comes back.
  window.addEventListener('load', () => setTimeout(() => {
    document.title = 'stuck';
    const member = document.getElementById('member');
    let n = 0;
    new MutationObserver(() => { member.textContent = '张三 ' + (10000001 + (n++ % 2)); })
        .observe(member, {childList: true});
    member.textContent = '张三 10000002';
  }, 0));
</script>
)html");
}

namespace {

// sectionRows() lists these members and must be changed along with them.
const char kMemberSection[] = R"html(
<div>群成员秀 通讯录</div>
<div>张三 10000001</div>
<div>李四 10000002</div>
<div>到第 1 页 腾讯公司</div>
)html";
// Runs when the parser gets to it, so the title 'parsed' tells that the markup before it is in the
// document, even if the load has not ended.
const char kParsedMark[] = "<script>document.title = 'parsed';</script>\n";

QStringList sectionRows() { return {memberRow("张三|10000001"), memberRow("李四|10000002")}; }

}  // namespace

// The mark follows the image: an image does not hold up the parser, but the load event waits for
// it.
ScriptedPage pageWithStalledImage(const QUrl& stalledImage) {
  return {html(std::string(kMemberSection) + "<img src=\"" + stalledImage.toString().toStdString() +
               "\">\n" + kParsedMark),
          sectionRows()};
}

// Ends in an open div without kTail; the member section and the mark are already complete before
// that point.
ScriptedPage unfinishedPage() {
  return {QByteArray(kHead) + kMemberSection + kParsedMark + "<div>", sectionRows()};
}

// Does not use html(): a frameset takes the place of the body, and the parser ignores one after an
// explicit body tag.
QByteArray framesetPage(const QUrl& framePage) {
  const QByteArray frame = "<frame src=\"" + framePage.toEncoded() + "\">";
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>frames</title></head>\n"
         "<frameset cols=\"50%,50%\">" +
         frame + frame + "</frameset></html>\n";
}

// alert() holds the script until its box is closed, so the title is the number of the box now
// open. The loop has no end of its own.
QByteArray alertLoopPage() {
  return html(R"html(
<div>群成员秀 通讯录</div>
<div>张三 10000001</div>
<script>
  window.addEventListener('load', () => setTimeout(() => {
    for (let i = 1;; ++i) {
      document.title = String(i);
      alert('第 ' + i + ' 个');
    }
  }, 300));
</script>
)html");
}

// Unlike neverYieldingPage(), the thread comes back: it is held for two seconds, then waits in a
// single alert.
QByteArray busyThenAlertPage() {
  return html(R"html(
<div>群成员秀 通讯录</div>
<div>张三 10000001</div>
<script>
  window.addEventListener('load', () => setTimeout(() => {
    document.title = 'busy';
    const end = Date.now() + 2000;
    while (Date.now() < end) {}
    alert('完成');
  }, 0));
</script>
)html");
}

// One target by three ways. The address stands inside double and single quotes, so it must contain
// neither. Returning false stops the jump to "#".
QByteArray newWindowLinksPage(const QUrl& target) {
  const std::string address = target.toString().toStdString();
  return html("<p><a id=\"blank\" target=\"_blank\" href=\"" + address + "\">通讯录 (new window)</a></p>\n" +
              "<p><a id=\"open\" href=\"#\" onclick=\"window.open('" + address +
              "'); return false;\">通讯录 (window.open)</a></p>\n" +
              "<p><a id=\"plain\" href=\"" + address + "\">通讯录</a></p>\n");
}

// The addresses differ by their query, ?0 to ?999, so the target must not have one already.
// 'settled' comes half a second after the last call.
QByteArray windowOpenFloodPage(const QUrl& target) {
  return html("<div>windows</div>\n<script>window.addEventListener('load', () => {\n"
              "  for (let i = 0; i < 1000; ++i) window.open('" + target.toString().toStdString() + "?' + i);\n"
              "  setTimeout(() => { document.title = 'settled'; }, 500);\n"
              "});</script>\n");
}

StreamedPage streamedMemberPage() {
  StreamedPage page;
  page.firstPart = QByteArray(kHead) +
                   "<div>群成员秀 通讯录</div>\n<div>张三 10198271</div>\n"
                   "<script>document.title = 'streaming';</script>\n<div>李四 1019";
  // The cuts fall inside account numbers: "1019" and "8272" make 10198272. The parts must be sent
  // in this order, and the rows hold only once the last one has arrived.
  page.laterParts = {"8272</div>\n<div>王五 10198273</div>\n<div>赵六 101",
                     "98274</div>\n<div>孙七 10",
                     "198275</div>\n<div>到第 1 页 腾讯公司</div>\n" + QByteArray(kTail)};
  page.rows = {memberRow("张三|10198271"), memberRow("李四|10198272"), memberRow("王五|10198273"),
               memberRow("赵六|10198274"), memberRow("孙七|10198275")};
  return page;
}

}  // namespace kestrova::testing
