#pragma once

#include <cstddef>
#include <cstdint>

namespace rpc {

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

// The nodes of a tape, in one block that grows by realloc: a large block grows by remapping its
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
  const TapeNode& operator[](std::size_t index) const { return m_nodes[index]; }
  TapeNode& operator[](std::size_t index) { return m_nodes[index]; }
  // The index of the node after the value at `index` and everything inside it.
  std::uint32_t after(std::uint32_t index) const {
    const TapeNode& node = m_nodes[index];
    return node.is_container() ? node.end : index + 1;
  }

  // Makes room for `count` nodes in all. Throws std::bad_alloc.
  void reserve(std::size_t count);
  // Throws std::bad_alloc.
  void push_back(const TapeNode& node) {
    if (m_size == m_capacity) reserve(m_capacity == 0 ? 64 : m_capacity * 2);
    m_nodes[m_size++] = node;
  }

 private:
  TapeNode* m_nodes = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

}  // namespace rpc
