#include "rpc/read_store.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace rpc {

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
  advise_huge_pages();
}

void ReadStore::drop_front(std::size_t count) {
  std::memmove(m_data, m_data + count, m_size - count);
  m_size -= count;
}

void ReadStore::advise_huge_pages() {
#ifdef MADV_HUGEPAGE  // Linux; macOS has no such advice
  // A store no larger than this stays on ordinary pages: asking for huge pages costs every
  // call, and pays only for a large reply.
  constexpr std::size_t small_part = std::size_t{2} << 20;
  if (m_capacity <= small_part) return;
  // The whole block, not only its part past the first 2 MiB: advice on a part splits the
  // mapping in two, and the C library can then no longer grow it by remapping, but copies.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(m_data);
  const std::uintptr_t from = begin / page * page;
  const std::uintptr_t to = (begin + m_capacity + page - 1) / page * page;
  // Only advice: a refusal leaves the store on ordinary pages.
  ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace rpc
