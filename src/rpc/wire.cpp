#include "rpc/wire.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "json/json_escape.hpp"
#include "util/size_limit.hpp"

namespace rpc {
namespace {

constexpr std::string_view id_key = "{\"id\":";
constexpr std::size_t id_room = id_key.size() + std::numeric_limits<std::uint64_t>::digits10 + 1;

// Counts the bytes of an encoding until they pass the limit.
class Counter {
 public:
  explicit Counter(std::size_t limit) : m_limit(limit) {}
  void raw(std::string_view text) { m_size += text.size(); }
  void string(std::string_view text) {
    m_size += 2 + json::escaped_size(text, m_limit - std::min(m_size, m_limit));
  }
  bool full() const { return m_size > m_limit; }
  std::size_t size() const { return m_size; }

 private:
  std::size_t m_limit;
  std::size_t m_size = 0;
};

// Writes an encoding into room made for it.
class Writer {
 public:
  explicit Writer(char* out) : m_at(out) {}
  void raw(std::string_view text) {
    std::memcpy(m_at, text.data(), text.size());
    m_at += text.size();
  }
  void string(std::string_view text) {
    *m_at++ = '"';
    m_at = json::write_escaped(m_at, text);
    *m_at++ = '"';
  }
  bool full() const { return false; }

 private:
  char* m_at;
};

// Writes `value` compact to `sink`, stopping once the sink is full. Objects are kept sorted by
// key (in byte order) by the library, so their members come out sorted at every depth.
template <class Sink>
void encode_value(const nlohmann::json& value, Sink& sink) {
  if (value.is_object()) {
    sink.raw("{");
    bool first = true;
    for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>()) {
      if (sink.full()) return;
      if (!first) sink.raw(",");
      first = false;
      sink.string(key);
      sink.raw(":");
      encode_value(member, sink);
    }
    sink.raw("}");
  } else if (value.is_array()) {
    sink.raw("[");
    bool first = true;
    for (const auto& element : value) {
      if (sink.full()) return;
      if (!first) sink.raw(",");
      first = false;
      encode_value(element, sink);
    }
    sink.raw("]");
  } else if (value.is_string()) {
    sink.string(value.get_ref<const std::string&>());
  } else {
    sink.raw(value.dump());  // a number, true, false or null: as the library writes it
  }
}

// The line from the comma after the id to its end.
template <class Sink>
void encode_rest(std::string_view method, const nlohmann::json& params, Sink& sink) {
  sink.raw(",\"jsonrpc\":\"2.0\",\"method\":");
  sink.string(method);
  sink.raw(",\"params\":");
  // A default-constructed value (what `{}` gives) is null; the request's params are an object.
  if (params.is_null()) {
    sink.raw("{}");
  } else {
    encode_value(params, sink);
  }
  sink.raw("}\n");
}

}  // namespace

std::expected<Request, Failure> Request::encode(std::string_view method,
                                                const nlohmann::json& params) {
  // The line feed is not counted.
  Counter counter(util::max_message_size + 1 - id_room);
  encode_rest(method, params, counter);
  if (counter.full()) {
    return std::unexpected(
        Failure{"usage", "The request would be larger than 256 MiB.", "Pipe in a shorter text."});
  }
  std::string line(id_room + counter.size(), ' ');
  Writer writer(line.data() + id_room);
  encode_rest(method, params, writer);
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
