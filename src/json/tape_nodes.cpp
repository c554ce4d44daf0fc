#include "json/tape_nodes.hpp"

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "util/page_advice.hpp"

namespace json {
namespace {

// The block at `block` grown to `count` elements of type T, by realloc. Throws std::bad_alloc.
template <typename T>
T* grown(T* block, std::size_t count) {
  static_assert(std::is_trivially_copyable_v<T>, "blocks are moved by realloc");
  void* moved = std::realloc(static_cast<void*>(block), count * sizeof(T));
  if (moved == nullptr) throw std::bad_alloc();
  util::advise_huge_pages(moved, count * sizeof(T));
  return static_cast<T*>(moved);
}

}  // namespace

TapeNodes::TapeNodes(TapeNodes&& other) noexcept
    : m_begins(std::exchange(other.m_begins, nullptr)),
      m_packed(std::exchange(other.m_packed, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_long_extents(std::move(other.m_long_extents)) {}

TapeNodes& TapeNodes::operator=(TapeNodes&& other) noexcept {
  if (this != &other) {
    std::free(m_begins);
    std::free(m_packed);
    m_begins = std::exchange(other.m_begins, nullptr);
    m_packed = std::exchange(other.m_packed, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_long_extents = std::move(other.m_long_extents);
  }
  return *this;
}

TapeNodes::~TapeNodes() {
  std::free(m_begins);
  std::free(m_packed);
}

void TapeNodes::reserve(std::size_t count) {
  if (count <= m_capacity) return;
  // A block is replaced only once grown, and the capacity only once both are: a failure leaves
  // the nodes as they were.
  m_begins = grown(m_begins, count);
  m_packed = grown(m_packed, count);
  m_capacity = count;
}

std::uint32_t TapeNodes::kept_extent(std::size_t index) const {
  return m_long_extents.at(static_cast<std::uint32_t>(index));
}

void TapeNodes::keep_extent(std::size_t index, std::uint32_t extent) {
  m_long_extents.insert_or_assign(static_cast<std::uint32_t>(index), extent);
}

}  // namespace json
