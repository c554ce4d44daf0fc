#include "rpc/wire.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "json/json_escape.hpp"
#include "util/size_limit.hpp"

namespace rpc {
namespace {

constexpr std::string_view id_key = "{\"id\":";
constexpr std::size_t id_room = id_key.size() + std::numeric_limits<std::uint64_t>::digits10 + 1;

// Whether `text` is the very text in place (the same bytes at the same address), not a copy.
bool is_text_in_place(std::string_view text, std::string_view placed) {
  return !placed.empty() && text.data() == placed.data() && text.size() == placed.size();
}

// Counts the bytes of an encoding until they pass the limit, and finds where the text that is
// already in place (if any) goes: the first string whose bytes are its bytes.
class Counter {
 public:
  Counter(std::size_t limit, std::string_view placed) : m_limit(limit), m_placed(placed) {}
  void raw(std::string_view text) { m_size += text.size(); }
  void string(std::string_view text) {
    const std::size_t size = json::escaped_size(text, m_limit - std::min(m_size, m_limit));
    if (is_placed(text)) {
      m_placed_at = m_size + 1;
      m_placed_size = size;
    }
    m_size += 2 + size;
  }
  bool full() const { return m_size > m_limit; }
  std::size_t size() const { return m_size; }
  // The offset and the escaped size of the text in place, when the encoding has it.
  std::size_t placed_at() const { return m_placed_at; }
  std::size_t placed_size() const { return m_placed_size; }
  bool has_placed() const { return m_placed_at != 0; }

 private:
  bool is_placed(std::string_view text) const {
    return m_placed_at == 0 && is_text_in_place(text, m_placed);
  }

  std::size_t m_limit;
  std::string_view m_placed;
  std::size_t m_size = 0;
  std::size_t m_placed_at = 0;
  std::size_t m_placed_size = 0;
};

// Writes an encoding into room made for it. The text in place, if any, was written there
// already: its `size` escaped bytes are stepped over.
class RoomWriter {
 public:
  explicit RoomWriter(char* out, std::string_view placed = {}, std::size_t placed_size = 0)
      : m_at(out), m_placed(placed), m_placed_size(placed_size) {}
  void raw(std::string_view text) {
    std::memcpy(m_at, text.data(), text.size());
    m_at += text.size();
  }
  void string(std::string_view text) {
    *m_at++ = '"';
    if (is_text_in_place(text, m_placed)) {
      m_at += m_placed_size;
      m_placed = {};
    } else {
      m_at = json::write_escaped(m_at, text);
    }
    *m_at++ = '"';
  }
  bool full() const { return false; }

 private:
  char* m_at;
  std::string_view m_placed;
  std::size_t m_placed_size;
};

// The params members in the order written: sorted by key in byte order, the last of each key.
std::vector<const util::Member*> written_members(std::span<const util::Member> params) {
  std::vector<const util::Member*> order;
  order.reserve(params.size());
  for (const util::Member& member : params) order.push_back(&member);
  // Members of one key keep the order given: they lie in one array, in that order.
  std::ranges::sort(order, [](const util::Member* a, const util::Member* b) {
    return a->key != b->key ? a->key < b->key : std::less<>()(a, b);
  });
  std::vector<const util::Member*> last;
  last.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + 1 == order.size() || order[i + 1]->key != order[i]->key) last.push_back(order[i]);
  }
  return last;
}

template <class Sink>
void encode_value(const util::Member::Value& value, Sink& sink) {
  if (const auto* text = std::get_if<std::string_view>(&value)) {
    sink.string(*text);
  } else if (const auto* on = std::get_if<bool>(&value)) {
    sink.raw(*on ? "true" : "false");
  } else if (const auto* number = std::get_if<std::uint64_t>(&value)) {
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), *number);
    sink.raw({digits, written.ptr});
  } else {
    sink.raw("[");
    bool first = true;
    for (const std::string& element : std::get<std::span<const std::string>>(value)) {
      if (sink.full()) return;
      if (!first) sink.raw(",");
      first = false;
      sink.string(element);
    }
    sink.raw("]");
  }
}

// The line from the comma after the id to its end, stopping once the sink is full.
template <class Sink>
void encode_rest(std::string_view method, const std::vector<const util::Member*>& params,
                 Sink& sink) {
  sink.raw(",\"jsonrpc\":\"2.0\",\"method\":");
  sink.string(method);
  sink.raw(",\"params\":{");
  bool first = true;
  for (const util::Member* member : params) {
    if (sink.full()) return;
    if (!first) sink.raw(",");
    first = false;
    sink.string(member->key);
    sink.raw(":");
    encode_value(member->value, sink);
  }
  sink.raw("}}\n");
}

}  // namespace

std::expected<Request, Failure> Request::encode(std::string_view method,
                                                std::span<const util::Member> params,
                                                std::string* room) {
  const auto members = written_members(params);
  const std::string_view placed = room != nullptr ? std::string_view(*room) : std::string_view();
  // The line feed is not counted.
  Counter counter(util::max_message_size + 1 - id_room, placed);
  encode_rest(method, members, counter);
  if (counter.full()) {
    return std::unexpected(
        Failure{"usage", "The request would be larger than 256 MiB.", "Pipe in a shorter text."});
  }
  const std::size_t size = id_room + counter.size();
  if (counter.has_placed() && size <= room->capacity()) {
    // Within its capacity the text stays where it is while the line grows around it.
    room->resize(size);
    char* const rest = room->data() + id_room;
    const std::size_t placed_end = counter.placed_at() + counter.placed_size();
    json::write_escaped_before(rest + placed_end, std::string_view(room->data(), placed.size()),
                               counter.placed_size());
    RoomWriter writer(rest, placed, counter.placed_size());
    encode_rest(method, members, writer);
    return Request(std::exchange(*room, std::string()));
  }
  std::string line(size, ' ');
  RoomWriter writer(line.data() + id_room);
  encode_rest(method, members, writer);
  return Request(std::move(line));
}

std::string_view Request::line(std::uint64_t id) {
  std::size_t at = id_room;
  do {
    m_line[--at] = static_cast<char>('0' + id % 10);
    id /= 10;
  } while (id != 0);
  at -= id_key.size();
  id_key.copy(m_line.data() + at, id_key.size());
  return std::string_view(m_line).substr(at);
}

}  // namespace rpc
