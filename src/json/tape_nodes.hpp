#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace json {

// One value of a scanned text, its offsets into the text; a container's values follow it.
struct TapeNode {
  enum class Kind : std::uint8_t { null, yes, no, string, number, object, array };
  std::uint32_t begin;  // a string's body, inside its quotation marks; else the whole value
  // Where a scalar ends; for a container, the index of the node after it and all inside it.
  std::uint32_t end;
  Kind kind;
  bool escaped;  // a string holding a backslash

  static bool is_container(Kind kind) { return kind == Kind::object || kind == Kind::array; }
  bool is_container() const { return is_container(kind); }
};

// The nodes of a tape, six bytes each: where each begins in one block, and in another sixteen
// bits holding its kind, whether it holds escapes and its extent (a scalar's length in bytes, a
// container's count of nodes with all inside it); the rare extent too long for its twelve bits
// is kept aside. A tape is most of what text mode takes beyond the result itself, and results
// hold a node every ten or twenty bytes. Both blocks grow by realloc, so the nodes of a long
// result are never copied nor held twice. Movable, not copyable.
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
    const std::uint16_t packed = m_packed[index];
    const TapeNode::Kind kind = this->kind(index);
    const std::uint32_t begin = m_begins[index];
    const std::uint32_t extent = extent_of(index, packed);
    return {
        begin,
        TapeNode::is_container(kind) ? static_cast<std::uint32_t>(index) + extent : begin + extent,
        kind, (packed & escaped_bit) != 0};
  }
  TapeNode::Kind kind(std::size_t index) const {
    return static_cast<TapeNode::Kind>(m_packed[index] >> kind_shift);
  }
  // The index of the node after the value at `index` and everything inside it.
  std::uint32_t after(std::uint32_t index) const {
    return TapeNode::is_container(kind(index)) ? index + extent_of(index, m_packed[index])
                                               : index + 1;
  }

  // Makes room for `count` nodes in all. Throws std::bad_alloc.
  void reserve(std::size_t count);
  // A container's end is set once it closes (set_end); until then it reads as empty. Throws
  // std::bad_alloc.
  void push_back(const TapeNode& node) {
    if (m_size == m_capacity) reserve(m_capacity == 0 ? 64 : m_capacity * 2);
    const bool container = node.is_container();
    m_begins[m_size] = node.begin;
    m_packed[m_size] = static_cast<std::uint16_t>((static_cast<unsigned>(node.kind) << kind_shift) |
                                                  (node.escaped ? escaped_bit : 0));
    set_extent(m_size, container ? 1 : node.end - node.begin);
    ++m_size;
  }
  // Sets where the node at `index` ends (for a container: the index after it).
  void set_end(std::size_t index, std::uint32_t end) {
    set_extent(index, end - static_cast<std::uint32_t>(index));
  }

 private:
  static constexpr unsigned kind_shift = 13;
  static constexpr std::uint16_t escaped_bit = 1u << 12;
  static constexpr std::uint16_t extent_bits = escaped_bit - 1;
  // The extent that says the node's own is kept aside.
  static constexpr std::uint16_t long_extent = extent_bits;

  std::uint32_t extent_of(std::size_t index, std::uint16_t packed) const {
    const std::uint16_t extent = packed & extent_bits;
    return extent != long_extent ? extent : kept_extent(index);
  }
  std::uint32_t kept_extent(std::size_t index) const;
  void set_extent(std::size_t index, std::uint32_t extent) {
    const std::uint16_t flags = m_packed[index] & static_cast<std::uint16_t>(~extent_bits);
    if (extent >= long_extent) {
      keep_extent(index, extent);
      extent = long_extent;
    }
    m_packed[index] = static_cast<std::uint16_t>(flags | extent);
  }
  void keep_extent(std::size_t index, std::uint32_t extent);

  std::uint32_t* m_begins = nullptr;
  std::uint16_t* m_packed = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
  std::unordered_map<std::uint32_t, std::uint32_t> m_long_extents;
};

}  // namespace json
