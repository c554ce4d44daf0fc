#include "util/page_advice.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace util {
namespace {

#ifdef __linux__
// The madvise code for `advice`, or -1 where there is none to give (or the headers lack it).
int advice_code(PageAdvice advice) {
  switch (advice) {
    case PageAdvice::none: return -1;
    case PageAdvice::populate:
#ifdef MADV_POPULATE_WRITE  // Linux 5.14 and later
      return MADV_POPULATE_WRITE;
#else
      return -1;
#endif
    case PageAdvice::huge: return MADV_HUGEPAGE;
  }
  return -1;
}
#endif

}  // namespace

void advise_pages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t size,
                  [[maybe_unused]] PageAdvice advice) {
#ifdef __linux__
  const int code = advice_code(advice);
  if (code < 0 || size == 0) return;
  // The whole block, not only a part of it: advice on a part splits the mapping in two, and the
  // C library can then no longer grow it by remapping, but copies.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t from = begin / page * page;
  const std::uintptr_t to = (begin + size + page - 1) / page * page;
  // The result is ignored: an older kernel answers EINVAL to an advice it does not know, and the
  // block then fills as it would have without it.
  ::madvise(reinterpret_cast<void*>(from), to - from, code);
#else
  // macOS has neither advice: the block fills page by page.
#endif
}

void advise_huge_pages(const void* data, std::size_t size) {
  // Asking for huge pages costs every call, and pays only for a large block.
  constexpr std::size_t small_block = std::size_t{2} << 20;
  advise_pages(data, size, size > small_block ? PageAdvice::huge : PageAdvice::none);
}

}  // namespace util
