#include "rpc/huge_pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace rpc {

void advise_huge_pages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE  // Linux; macOS has no such advice
  // A block no larger than this stays on ordinary pages: asking for huge pages costs every
  // call, and pays only for a large block.
  constexpr std::size_t small_part = std::size_t{2} << 20;
  if (size <= small_part) return;
  // The whole block, not only its part past the first 2 MiB: advice on a part splits the
  // mapping in two, and the C library can then no longer grow it by remapping, but copies.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t from = begin / page * page;
  const std::uintptr_t to = (begin + size + page - 1) / page * page;
  ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace rpc
