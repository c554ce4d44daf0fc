#include "output.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <thread>

namespace {

// A pipe whose ends close with the test.
struct Pipe {
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  int read = -1;
  int write = -1;
};

TEST(Output, NonBlockingDescriptorIsWrittenInFull) {
  Pipe pipe;
  ASSERT_GE(pipe.write, 0);
  ::fcntl(pipe.write, F_SETFL, ::fcntl(pipe.write, F_GETFL) | O_NONBLOCK);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe.read, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  });
  const std::string text(1 << 20, 'o');
  {
    Output buffer(pipe.write);
    std::ostream out(&buffer);
    out << "start ";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out << '\n';
    out.flush();
    EXPECT_EQ(buffer.error(), 0);
  }
  ::close(pipe.write);
  pipe.write = -1;
  reader.join();
  EXPECT_EQ(received, "start " + text + "\n");
}

TEST(Output, FullDeviceIsKeptAsTheError) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  Output buffer(full);
  std::ostream out(&buffer);
  out << "result\n";
  out.flush();
  EXPECT_EQ(buffer.error(), ENOSPC);
  ::close(full);
}

TEST(Output, ReaderThatLeftIsNoError) {
  Pipe pipe;
  ASSERT_GE(pipe.write, 0);
  ::close(pipe.read);
  pipe.read = -1;
  // The program ignores the signal from its start; so does this test while it writes.
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  Output buffer(pipe.write);
  std::ostream out(&buffer);
  out << "result\n";
  out.flush();
  ::signal(SIGPIPE, previous);
  EXPECT_EQ(buffer.error(), 0);
}

TEST(OutputFailure, NamesTheSystemError) {
  const rpc::Failure failure = output_failure(ENOSPC);
  EXPECT_EQ(failure.code, "internal");
  EXPECT_EQ(failure.message, "Couldn't write the output: No space left on device (os error 28).");
  EXPECT_EQ(failure.hint, std::nullopt);
}

}  // namespace
