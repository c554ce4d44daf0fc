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
    : m_spans(std::exchange(other.m_spans, nullptr)),
      m_kinds(std::exchange(other.m_kinds, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

TapeNodes& TapeNodes::operator=(TapeNodes&& other) noexcept {
  if (this != &other) {
    std::free(m_spans);
    std::free(m_kinds);
    m_spans = std::exchange(other.m_spans, nullptr);
    m_kinds = std::exchange(other.m_kinds, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
  }
  return *this;
}

TapeNodes::~TapeNodes() {
  std::free(m_spans);
  std::free(m_kinds);
}

void TapeNodes::reserve(std::size_t count) {
  if (count <= m_capacity) return;
  // A block is replaced only once grown, and the capacity only once both are: a failure leaves
  // the nodes as they were.
  m_spans = grown(m_spans, count);
  m_kinds = grown(m_kinds, count);
  m_capacity = count;
}

}  // namespace json
