#!/bin/sh
# A short tour of olvek against the stand-in app: starts olvek-standin on the sample
# notebook at a temporary socket, runs a few commands in text, and stops it again.
# Usage: standin/tour.sh [BUILD_DIR]   (default: build/release)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
olvek=$build/src/olvek
standin=$build/standin/olvek-standin
# mktemp -d makes the folder for the socket mode 0700: no one else can reach the socket in it.
work=$(mktemp -d /tmp/olvek-tour.XXXXXX)
socket=$work/cli.sock
pid=

stop() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  pid=
}
finish() {
  stop
  rm -rf "$work"
}
trap finish EXIT INT TERM

# A fixed date, so the tour's journal is the sample's "today".
OLVEK_STANDIN_TODAY=2026-12-03 "$standin" --notes "$root/standin/sample-notes.json" --socket "$socket" \
  </dev/null 2>"$work/standin.log" &
pid=$!
tries=0
until [ -S "$socket" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "olvek-standin didn't start:" >&2
    cat "$work/standin.log" >&2
    exit 1
  fi
  sleep 0.05
done

export OLVEK_SOCKET="$socket"
step() {
  printf '\n$ olvek'
  for word in "$@"; do
    case $word in *' '*) printf ' "%s"' "$word" ;; *) printf ' %s' "$word" ;; esac
  done
  printf '\n'
  "$olvek" --text "$@" </dev/null
}

step status
step search "deposit"
step read 3f9a1c2e
step append "Deposit is 2 months" --under 3f9a1c2e
step revert -n
# Stopped before the last line, so that it says what is true.
stop
printf '\nThe tour stopped its stand-in. To start one and keep it, with its socket in a folder of your own:\n'
# shellcheck disable=SC2016 # lines for the reader to type, expanded by their shell
printf '  dir=$(mktemp -d)\n  OLVEK_STANDIN_TODAY=2026-12-03 %s --notes %s --socket "$dir/cli.sock" &\n  export OLVEK_SOCKET="$dir/cli.sock"\n  i=0; until [ -S "$OLVEK_SOCKET" ] || [ $((i += 1)) -gt 100 ]; do sleep 0.05; done\n' \
  "$standin" "$root/standin/sample-notes.json"
printf '(more in standin/README.md)\n'
