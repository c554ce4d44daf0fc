#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/reply.hpp"
#include "json/tape_nodes.hpp"

namespace json {

// What a pass over a JSON text records besides its validity; each is filled only when given.
struct ScanNotes {
  // The top-level members of the text, which must then be an object (a later duplicate wins).
  Members* members = nullptr;
  // The offset of the backslash of every \u escape of an unpaired surrogate, in text order.
  std::vector<std::size_t>* lone_surrogates = nullptr;
  // Every value in text order, object keys included; a number too large for a double as null.
  // The text must then be shorter than 4 GiB.
  TapeNodes* tape = nullptr;
};

// Checks that `text` is exactly one JSON value (RFC 8259, UTF-8) with optional surrounding
// spaces, tabs, carriage returns and line feeds, in one pass, without recursion, using one bit
// per level of nesting. Gives the deepest nesting of arrays and objects, or none when refused.
std::optional<std::size_t> scan_json(std::string_view text, const ScanNotes& notes);

// Whether the number token `number`, valid JSON, reads as a finite double, by the C library's
// conversion, the one the JSON library uses. Never fails.
bool fits_a_double(std::string_view number);

}  // namespace json
