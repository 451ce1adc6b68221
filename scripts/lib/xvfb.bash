# Sourced by the scripts that need displays of their own (scripts/test,
# scripts/screenshots): Xvfb on free display numbers, and helpers started on
# them, all ended when the script exits.
#   start_xvfb [FIRST]   starts an Xvfb on the first free number from FIRST
#                        (default: $KESTROVA_XVFB_FROM, or 90) and sets
#                        xvfb_display to it (":N")
#   in_background CMD... starts CMD and ends it with the script

background_pids=()
end_background() {
  [[ ${#background_pids[@]} -eq 0 ]] || kill "${background_pids[@]}" 2>/dev/null || true
}
trap end_background EXIT

in_background() {
  "$@" >/dev/null 2>&1 &
  background_pids+=($!)
}

xvfb_display=
start_xvfb() {
  local n=${1:-${KESTROVA_XVFB_FROM:-90}} pid
  for _ in $(seq 50); do
    # A number another Xvfb holds, or takes while this one starts, is skipped.
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$pid" 2>/dev/null && {
        background_pids+=("$pid")
        xvfb_display=":$n"
        return 0
      }
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    n=$((n + 1))
  done
  echo "No Xvfb display could be started" >&2
  return 1
}
