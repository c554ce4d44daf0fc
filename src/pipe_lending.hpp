#pragma once

#include <cstddef>

#include "rpc/session.hpp"
#include "writer.hpp"

namespace driver {

// Writes the bytes of `result` to `out`. When `out` writes to a pipe (Linux) and the result is
// longer than an Output holds back, the result's pages are lent to the pipe instead of copied
// into it; what the pipe did not take is then written as ever, and that write meets whatever
// stopped the lending and answers it as Output does (waits, drops the rest, or keeps the error).
void write_result_bytes(const rpc::ResultText& result, Writer& out);

// Lends the pages of `result` to the pipe `fd` (vmsplice), until all are lent or a splice fails,
// and gives how many of its leading bytes the pipe took: 0 for a descriptor that is not a pipe
// open for writing, and on macOS, which has no vmsplice.
std::size_t lend_to_pipe(int fd, const rpc::ResultText& result);

}  // namespace driver
