# shellcheck shell=bash
# Shared by the checks of kestrova --self-check on the build tree, an
# installed tree and the Debian package's root (sourced after fail() is
# defined, as installed-files.sh does).

# check_self_check PROGRAM BROWSER_PLUGIN [WORKBOOK_WRITER]: `PROGRAM
# --self-check` finds every part whole, and names the part and gives status
# 1 once the browser plugin, the engine's helper process or the workbook
# writer is gone (each taken away and put back in turn: a tree of the
# test's own), or the display platform cannot start. Run as root, it needs the harness's QTWEBENGINE_DISABLE_SANDBOX.
check_self_check() {
  local program=$1 plugin=$2 writer=${3:-} part file
  run_self_check "$program"
  [[ $self_check_status -eq 0 && $(tail -n 1 <<<"$self_check_out") == *"self-check passed"* ]] ||
    fail "$program --self-check on a whole installation: status $self_check_status:"$'\n'"$self_check_out"
  for part in "browser plugin=$plugin" "workbook writer plugin=$writer"; do
    file=${part#*=} part=${part%%=*}
    [[ -n $file ]] || continue
    mv "$file" "$file.away"
    run_self_check "$program"
    mv "$file.away" "$file"
    expect_self_check_failure "$program" "$part" "without $(basename "$file")"
  done
  QTWEBENGINEPROCESS_PATH=/nonexistent/QtWebEngineProcess run_self_check "$program"
  expect_self_check_failure "$program" "browser engine's helper process" "without QtWebEngineProcess"
  # Qt ends the process when its platform cannot start: the self-check
  # still names the part and gives its status.
  QT_QPA_PLATFORM=xcb DISPLAY=:99999 run_self_check "$program"
  expect_self_check_failure "$program" "display platform" "on a display that is not there"
}

# run_self_check PROGRAM: its lines in self_check_out, its status in
# self_check_status. The timeout guards against a hang only: the self-check
# bounds its own waits.
run_self_check() {
  self_check_status=0
  self_check_out=$(timeout 60 "$1" --self-check 2>/dev/null) || self_check_status=$?
}

# expect_self_check_failure PROGRAM PART WHEN: the last self-check gave
# status 1 and named PART alone as broken.
expect_self_check_failure() {
  [[ $self_check_status -eq 1 && $(tail -n 1 <<<"$self_check_out") == *"self-check FAILED: $2" ]] ||
    fail "$1 --self-check $3: status $self_check_status, not a failure of the $2 alone:"$'\n'"$self_check_out"
}
