#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace json {

// The top-level members of a reply line: each key (unescaped) with the exact text of its value,
// as the app wrote it, without surrounding whitespace. A later duplicate key wins.
using Members = std::map<std::string, std::string_view, std::less<>>;

// Splits one reply line (its line ending included or not) into its members, validating the whole
// line as JSON at any depth without recursion. None when the line is not exactly one JSON object,
// optionally surrounded by spaces, tabs, carriage returns and line feeds.
std::optional<Members> split_members(std::string_view line);

// Whether `text` is exactly one JSON value (RFC 8259, well-formed UTF-8), with optional
// surrounding whitespace. Any depth.
bool valid_json(std::string_view text);

}  // namespace json
