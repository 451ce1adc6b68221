# shellcheck shell=bash disable=SC2034 # the variables are for the checks that source this
# Shared by the install checks (sourced): what an installation holds, and
# how a check reports.

# Every file an installation puts under its prefix, and nothing else.
installed_files=(
  bin/kestrova
  bin/kestrova-extract
  bin/kestrova-render-page
  "${KESTROVA_BROWSER_PLUGIN:?names the installed browser plugin (tests/install/CMakeLists.txt)}"
  share/applications/kestrova.desktop
  share/icons/hicolor/32x32/apps/kestrova.png
  share/icons/hicolor/256x256/apps/kestrova.png
)

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# require COMMAND PACKAGE: the check needs COMMAND, which Debian's PACKAGE has.
require() {
  command -v "$1" >/dev/null || { echo "$1 is missing: install $2 (scripts/install-deps --test)" >&2; exit 1; }
}

# expect_same_lines WHAT EXPECTED ACTUAL: two newline-separated lists agree.
expect_same_lines() {
  local difference
  difference=$(diff <(sort <<<"$2") <(sort <<<"$3")) ||
    fail "$1 differ (< expected, > found):"$'\n'"$difference"
}
