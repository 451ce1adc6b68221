// The hostile and huge pages that the end-to-end tests load into the main
// window, made at test time (big pages are never kept in the repository),
// with what the window must find on each.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <string>
#include <string_view>

class QTemporaryDir;

namespace kestrova::testing {

// Writes `html` as `name` into `folder` and gives the file's address; an
// empty address when it could not be written.
QUrl writePage(const QTemporaryDir& folder, const QString& name, const QByteArray& html);

// A page that renders `text` (UTF-8, LF line ends) one <div> per line, as
// the portal shows one member per element.
QByteArray linesAsDivs(std::string_view text);

// "nickname|account" (UTF-8) as the grid shows the row, mail domain added.
QString memberRow(std::string_view nicknameAndAccount);

// A page whose script puts its text together in the page itself.
struct ScriptedPage {
  QByteArray html;
  QStringList rows;  // what one extraction finds
};

// Member lines a megabyte long, with markers and fields both inside and
// beyond the part of a line that is read.
ScriptedPage megabyteLinesPage();
// Lone surrogates, characters outside code page 936, NUL characters and
// direction marks, among a few hundred thousand more of the same.
ScriptedPage foreignCharactersPage();

// Rebuilds its member section from timers, animation frames and a mutation
// observer for as long as it is shown; `rows` are the members always there,
// and the one member that comes and goes is `flickeringRow`.
ScriptedPage changingBodyPage();
inline const char kFlickeringMember[] = "潮汐|10000009";

// Once loaded, titled "stuck", its script never yields again: a mutation
// observer that answers every change with another.
QByteArray neverYieldingPage();

// Two members, then an image from `stalledImage` that never comes, so the
// page never finishes loading; the title turns "parsed" once the parser has
// passed the members.
ScriptedPage pageWithStalledImage(const QUrl& stalledImage);
// The start of a page that never ends: the same members and "parsed" title,
// and no closing tags.
ScriptedPage unfinishedPage();

// A frameset of two frames that both show `framePage`.
QByteArray framesetPage(const QUrl& framePage);

// Once loaded, asks for alert after alert without end; its title is the
// number of the alert it asked for last.
QByteArray alertLoopPage();

// Once loaded, titled "busy", keeps its thread for two seconds and then
// shows an alert.
QByteArray busyThenAlertPage();

// Three links to `target` that ask for a new window: one with
// target=_blank (id "blank"), one that calls window.open (id "open"), and a
// plain one (id "plain") for a middle click.
QByteArray newWindowLinksPage(const QUrl& target);

// Once loaded, asks for a thousand new windows of `target` with no click,
// then, half a second later, titles itself "settled".
QByteArray windowOpenFloodPage(const QUrl& target);

// A member page as a slow server sends it: `firstPart` at once (its title
// turns "streaming" once it is shown), the `laterParts` a while apart, each
// cut in the middle of a member's number.
struct StreamedPage {
  QByteArray firstPart;
  QList<QByteArray> laterParts;
  QStringList rows;  // what one extraction of the whole page finds
};
StreamedPage streamedMemberPage();

}  // namespace kestrova::testing
