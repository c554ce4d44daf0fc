#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "json/tape_nodes.hpp"
#include "rpc/failure.hpp"

namespace rpc {

// The protocol this tool speaks, as the greeting names it.
inline constexpr std::uint64_t our_protocol = 1;

// What the app says of itself in its answer to the greeting.
struct Hello {
  std::string app_version;
  std::uint64_t protocol = 0;
};

// Where the result lies in a reply line, and the line's deepest nesting.
struct ResultSpan {
  std::size_t offset;
  std::size_t size;
  std::size_t depth;
};

// The tape of a reply line, and the index on it of the result's node.
struct LineTape {
  json::TapeNodes nodes;
  std::uint32_t result;
};

// The result of `line`, the reply to the request `id`, checked in one pass; with `tape`, the
// line is put on it too. Fails with the app's own failure for an error reply (protocol_mismatch
// included), or internal for a line that is not UTF-8, not JSON, or no reply to `id`.
std::expected<ResultSpan, Failure> result_span(std::string_view line, std::uint64_t id,
                                               json::TapeNodes* tape);

// What the greeting's result `result` (a value's text as result_span cuts it) says: the app's
// version, "unknown" unless it is a string. Fails with internal when the result nests deeper than
// json::max_depth, or protocol_mismatch unless it names our protocol.
std::expected<Hello, Failure> read_hello(std::string_view result);

// The index on `nodes`, the tape of a reply line, of the top-level member's value that starts
// at `offset`: the result, where the later of duplicates is the one whose text was taken.
std::uint32_t node_at(const json::TapeNodes& nodes, std::size_t offset);

// The protocol_mismatch failure; `app_protocol` is absent when the app named none.
Failure mismatch(std::optional<std::uint64_t> app_protocol);

}  // namespace rpc
