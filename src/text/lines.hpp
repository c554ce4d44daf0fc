#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "json/tape.hpp"
#include "text/rendering.hpp"

// The recurring pieces of text output: search hits, ref lists, bullet flags and page lines.
namespace text {

// The members of a bullet that its flags show, in the order flags() takes them. A caller that
// reads other members of the bullet too reads these in the same walk.
inline constexpr std::array<std::string_view, 7> flag_keys = {
    "task", "guest", "embed", "mirrorOf", "mirrors", "masked", "collapsed"};

// The members `own`, then the flag members, to be read in one walk.
template <std::size_t N>
consteval std::array<std::string_view, N + flag_keys.size()> with_flag_keys(
    const std::array<std::string_view, N>& own) {
  std::array<std::string_view, N + flag_keys.size()> keys;
  for (std::size_t i = 0; i < N; ++i) keys[i] = own[i];
  for (std::size_t i = 0; i < flag_keys.size(); ++i) keys[N + i] = flag_keys[i];
  return keys;
}
using FlagMembers = std::span<const json::Value, flag_keys.size()>;

// Appends to `out` a two-line entry per hit in `items`, numbered from 1; nothing for no hits.
void hits(Rendering& out, json::List items);

// Appends to `out` the line "`label` ref, ref, ..." of the string elements of `items`, or
// nothing when none of them is a string.
void refs(Rendering& out, std::string_view label, json::List items);

// Appends the bracketed flags of a bullet, after a space (" [todo, guest]"), or nothing; given
// the bullet's members named by flag_keys.
void flags(Rendering& out, FlagMembers members);

// Appends the one-line description of a page: title, date, journal, bullet and link counts,
// ref. Appends no line break.
void page_line(Rendering& out, json::Value page);

// Whether a creation date is shown beside `title`: when `created` is neither empty nor equal
// to the title.
bool date_beside(std::string_view title, std::string_view created);

// Appends the creation date `created`, with a local timestamp's "T" turned into a space.
void append_date(Rendering& out, std::string_view created);

}  // namespace text
