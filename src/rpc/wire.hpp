#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "rpc/failure.hpp"
#include "util/member.hpp"

namespace rpc {

// One request as it goes on the socket: compact JSON, members sorted by key, strings written as
// quote() writes them, ending in one line feed.
// {"id":1,"jsonrpc":"2.0","method":"hello","params":{"protocol":1}}
// It is encoded before connecting, so the app never waits on the tool; its id goes in as the
// session sends it.
class Request {
 public:
  // Of params members with the same key, the last is written, as assigning each in turn to an
  // object keeps it. Fails with usage when the line, its line feed not counted, would be larger
  // than util::max_message_size with any id; the encoding stops as soon as that is clear.
  //
  // Given `room`, whose whole text one of the params views (and nothing else of them does), the
  // line is written in its memory when it fits there, over that text, escaped from its end, so a
  // long text is never held twice; `room` is then left empty.
  static std::expected<Request, Failure> encode(std::string_view method,
                                                std::span<const util::Member> params,
                                                std::string* room = nullptr);

  // The line with `id` put in front of the rest.
  std::string_view line(std::uint64_t id);

 private:
  explicit Request(std::string line) : m_line(std::move(line)) {}

  // Room for {"id": and the longest id, then the line from the comma after the id on, so the
  // whole line is written from one buffer and never copied.
  std::string m_line;
};

}  // namespace rpc
