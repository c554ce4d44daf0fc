#include "rpc/read_store.hpp"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace rpc {

PageAdvice store_advice(std::size_t capacity) {
  constexpr std::size_t populated_below = std::size_t{2} << 20;
  constexpr std::size_t huge_past = std::size_t{40} << 20;
  if (capacity < populated_below) return PageAdvice::populate;
  if (capacity > huge_past) return PageAdvice::huge;
  return PageAdvice::none;
}

ReadStore::ReadStore(ReadStore&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

ReadStore& ReadStore::operator=(ReadStore&& other) noexcept {
  if (this != &other) {
    std::free(m_data);
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
  }
  return *this;
}

ReadStore::~ReadStore() { std::free(m_data); }

void ReadStore::reserve(std::size_t capacity) {
  if (capacity <= m_capacity) return;
  // realloc, not a new block and a copy: the C library grows a large block in place or by
  // remapping its pages, so a long reply is never held twice.
  void* grown = std::realloc(m_data, capacity);
  if (grown == nullptr) throw std::bad_alloc();
  m_data = static_cast<char*>(grown);
  m_capacity = capacity;
  advise_pages(m_data, m_capacity, store_advice(m_capacity));
}

void ReadStore::drop_front(std::size_t count) {
  std::memmove(m_data, m_data + count, m_size - count);
  m_size -= count;
}

}  // namespace rpc
