#include "rpc/read_store.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace rpc {
namespace {

// The store's block and its size.
struct Block {
  char* data;
  std::size_t capacity;
};

#ifdef __linux__
// A private anonymous mapping of its own, grown by remapping its pages, so a long reply is never
// held twice, and unmapped at the end: no allocator keeps its bookkeeping in it or hands it out
// again, so nothing but the store ever writes into its pages.
Block grown(Block block, std::size_t capacity) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  constexpr std::size_t huge_page = std::size_t{2} << 20;
  std::size_t size = (capacity + page - 1) / page * page;
  // The system places a mapping a whole number of huge pages long on a huge-page boundary; a
  // reply a little longer than the block it doubled from would then take a whole fresh huge
  // page for its last bytes, where off that boundary they land among pages already filled.
  if (size % huge_page == 0) size += page;
  void* data = block.data == nullptr ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                     : ::mremap(block.data, block.capacity, size, MREMAP_MAYMOVE);
  if (data == MAP_FAILED) throw std::bad_alloc();
  return {static_cast<char*>(data), size};
}

void release(Block block) {
  if (block.data != nullptr) ::munmap(block.data, block.capacity);
}
#else
// macOS has no mremap: the C library's block, which realloc grows in place or by remapping the
// pages of a large one.
Block grown(Block block, std::size_t capacity) {
  void* data = std::realloc(block.data, capacity);
  if (data == nullptr) throw std::bad_alloc();
  return {static_cast<char*>(data), capacity};
}

void release(Block block) { std::free(block.data); }
#endif

}  // namespace

util::PageAdvice store_advice(std::size_t capacity) {
  constexpr std::size_t populated_from = std::size_t{64} << 10;
  constexpr std::size_t populated_below = std::size_t{2} << 20;
  constexpr std::size_t huge_past = std::size_t{40} << 20;
  if (capacity < populated_from) return util::PageAdvice::none;
  if (capacity < populated_below) return util::PageAdvice::populate;
  if (capacity > huge_past) return util::PageAdvice::huge;
  return util::PageAdvice::none;
}

ReadStore::ReadStore(ReadStore&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

ReadStore& ReadStore::operator=(ReadStore&& other) noexcept {
  if (this != &other) {
    release({m_data, m_capacity});
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
  }
  return *this;
}

ReadStore::~ReadStore() { release({m_data, m_capacity}); }

void ReadStore::reserve(std::size_t capacity) {
  if (capacity <= m_capacity) return;
  const Block block = grown({m_data, m_capacity}, capacity);
  m_data = block.data;
  m_capacity = block.capacity;
  util::advise_pages(m_data, m_capacity, store_advice(m_capacity));
}

void ReadStore::drop_front(std::size_t count) {
  std::memmove(m_data, m_data + count, m_size - count);
  m_size -= count;
}

}  // namespace rpc
