#!/usr/bin/env bash
# Gathers the fuzz targets' seed corpora under the folder given (one folder per target), from
# the JSON conformance files and the texts the tests use. Seeds are data, rebuilt on every run;
# nothing here is committed.
#   fuzz/seeds.sh build/fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1
suite=tests/data/jsontestsuite/test_parsing
mkdir -p "$out"/{json_fuzz,args_fuzz,render_fuzz,session_fuzz,tape_fuzz}

# JSON texts: every conformance file, and every one-line raw string of the tests that holds an
# object or an array (results, replies and error objects).
cp "$suite"/* "$out/json_fuzz/"
perl -ne 'while (/R"\(([\{\[].*?)\)"/g) { print "$1\n" }' tests/*/*.cpp | sort -u |
  while IFS= read -r text; do
    printf '%s' "$text" >"$out/json_fuzz/test-$(printf '%s' "$text" | cksum | cut -d' ' -f1)"
  done
cp "$out"/json_fuzz/* "$out/render_fuzz/"

# Argument lists: the word lists of the tests, {"search", "--limit", "5"} and the like, each as
# its words separated by NUL bytes.
perl -ne 'while (/\{\{("(?:[^"\\]|\\.)*"(?:, "(?:[^"\\]|\\.)*")*)\}/g) { print "$1\n" }' \
  tests/args/*.cpp tests/app/*.cpp tests/driver/*.cpp | sort -u |
  while IFS= read -r list; do
    perl -e '
      my @words = map { my $w = $_; $w =~ s/\\(["\\])/$1/g; $w =~ s/\\n/\n/g; $w }
        ($ARGV[0] =~ /"((?:[^"\\]|\\.)*)"/g);
      print join("\0", @words);' "$list" \
      >"$out/args_fuzz/test-$(printf '%s' "$list" | cksum | cut -d' ' -f1)"
  done

# What an app sends on one connection: a greeting answered, then each JSON text as the result
# of the command and as its error object.
greeting='{"id":1,"jsonrpc":"2.0","result":{"appVersion":"1.4.2","protocol":1}}'
for file in "$out"/json_fuzz/*; do
  name=$(basename "$file")
  { printf '%s\n{"id":2,"result":' "$greeting"; tr -d '\n' <"$file"; printf '}\n'; } \
    >"$out/session_fuzz/result-$name"
  { printf '%s\n{"error":' "$greeting"; tr -d '\n' <"$file"; printf ',"id":2}\n'; } \
    >"$out/session_fuzz/error-$name"
done
printf '{"id":1,"result":%s}\n' '{"protocol":2}' >"$out/session_fuzz/mismatch"

# The conversations that end in a result, for the tape, each for one of the app commands in
# turn (the first byte names it): every row of the command table but skill's, which never asks
# the app.
app_commands=$(grep -E '^ +\.command = Command::' src/args/command_rows.hpp | grep -vc 'Command::Skill,')
command=0
for file in "$out"/session_fuzz/result-*; do
  { printf "\\$(printf '%03o' "$command")"; cat "$file"; } >"$out/tape_fuzz/$(basename "$file")"
  command=$(((command + 1) % app_commands))
done
