#include "json/tape.hpp"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "json/json_reader.hpp"
#include "json/json_scan.hpp"
#include "json/unescape.hpp"
#include "json/whole_number.hpp"

namespace json {
namespace {

// The number `token` as the JSON library reads it: an integer that fits 64 bits as one (signed
// when it has a sign), anything else as a double.
nlohmann::json number_json(std::string_view token) {
  const std::string copy(token);
  const bool integer = token.find_first_of(".eE") == std::string_view::npos;
  if (integer) {
    errno = 0;
    if (token.front() == '-') {
      const long long value = std::strtoll(copy.c_str(), nullptr, 10);
      if (errno == 0) return static_cast<std::int64_t>(value);
    } else {
      const unsigned long long value = std::strtoull(copy.c_str(), nullptr, 10);
      if (errno == 0) return static_cast<std::uint64_t>(value);
    }
  }
  return std::strtod(copy.c_str(), nullptr);
}

// Whether `a` and `b` hold the same bytes. Member names are short and most differ from the key
// sought in their first bytes ("page" and "path", "text" and "task"): compared byte by byte,
// which spares calling memcmp for each.
bool same_bytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Tape> Tape::read(std::string_view text) {
  // Offsets are 32 bits: a result past 4 GiB can't be read, as it never fit in memory as a tree.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  TapeNodes nodes;
  // Results hold a value every ten or twenty bytes: room for most of them at once spares growing
  // step by step, and room not written costs no memory.
  nodes.reserve(text.size() / 8 + 1);
  const auto depth = scan_json(text, {.tape = &nodes});
  if (!depth || *depth > static_cast<std::size_t>(max_depth)) return std::nullopt;
  return Tape(text, std::move(nodes), 0);
}

Tape Tape::of(std::string_view text, TapeNodes nodes, std::uint32_t root) {
  return Tape(text, std::move(nodes), root);
}

std::string_view Tape::string_of(const Node& node) const {
  return node.escaped ? m_decoded.keep(body_of(node)) : body_of(node);
}

std::string_view Tape::unescaped_name(const Node& name, std::string& scratch) const {
  scratch.clear();
  append_unescaped(body_of(name), scratch);
  return scratch;
}

std::string_view Value::string() const {
  if (!is_string()) return {};
  return m_tape->string_of(m_tape->m_nodes[m_index]);
}

std::optional<std::uint64_t> Value::count() const {
  if (kind() != TapeNode::Kind::number) return std::nullopt;
  const Tape::Node node = m_tape->m_nodes[m_index];
  // "-0" is signed, and fractions, exponents and integers past 64 bits read as doubles.
  return whole_number(m_tape->m_text.substr(node.begin, node.end - node.begin));
}

std::optional<std::uint32_t> Value::find(std::string_view key) const {
  if (!is_object()) return std::nullopt;
  const auto& nodes = m_tape->m_nodes;
  std::string scratch;
  std::optional<std::uint32_t> found;
  for (std::uint32_t at = m_index + 1; at < nodes[m_index].end; at = nodes.after(at + 1)) {
    if (same_bytes(m_tape->name_of(nodes[at], scratch), key)) found = at + 1;
  }
  return found;
}

void Value::find_all(const std::string_view* keys, Value* found, std::size_t count) const {
  if (!is_object()) return;
  const auto& nodes = m_tape->m_nodes;
  std::string scratch;
  const std::uint32_t end = nodes[m_index].end;
  // Members mostly come in the order of the keys sought: a name is tried first against the key
  // after the one the name before it matched, so most match at the first try.
  std::size_t next = 0;
  for (std::uint32_t at = m_index + 1; at < end; at = nodes.after(at + 1)) {
    const std::string_view name = m_tape->name_of(nodes[at], scratch);
    for (std::size_t tried = 0, i = next; tried < count; ++tried) {
      const std::size_t following = i + 1 == count ? 0 : i + 1;
      if (same_bytes(name, keys[i])) {
        found[i] = Value(m_tape, at + 1);
        next = following;
        break;  // the keys sought differ, so no other can match
      }
      i = following;
    }
  }
}

Value Value::member(std::string_view key) const {
  const auto found = find(key);
  return found ? Value(m_tape, *found) : Value();
}

bool Value::has_member(std::string_view key) const { return find(key).has_value(); }

nlohmann::json Value::json() const {
  if (m_tape == nullptr) return nullptr;
  const Tape::Node& node = m_tape->m_nodes[m_index];
  switch (node.kind) {
    case Tape::Node::Kind::null: return nullptr;
    case Tape::Node::Kind::yes: return true;
    case Tape::Node::Kind::no: return false;
    case Tape::Node::Kind::string: return std::string(string());
    case Tape::Node::Kind::number:
      return number_json(m_tape->m_text.substr(node.begin, node.end - node.begin));
    case Tape::Node::Kind::array: {
      auto array = nlohmann::json::array();
      for (const Value element : elements()) array.push_back(element.json());
      return array;
    }
    case Tape::Node::Kind::object: break;
  }
  auto object = nlohmann::json::object();
  const auto& nodes = m_tape->m_nodes;
  for (std::uint32_t at = m_index + 1; at < node.end; at = nodes.after(at + 1)) {
    object[std::string(Value(m_tape, at).string())] = Value(m_tape, at + 1).json();
  }
  return object;
}

std::size_t List::size() const {
  std::size_t n = 0;
  for (auto it = begin(); it != end(); ++it) ++n;
  return n;
}

}  // namespace json
