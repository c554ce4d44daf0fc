#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

// The recurring pieces of text output: search hits, ref lists, bullet flags and page lines.
namespace reference {

// Appends to `out` a two-line entry per hit in `items`, numbered from 1; nothing for no hits.
void hits(std::string& out, std::span<const nlohmann::json> items);

// Appends to `out` the line "`label` ref, ref, ..." of the string elements of `items`, or
// nothing when none of them is a string.
void refs(std::string& out, std::string_view label, std::span<const nlohmann::json> items);

// The bracketed flags of a bullet, after a space (" [todo, guest]"), or the empty text.
std::string flags(const nlohmann::json& bullet);

// The one-line description of a page: title, date, journal, bullet and link counts, ref.
// Has no line break.
std::string page_line(const nlohmann::json& page);

// The creation date to show beside `title`, with a local timestamp's "T" turned into a
// space; empty when `created` is empty or equal to the title.
std::string date_beside(std::string_view title, std::string_view created);

}  // namespace reference
