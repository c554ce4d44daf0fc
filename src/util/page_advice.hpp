#pragma once

#include <cstddef>

namespace util {

// What to ask of the system for the pages of a block about to be filled.
enum class PageAdvice {
  none,
  // Fault every page in now, in one call, instead of one fault per page as it is filled.
  populate,
  // Back the block with huge pages, so filling it takes a fault per 2 MiB instead of per page.
  huge,
};

// Gives `advice` for the pages of the block [data, data + size). Only advice: a refusal, or a
// system without it (macOS has neither), leaves the block as it is. Never fails.
void advise_pages(const void* data, std::size_t size, PageAdvice advice);

// Huge pages for a block larger than 2 MiB, nothing for a smaller one.
void advise_huge_pages(const void* data, std::size_t size);

}  // namespace util
