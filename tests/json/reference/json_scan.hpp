// The fast scanner's oracle. The grammar it models doesn't change: no edit when the fast one does.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "json/json_scan.hpp"

// The scanner as it was before it skipped string bodies a word at a time: a byte at a time, then
// a second UTF-8 pass over each string. The fast one must agree with it on every text.
namespace reference {

// As json::scan_json: the deepest nesting, or none when `text` is refused.
std::optional<std::size_t> scan_json(std::string_view text, const json::ScanNotes& notes);

}  // namespace reference
