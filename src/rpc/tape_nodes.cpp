#include "rpc/tape_nodes.hpp"

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "rpc/huge_pages.hpp"

namespace rpc {

static_assert(std::is_trivially_copyable_v<TapeNode>, "nodes are moved by realloc");

TapeNodes::TapeNodes(TapeNodes&& other) noexcept
    : m_nodes(std::exchange(other.m_nodes, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

TapeNodes& TapeNodes::operator=(TapeNodes&& other) noexcept {
  if (this != &other) {
    std::free(m_nodes);
    m_nodes = std::exchange(other.m_nodes, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
  }
  return *this;
}

TapeNodes::~TapeNodes() { std::free(m_nodes); }

void TapeNodes::reserve(std::size_t count) {
  if (count <= m_capacity) return;
  void* grown = std::realloc(static_cast<void*>(m_nodes), count * sizeof(TapeNode));
  if (grown == nullptr) throw std::bad_alloc();
  m_nodes = static_cast<TapeNode*>(grown);
  m_capacity = count;
  advise_huge_pages(m_nodes, count * sizeof(TapeNode));
}

}  // namespace rpc
