#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/decoded_strings.hpp"
#include "json/json_scan.hpp"
#include "json/tape_nodes.hpp"

namespace json {

class Tape;
class List;

// One value of a result, read in place from the result's text. A default Value is null: what a
// missing member, or a result that can't be read, reads as.
class Value {
 public:
  Value() = default;

  bool is_null() const;
  bool is_object() const;
  bool is_array() const;
  bool is_string() const;
  bool is_true() const;
  // The unescaped text of a string (NUL kept, each unpaired surrogate as U+FFFD); else empty.
  std::string_view string() const;
  // A string's text as the result holds it, between its quotation marks, and whether it holds
  // escapes; else empty. For unescaping straight into a buffer, so nothing is kept for it.
  struct Body {
    std::string_view text;
    bool escaped = false;
  };
  Body body() const;
  // A non-negative integer of at most 64 bits written without sign, fraction or exponent.
  std::optional<std::uint64_t> count() const;
  // The member `key` of an object, keys compared unescaped, the later of duplicates; else null.
  Value member(std::string_view key) const;
  // Whether this is an object with a member `key`, whatever its value.
  bool has_member(std::string_view key) const;
  // The members `keys` (all different), each as member() reads it, found in one walk over the
  // object's members.
  template <std::size_t N>
  std::array<Value, N> members(const std::array<std::string_view, N>& keys) const {
    std::array<Value, N> found;
    find_all(keys.data(), found.data(), N);
    return found;
  }
  // The elements of an array, in order; else none.
  List elements() const;
  // Whether this value is in the result: false for a member not found (which reads as null).
  bool found() const { return m_tape != nullptr; }
  // This value as the JSON library holds it, numbers read as the library reads them.
  nlohmann::json json() const;

 private:
  friend class Tape;
  friend class List;
  Value(const Tape* tape, std::uint32_t index) : m_tape(tape), m_index(index) {}
  // The kind of the node, a default Value's being null, so no check reads past a missing tape.
  TapeNode::Kind kind() const;
  // The index of the value of the last member named `key`, if any.
  std::optional<std::uint32_t> find(std::string_view key) const;
  // Sets found[i] to the member keys[i], for each of the `count` keys, in one walk.
  void find_all(const std::string_view* keys, Value* found, std::size_t count) const;

  const Tape* m_tape = nullptr;
  std::uint32_t m_index = 0;
};

// The elements of an array, walked in order.
class List {
 public:
  class Iterator {
   public:
    Value operator*() const { return Value(m_tape, m_index); }
    Iterator& operator++();
    bool operator==(const Iterator&) const = default;

   private:
    friend class List;
    Iterator(const Tape* tape, std::uint32_t index) : m_tape(tape), m_index(index) {}
    const Tape* m_tape;
    std::uint32_t m_index;
  };

  List() = default;
  Iterator begin() const { return {m_tape, m_first}; }
  Iterator end() const { return {m_tape, m_end}; }
  bool empty() const { return m_first == m_end; }
  std::size_t size() const;

 private:
  friend class Value;
  List(const Tape* tape, std::uint32_t first, std::uint32_t end)
      : m_tape(tape), m_first(first), m_end(end) {}
  const Tape* m_tape = nullptr;
  std::uint32_t m_first = 0;
  std::uint32_t m_end = 0;
};

// Every value of a result text as a node with offsets into the text, in text order, put down by
// the scanner in its one pass, so reading a member costs a walk over its siblings and a string
// is unescaped only when it is read. The text must outlive the tape; a tape is not moved once
// values are taken from it.
class Tape {
 public:
  // The tape of `text`, or none when the text can't be read as a result: not exactly one JSON
  // value, or nested deeper than max_depth. A number too large for a double reads as null.
  static std::optional<Tape> read(std::string_view text);
  // The tape of the value at index `root` of `nodes`, which the scanner put down for `text`
  // (a reply line, say), when that value nests no deeper than max_depth.
  static Tape of(std::string_view text, TapeNodes nodes, std::uint32_t root);

  Value root() const { return Value(this, m_root); }

 private:
  friend class Value;
  friend class List;
  using Node = TapeNode;

  Tape(std::string_view text, TapeNodes nodes, std::uint32_t root)
      : m_text(text), m_nodes(std::move(nodes)), m_root(root) {}
  // The text inside a string's quotation marks, escapes as they are.
  std::string_view body_of(const Node& node) const {
    return {m_text.data() + node.begin, node.end - node.begin};
  }
  std::string_view string_of(const Node& node) const;
  // The unescaped text of the object key `name`: in the result's text, or, when it holds
  // escapes, in `scratch`, which is not kept.
  std::string_view name_of(const Node& name, std::string& scratch) const {
    return name.escaped ? unescaped_name(name, scratch) : body_of(name);
  }
  std::string_view unescaped_name(const Node& name, std::string& scratch) const;

  std::string_view m_text;
  TapeNodes m_nodes;
  std::uint32_t m_root;
  mutable DecodedStrings m_decoded;  // strings read so far that held escapes
};

// Inline: the renderer asks these of every member it shows.
inline TapeNode::Kind Value::kind() const {
  return m_tape == nullptr ? TapeNode::Kind::null : m_tape->m_nodes.kind(m_index);
}
inline bool Value::is_null() const { return kind() == TapeNode::Kind::null; }
inline bool Value::is_object() const { return kind() == TapeNode::Kind::object; }
inline bool Value::is_array() const { return kind() == TapeNode::Kind::array; }
inline bool Value::is_string() const { return kind() == TapeNode::Kind::string; }
inline bool Value::is_true() const { return kind() == TapeNode::Kind::yes; }

inline Value::Body Value::body() const {
  if (!is_string()) return {};
  const Tape::Node node = m_tape->m_nodes[m_index];
  return {m_tape->body_of(node), node.escaped};
}

inline List Value::elements() const {
  if (!is_array()) return {};
  return List(m_tape, m_index + 1, m_tape->m_nodes[m_index].end);
}

inline List::Iterator& List::Iterator::operator++() {
  m_index = m_tape->m_nodes.after(m_index);
  return *this;
}

}  // namespace json
