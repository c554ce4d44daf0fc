#!/usr/bin/env bash
# Builds the release tool with the floor client, then runs each scenario as pairs (floor, then
# olvek) against a canned app and prints, per scenario, the median of the per-pair time ratios,
# each side's median time and each side's peak memory (/usr/bin/time: -v on Linux, -l on macOS).
#   bench/side_by_side.sh [build dir, default build/bench]    (JOBS=4 limits the build)
set -euo pipefail

build=${1:-build/bench}
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j "${JOBS:-4}" >/dev/null

dir=$(mktemp -d /tmp/olvek-bench-XXXXXX)
# The programs timed run from copies, as an installed program is one: here the same bytes as the
# linker wrote them took about five more page faults at each start than a copy (39 against 34
# for --help), and 1.10-1.12x the time of a small call.
cp "$build/src/olvek" "$build/bench/olvek_floor" "$build/bench/olvek_noop" "$dir/"
olvek="$dir/olvek"
floor="$dir/olvek_floor"
noop="$dir/olvek_noop"
app="$build/bench/olvek_canned_app"
pairs="$build/bench/olvek_pairs"

sock="$dir/s.sock"
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

serve() {
  [ -n "$app_pid" ] && { kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; }
  rm -f "$sock"
  "$app" "$sock" "$@" &
  app_pid=$!
  while [ ! -S "$sock" ]; do sleep 0.05; done
}

# Where the programs write: /dev/null, or a pipe that is read and thrown away (output=pipe), as
# an agent reads the output.
output=null
# Runs its arguments with stdout where `output` says.
to_output() {
  if [ "$output" = pipe ]; then "$@" | cat >/dev/null; else "$@" >/dev/null; fi
}

# The peak resident memory of one run, in kB: GNU time -v gives it in kB, BSD time -l (macOS) in
# bytes.
peak_kb() {
  if [ "$(uname -s)" = Darwin ]; then
    to_output /usr/bin/time -l "$@" 2>"$dir/time"
    awk '/maximum resident set size/ { printf "%d\n", $1 / 1024 }' "$dir/time"
  else
    to_output /usr/bin/time -v "$@" 2>"$dir/time"
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$dir/time"
  fi
}

# JSON mode must pass the result through byte for byte, as the floor does, to a file and through
# a pipe.
same_output() {
  "$floor" "$sock" search >"$dir/floor.out"
  "$olvek" --socket "$sock" --json search x >"$dir/olvek.out"
  cmp -s "$dir/floor.out" "$dir/olvek.out" || { echo "olvek changed the result" >&2; exit 1; }
  "$olvek" --socket "$sock" --json search x | cat >"$dir/olvek.out"
  cmp -s "$dir/floor.out" "$dir/olvek.out" || { echo "olvek changed the piped result" >&2; exit 1; }
}

cores=$(nproc 2>/dev/null || sysctl -n hw.ncpu)
cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
[ -n "$cpu" ] || cpu=$(sysctl -n machdep.cpu.brand_string 2>/dev/null || echo "CPU model unknown")
load() { uptime | sed 's/.*load averages*: *//'; }
echo "Machine: $cores cores, $cpu; load average $(load) at the start"
# Each scenario runs on all the cores the script may use, then pinned to the first two of them
# where taskset is present (started under taskset -c 9-14, that is 9 and 10).
two_cores=no
if command -v taskset >/dev/null; then
  pair=$(taskset -cp $$ | sed 's/.*: *//' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | head -2 | paste -sd,)
  case $pair in *,*) two_cores=yes ;; esac
fi
[ "$two_cores" = yes ] || echo "No taskset, or one core only, here: each scenario runs on all cores only."
echo

printf '| %-25s | %5s | %5s | %6s | %10s | %10s | %11s | %11s | %8s |\n' scenario cores pairs \
  ratio "floor ms" "olvek ms" "floor peak" "olvek peak" "peak/MiB"
printf '|%s|\n' "---------------------------|-------|-------|--------|------------|------------|-------------|-------------|----------"

# One line of the table: NAME CORES PAIRS MEGABYTES, with the two command lines in the arrays
# floor_run and olvek_run, writing where `output` says.
measure() {
  local name=$1 on=$2 count=$3 mb=$4 ratio floor_ms olvek_ms floor_kb olvek_kb per_mib=- piped=
  [ "$output" = pipe ] && piped=--pipe
  read -r ratio floor_ms olvek_ms < <("$pairs" $piped "$count" "${floor_run[@]}" -- "${olvek_run[@]}")
  floor_kb=$(peak_kb "${floor_run[@]}")
  olvek_kb=$(peak_kb "${olvek_run[@]}")
  [ "$mb" -gt 0 ] && per_mib=$(awk -v kb="$olvek_kb" -v mb="$mb" 'BEGIN { printf "%.2f", kb / 1024 / mb }')
  printf '| %-25s | %5s | %5d | %5.2fx | %10.2f | %10.2f | %8d kB | %8d kB | %8s |\n' "$name" "$on" \
    "$count" "$ratio" "$floor_ms" "$olvek_ms" "$floor_kb" "$olvek_kb" "$per_mib"
}

# A scenario's lines: NAME PAIRS MEGABYTES, on all cores, then on two. The two-core line pins a
# subshell, whose children inherit it, so taskset itself is never timed or measured. The canned app
# stays on all cores. The subshell's pid is the parent of a shell it execs: bash 3.2 has no BASHPID.
row() {
  measure "$1" "$cores" "$2" "$3"
  [ "$two_cores" = no ] \
    || (taskset -cp "$pair" "$(exec sh -c 'echo "$PPID"')" >/dev/null && measure "$1" 2 "$2" "$3")
}

# The small calls are what agents make most, and a short run's median moves by up to 0.4x:
# long runs of them.
serve status
floor_run=("$floor" "$sock" status) olvek_run=("$olvek" --socket "$sock" status)
row status 1000 0
floor_run=("$noop") olvek_run=("$olvek" --help)
row "--help (floor: no-op)" 1000 0
# A typical search reply, read from a pipe as an agent reads it.
serve search 16K
same_output
floor_run=("$floor" "$sock" search) olvek_run=("$olvek" --socket "$sock" --json search x)
output=pipe
row "search 16 KiB, json, pipe" 1000 0
output=null

search_row() {
  local mb=$1 mode=$2 count=$3
  floor_run=("$floor" "$sock" search) olvek_run=("$olvek" --socket "$sock" "--$mode" search x)
  row "search $mb MiB, $mode" "$count" "$mb"
}

# A JSON search's lines to /dev/null, then to a pipe: MEGABYTES PAIRS.
json_rows() {
  serve search "$1"
  same_output
  search_row "$1" json "$2"
  output=pipe
  row "search $1 MiB, json, pipe" "$2" "$1"
  output=null
}

json_rows 1 200
json_rows 64 25
serve nested 1
same_output
floor_run=("$floor" "$sock" search) olvek_run=("$olvek" --socket "$sock" --json search x)
row "262,000 levels, json" 200 1
serve search 1
search_row 1 text 100
serve search 64
search_row 64 text 10

echo
echo "Load average $(load) at the end"
