#!/bin/sh
# Passes results of 16, 32 and 64 MB through olvek in JSON mode and prints the wall time and the
# peak memory of each run. Linear cost shows as a flat time per MB and a peak memory that stays a
# small multiple of the result.
#
# Build first (release, with the benchmarks):
#   cmake --preset release -B build/bench -DOLVEK_BENCH=ON && cmake --build build/bench -j4
# then: bench/passthrough.sh [build dir, default build/bench] [runs per size, default 3]
set -eu

build=${1:-build/bench}
runs=${2:-3}
olvek="$build/src/olvek"
app="$build/bench/olvek_canned_app"
for program in "$olvek" "$app" /usr/bin/time; do
  [ -x "$program" ] || { echo "missing $program" >&2; exit 1; }
done

dir=$(mktemp -d /tmp/olvek-bench-XXXXXX)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

printf '%8s %4s %10s %10s %14s %10s\n' result run seconds "s per MB" "max RSS (MB)" "RSS/size"
for mb in 16 32 64; do
  "$app" "$dir/s.sock" "$mb" &
  app_pid=$!
  while [ ! -S "$dir/s.sock" ]; do sleep 0.05; done
  run=1
  while [ "$run" -le "$runs" ]; do
    /usr/bin/time -f '%e %M' -o "$dir/time" "$olvek" --socket "$dir/s.sock" --json status \
      >"$dir/out"
    read -r seconds rss_kb <"$dir/time"
    size=$(($(wc -c <"$dir/out") - 1))  # the result, without the final line feed
    if [ "$(head -c 8 "$dir/out")" != '{"query"' ] || [ "$(tail -c 3 "$dir/out")" != ']}' ]; then
      echo "olvek did not pass the whole result through" >&2
      exit 1
    fi
    awk -v mb="$mb" -v run="$run" -v s="$seconds" -v kb="$rss_kb" -v size="$size" 'BEGIN {
      printf "%5d MB %4d %10.2f %10.4f %14.1f %10.2f\n", mb, run, s, s / mb, kb / 1024,
             kb * 1024 / size }'
    run=$((run + 1))
  done
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  rm -f "$dir/s.sock"
done
