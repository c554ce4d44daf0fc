/*
 * Holds the two scripts that shell completions run to offer page titles, and puts them into a
 * shell function's text. The scripts are string literals, so the views returned stay valid for the
 * whole run. with_title_scripts is where they meet: it fills the function's two markers, with the
 * caller's quote function fitting each script to the shell.
 */
#include "docgen/page_titles.hpp"

#include "docgen/completion.hpp"

namespace docgen {

std::string_view titles_awk() {
  // A raw string hands the backslashes to awk unchanged; in an ordinary literal each would have to
  // be doubled.
  return R"awk(
function fail() { bad = 1; at = size + 1 }
function space() { while (at <= size && index(" \t\r\n", substr(doc, at, 1))) at++ }
function string_text(    rest) {
  rest = substr(doc, at)
  if (!match(rest, /^"([^"\\]|\\.)*"/)) { fail(); return "" }
  at += RLENGTH
  return substr(rest, 2, RLENGTH - 2)
}
function value(path,    c, key) {
  space()
  c = substr(doc, at, 1)
  if (c == "{" || c == "[") {
    at++
    space()
    if (substr(doc, at, 1) == (c == "{" ? "}" : "]")) { at++; return }
    while (!bad) {
      if (c == "{") {
        space()
        if (substr(doc, at, 1) != "\"") { fail(); return }
        key = string_text()
        space()
        if (substr(doc, at, 1) != ":") { fail(); return }
        at++
        value(path == "" ? key : path "." key)
      } else {
        value(path "[]")
      }
      space()
      if (substr(doc, at, 1) == (c == "{" ? "}" : "]")) { at++; return }
      if (substr(doc, at, 1) != ",") { fail(); return }
      at++
    }
  } else if (c == "\"") {
    c = string_text()
    if (path == "pages[].title" || path == "hits[].page.title") found(c)
  } else if (match(substr(doc, at), /^(true|false|null|-?[0-9][0-9.eE+-]*)/)) {
    at += RLENGTH
  } else {
    fail()
  }
}
function hex(text,    i, digit, n) {
  n = 0
  for (i = 1; i <= 4; i++) {
    digit = index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
    if (digit < 0) return -1
    n = n * 16 + digit
  }
  return n
}
function utf8(c) {
  if (c < 128) return sprintf("%c", c)
  if (c < 2048) return sprintf("%c%c", 192 + int(c / 64), 128 + c % 64)
  if (c < 65536) return sprintf("%c%c%c", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64)
  return sprintf("%c%c%c%c", 240 + int(c / 262144), 128 + int(c / 4096) % 64,
                 128 + int(c / 64) % 64, 128 + c % 64)
}
# The text of a JSON string, or "" with broken set for one that holds a control character (as
# itself or escaped), a lone surrogate or an escape JSON lacks.
function decoded(text,    out, i, c, code, low) {
  broken = text ~ /[\001-\037\177]/ || text ~ /\302[\200-\237]/
  out = ""
  while (!broken && (i = index(text, "\\")) > 0) {
    out = out substr(text, 1, i - 1)
    c = substr(text, i + 1, 1)
    text = substr(text, i + 2)
    if (c == "\"" || c == "\\" || c == "/") { out = out c; continue }
    code = c == "u" ? hex(text) : -1
    text = substr(text, 5)
    if (code >= 55296 && code < 56320 && substr(text, 1, 2) == "\\u") {
      low = hex(substr(text, 3))
      text = substr(text, 7)
      code = low >= 56320 && low < 57344 ? 65536 + (code - 55296) * 1024 + low - 56320 : -1
    }
    if (code < 32 || code == 127 || (code >= 128 && code < 160) || (code >= 55296 && code < 57344))
      broken = 1
    else
      out = out utf8(code)
  }
  return broken ? "" : out text
}
function found(text) {
  text = decoded(text)
  if (!broken) titles[++count] = text
}
# For bash: a backslash before each ASCII character but the few that never mean more.
function escaped(text,    out, i, c) {
  out = ""
  for (i = 1; i <= length(text); i++) {
    c = substr(text, i, 1)
    if (c < "\200" && index("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789,._+@%/-", c) == 0)
      out = out "\\"
    out = out c
  }
  return out
}
{ doc = doc $0 "\n" }
END {
  size = length(doc)
  at = 1
  value("")
  space()
  if (bad || at <= size) exit
  for (i = 1; i <= count; i++) print (quote == 1 ? titles[i] "\t" escaped(titles[i]) : titles[i])
}
)awk";
}

// The program and a timer both run in the background. wait returns when the program ends, by
// itself or by the timer's kill, and the timer is then killed in turn. The timer's output goes to
// /dev/null because a leftover sleep holding the caller's pipe open would keep the caller waiting
// for the end of the output.
std::string_view bounded_run_sh() {
  return R"sh(
exec 2>/dev/null
bound=$1
shift
"$@" </dev/null &
program=$!
(sleep "$bound"; kill "$program") >/dev/null &
timer=$!
wait "$program"
kill "$timer"
)sh";
}

// It has the signature with_title_scripts expects of quote, so it can be passed there directly.
std::string as_written(std::string_view text) { return std::string(text); }

std::string with_title_scripts(std::string_view function, std::string (*quote)(std::string_view)) {
  // Only the scripts go through quote; the function's own text is used as given. The awk program
  // goes in last, so it is never searched for a marker, and the sh script, which is searched for
  // @AWK@, doesn't contain it.
  const std::string bounded = replaced(std::string(function), "@BOUNDED@", quote(bounded_run_sh()));
  return replaced(bounded, "@AWK@", quote(titles_awk()));
}

}  // namespace docgen
