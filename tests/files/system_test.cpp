#include "files/system.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// The macOS rule driven with played calls, so that it is tried on every system.
TEST(FlushFully, FailedDriveFailsTheFlushARefusalFallsBackToFsync) {
  struct Case {
    int full_flush;  // what F_FULLFSYNC gives
    int fsync;       // what fsync gives, if it is asked
    int result;
    bool fsync_asked;
  };
  const Case cases[] = {
      {0, EIO, 0, false},
      {EIO, 0, EIO, false},
      {ENOSPC, 0, ENOSPC, false},
      {EDQUOT, 0, EDQUOT, false},
      // File systems that refuse the full flush: fsync's outcome, a failure included.
      {ENOTSUP, 0, 0, true},
      {EINVAL, 0, 0, true},
      {ENOTTY, EIO, EIO, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.full_flush));
    int full_flushed = -1;
    int flushed = -1;
    const int result = files::flush_fully(
        7,
        [&](int fd) {
          full_flushed = fd;
          return c.full_flush;
        },
        [&](int fd) {
          flushed = fd;
          return c.fsync;
        });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(full_flushed, 7);
    EXPECT_EQ(flushed, c.fsync_asked ? 7 : -1);
  }
}

}  // namespace
