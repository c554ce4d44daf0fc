#pragma once

#include <cstddef>

namespace rpc {

// Asks the system to back the block [data, data + size) with huge pages when it is larger than
// 2 MiB, so filling it takes a fault per 2 MiB instead of one per page. Only advice: a refusal,
// or a system without it (macOS), leaves the block on ordinary pages. Never fails.
void advise_huge_pages(const void* data, std::size_t size);

}  // namespace rpc
