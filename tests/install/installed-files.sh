# shellcheck shell=bash disable=SC2034 # the variables are for the checks that source this
# Shared by the install checks (sourced): what an installation holds, and
# how a check reports.

# Every file an installation puts under its prefix, and nothing else.
# The programs' private files and the AppStream file's name depend on how
# the build was configured (tests/install/CMakeLists.txt names them).
installed_files=(
  bin/kestrova
  bin/kestrova-extract
  "${KESTROVA_RENDER_PAGE:?names the installed kestrova-render-page}"
  "${KESTROVA_BROWSER_PLUGIN:?names the installed browser plugin}"
  ${KESTROVA_WORKBOOK_WRITER:+"$KESTROVA_WORKBOOK_WRITER"}  # where the build writes workbooks
  share/applications/kestrova.desktop
  share/icons/hicolor/32x32/apps/kestrova.png
  share/icons/hicolor/256x256/apps/kestrova.png
  "${KESTROVA_METAINFO:?names the installed AppStream file}"
  share/doc/kestrova/copyright
  share/doc/kestrova/changelog.gz
  share/man/man1/kestrova.1.gz
  share/man/man1/kestrova-extract.1.gz
)

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
source "$(dirname "${BASH_SOURCE[0]}")/self-check.sh"

# require COMMAND PACKAGE: the check needs COMMAND, which Debian's PACKAGE has.
require() {
  command -v "$1" >/dev/null || { echo "$1 is missing: install $2 (scripts/install-deps --test)" >&2; exit 1; }
}

# check_programs BINDIR: the installed programs tell this version, and
# kestrova-extract finds its helper (off PATH) from where it is installed and
# renders the example's saved page with it, and finds its workbook writer
# plugin there too; kestrova's self-check finds the installation whole, and
# names what is taken away from it.
check_programs() {
  local bindir=$1 source out
  source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  for program in kestrova kestrova-extract; do
    out=$("$bindir/$program" --version 2>&1) || fail "$program --version fails: $out"
    [[ $out == "$program (Kestrova) $version" ]] || fail "$program --version says '$out', not version $version"
    # An answer that cannot be written is a failure, not status 0.
    "$bindir/$program" --version >/dev/full 2>/dev/null &&
      fail "$program --version gives status 0 when its standard output takes nothing"
  done
  out=$(QT_QPA_PLATFORM=offscreen "$bindir/kestrova-extract" --encoding utf-8 --nicknames \
        "$source/examples/member-page.html" 2>&1) ||
    fail "the installed kestrova-extract does not render the example's page: $out"
  [[ $out == *林小雨* && $out == *"8 members" ]] || fail "the installed kestrova-extract gives: $out"
  if [[ -n ${KESTROVA_WORKBOOK_WRITER:-} ]]; then
    out=$("$bindir/kestrova-extract" --xlsx "$source/examples/member-page.txt" 2>&1 >/dev/null) ||
      fail "the installed kestrova-extract writes no workbook: $out"
    [[ $out == "8 members" ]] || fail "the installed kestrova-extract's workbook: $out"
  fi
  check_self_check "$bindir/kestrova" "$bindir/../$KESTROVA_BROWSER_PLUGIN" \
    ${KESTROVA_WORKBOOK_WRITER:+"$bindir/../$KESTROVA_WORKBOOK_WRITER"}
}

# check_manual_page MANPATH BINDIR PROGRAM: `man PROGRAM` finds and renders its
# page without a warning, in a UTF-8 terminal's locale; the page lists every
# option of --help and reads every Chinese word of it (kestrova's 提取成员).
check_manual_page() {
  local manpath=$1 bindir=$2 program=$3 text option word
  local -x LC_ALL=C.UTF-8
  text=$(MANPATH=$manpath MANWIDTH=80 man --warnings "$program" 2>&1 >/dev/null) ||
    fail "man $program fails: $text"
  [[ -z $text ]] || fail "man $program warns: $text"
  text=$(MANPATH=$manpath MANWIDTH=200 man "$program" 2>/dev/null)
  for option in $(grep -oE '^ +--?[a-z-]+' <("$bindir/$program" --help)); do
    grep -qe "$option" <<<"$text" || fail "the manual page of $program does not mention $option"
  done
  for word in $(grep -oP '\p{Han}+' <("$bindir/$program" --help)); do
    grep -qF "$word" <<<"$text" || fail "the manual page of $program does not read $word"
  done
}

# expect_same_lines WHAT EXPECTED ACTUAL: two newline-separated lists agree.
expect_same_lines() {
  local difference
  difference=$(diff <(sort <<<"$2") <(sort <<<"$3")) ||
    fail "$1 differ (< expected, > found):"$'\n'"$difference"
}
