#pragma once

#include <cstddef>
#include <string_view>

namespace json {

// The tool's one way of writing a JSON string's body: '"', '\' and the control characters are
// escaped (\b, \t, \n, \f and \r by their short forms, the others as \u00xx), every other byte,
// non-ASCII included, is written as it is.

// The size of `text` so written, counted until it passes `limit`: then some size past it.
std::size_t escaped_size(std::string_view text, std::size_t limit);

// Writes `text` so written at `out`, which has room for escaped_size of it; gives the end.
char* write_escaped(char* out, std::string_view text);

// Writes `text` so written, `size` bytes (its escaped_size), to end at `end`, from its last byte
// to its first, and gives where it starts. The written text may overlap `text` itself when it
// starts at or after it: each byte is read before its place is written, so a long text is
// escaped where it lies.
char* write_escaped_before(char* end, std::string_view text, std::size_t size);

}  // namespace json
