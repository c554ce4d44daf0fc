#pragma once

#include <cstddef>
#include <cstdint>

namespace json {

// One value of a scanned text, its offsets into the text; a container's values follow it.
struct TapeNode {
  enum class Kind : std::uint8_t { null, yes, no, string, number, object, array };
  std::uint32_t begin;  // a string's body, inside its quotation marks; else the whole value
  // Where a scalar ends; for a container, the index of the node after it and all inside it.
  std::uint32_t end;
  Kind kind;
  bool escaped;  // a string holding a backslash

  bool is_container() const { return kind == Kind::object || kind == Kind::array; }
};

// The nodes of a tape, nine bytes each: the offsets in one block and the kinds in another, so
// no node carries padding. Both blocks grow by realloc: a large block grows by remapping its
// pages, so the nodes of a long result are never copied nor held twice. Movable, not copyable.
class TapeNodes {
 public:
  TapeNodes() = default;
  TapeNodes(TapeNodes&& other) noexcept;
  TapeNodes& operator=(TapeNodes&& other) noexcept;
  TapeNodes(const TapeNodes&) = delete;
  TapeNodes& operator=(const TapeNodes&) = delete;
  ~TapeNodes();

  std::size_t size() const { return m_size; }
  TapeNode operator[](std::size_t index) const {
    const std::uint8_t kind = m_kinds[index];
    return {m_spans[index].begin, m_spans[index].end, static_cast<TapeNode::Kind>(kind & kind_bits),
            (kind & escaped_bit) != 0};
  }
  // The index of the node after the value at `index` and everything inside it.
  std::uint32_t after(std::uint32_t index) const {
    const auto kind = static_cast<TapeNode::Kind>(m_kinds[index] & kind_bits);
    const bool container = kind == TapeNode::Kind::object || kind == TapeNode::Kind::array;
    return container ? m_spans[index].end : index + 1;
  }

  // Makes room for `count` nodes in all. Throws std::bad_alloc.
  void reserve(std::size_t count);
  // Throws std::bad_alloc.
  void push_back(const TapeNode& node) {
    if (m_size == m_capacity) reserve(m_capacity == 0 ? 64 : m_capacity * 2);
    m_spans[m_size] = {node.begin, node.end};
    m_kinds[m_size] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(node.kind) |
                                                (node.escaped ? escaped_bit : 0));
    ++m_size;
  }
  // Sets where the node at `index` ends (for a container: the index after it).
  void set_end(std::size_t index, std::uint32_t end) { m_spans[index].end = end; }

 private:
  struct Span {
    std::uint32_t begin;
    std::uint32_t end;
  };
  static constexpr std::uint8_t kind_bits = 0x7f;
  static constexpr std::uint8_t escaped_bit = 0x80;

  Span* m_spans = nullptr;
  std::uint8_t* m_kinds = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

}  // namespace json
