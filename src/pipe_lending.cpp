#include "pipe_lending.hpp"

#include <fcntl.h>
#include <sys/uio.h>

#include <cerrno>
#include <string_view>

#include "output.hpp"

namespace driver {

void write_result_bytes(const rpc::ResultText& result, Writer& out) {
  std::string_view rest = result.view();
  // A result the Output holds back goes out with its line feed in one write, fewer calls than
  // lending it would take.
  if (out.fd() >= 0 && rest.size() > Output::buffer_size) {
    out.flush();  // what is held back goes before the lent bytes
    rest.remove_prefix(lend_to_pipe(out.fd(), result));
  }
  out.write(rest);
}

std::size_t lend_to_pipe([[maybe_unused]] int fd, [[maybe_unused]] const rpc::ResultText& result) {
#ifdef __linux__
  // The pipe keeps references to the pages, not copies, until its reader takes them, maybe after
  // this process has ended: a page written after the splice would change bytes already "sent".
  // The store's pages are never written again once they hold a result, and are unmapped, not
  // handed back to an allocator that would write into them. They are not gifted
  // (SPLICE_F_GIFT), which would let the reader move them into a file and asks for whole pages.
  static_assert(rpc::ReadStore::own_mapping, "only a mapping of the store's own may be lent");
  // vmsplice on a descriptor open for reading only fills the memory from the pipe instead.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return 0;
  const std::string_view bytes = result.view();
  std::size_t lent = 0;
  // A full pipe makes vmsplice wait, even on a non-blocking descriptor, as Output waits there; it
  // returns short when the pipe filled before all was lent.
  while (lent < bytes.size()) {
    iovec rest{const_cast<char*>(bytes.data() + lent), bytes.size() - lent};
    const ssize_t n = ::vmsplice(fd, &rest, 1, 0);
    if (n > 0) {
      lent += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return lent;
#else
  return 0;  // macOS has no vmsplice: the result is written
#endif
}

}  // namespace driver
