#include "output.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "support/posix.hpp"

namespace driver {
namespace {

using support::OwnedPipe;

TEST(Output, NonBlockingDescriptorIsWrittenInFull) {
  OwnedPipe pipe;
  ::fcntl(pipe.write, F_SETFL, ::fcntl(pipe.write, F_GETFL) | O_NONBLOCK);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe.read, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  });
  const std::string text(1 << 20, 'o');
  {
    Output out(pipe.write);
    out.write("start ");
    out.write(text);
    out.write("\n");
    out.flush();
    EXPECT_EQ(out.error(), 0);
  }
  pipe.close_write();
  reader.join();
  EXPECT_EQ(received, "start " + text + "\n");
}

// The error kept after writing to `device` opened with `flags`; -1 when it can't be opened.
int error_writing_to(const char* device, int flags) {
  const int fd = ::open(device, flags | O_CLOEXEC);
  if (fd < 0) return -1;
  int error = 0;
  {
    Output out(fd);
    out.write("result\n");
    out.flush();
    error = out.error();
  }
  ::close(fd);
  return error;
}

TEST(Output, FullDeviceIsKeptAsTheError) {
  const int error = error_writing_to("/dev/full", O_WRONLY);
  if (error < 0)
    GTEST_SKIP() << "no /dev/full here (macOS has none); the next test fails a write anywhere";
  EXPECT_EQ(error, ENOSPC);
}

TEST(Output, DescriptorOpenOnlyForReadingIsKeptAsTheError) {
  EXPECT_EQ(error_writing_to("/dev/null", O_RDONLY), EBADF);
}

TEST(Output, ReaderThatLeftIsNoError) {
  OwnedPipe pipe;
  pipe.close_read();
  // The program ignores the signal from its start; so does this test while it writes.
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  Output out(pipe.write);
  out.write("result\n");
  out.flush();
  ::signal(SIGPIPE, previous);
  EXPECT_EQ(out.error(), 0);
}

// A descriptor played through Output's calls. Each write answers with the next error queued
// (EAGAIN: it would block), or takes everything once none is left; each poll answers with the
// next result queued. Every call is logged, one word each.
class PlayedDescriptor {
 public:
  struct Poll {
    int result;
    short revents;
    int error;
  };

  PlayedDescriptor(std::deque<int> write_errors, std::deque<Poll> polls)
      : m_write_errors(std::move(write_errors)), m_polls(std::move(polls)) {}

  OutputCalls calls() {
    return {[this](int, const char* bytes, std::size_t size) -> ssize_t {
              if (m_write_errors.empty()) {
                m_log += "wrote ";
                m_taken.append(bytes, size);
                return static_cast<ssize_t>(size);
              }
              errno = m_write_errors.front();
              m_write_errors.pop_front();
              m_log += errno == EAGAIN ? "blocked " : "failed ";
              return -1;
            },
            [this](pollfd& ready) {
              m_log += "poll ";
              if (m_polls.empty()) {
                ADD_FAILURE() << "polled once too often";
                return -1;
              }
              const Poll poll = m_polls.front();
              m_polls.pop_front();
              ready.revents = poll.revents;
              errno = poll.error;
              return poll.result;
            },
            [this] { m_log += "pause "; }};
  }

  const std::string& log() const { return m_log; }
  const std::string& taken() const { return m_taken; }

 private:
  std::deque<int> m_write_errors;
  std::deque<Poll> m_polls;
  std::string m_log;
  std::string m_taken;
};

// What writing "result\n" and flushing, then "more" and flushing, does on `descriptor`.
int write_twice(PlayedDescriptor& descriptor) {
  Output out(1, descriptor.calls());
  out.write("result\n");
  out.flush();
  out.write("more");
  out.flush();
  return out.error();
}

TEST(Output, HoldsWhatFitsAndWritesALargerPieceStraightAfterWhatIsHeld) {
  const std::string buffer_full(Output::buffer_size, 'f');
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string log;  // before the flush on destruction
  };
  const Case cases[] = {
      {"small pieces", {"result", "\n"}, ""},
      {"pieces that fill the buffer exactly", {buffer_full.substr(1), "x"}, ""},
      {"a piece past what is left", {"result", buffer_full}, "wrote wrote "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayedDescriptor descriptor({}, {});
    std::string written;
    {
      Output out(1, descriptor.calls());
      for (const std::string& piece : c.pieces) {
        out.write(piece);
        written += piece;
      }
      EXPECT_EQ(descriptor.log(), c.log);
    }
    EXPECT_EQ(descriptor.taken(), written);
  }
}

TEST(Output, WaitsWherePollCanAndPausesBetweenTriesWhereItCant) {
  using Poll = PlayedDescriptor::Poll;
  const Poll writable{1, POLLOUT, 0};
  const Poll device{1, POLLNVAL, 0};  // macOS: poll doesn't support the device
  const Poll failing{1, POLLOUT | POLLERR, 0};
  const Poll no_memory{-1, 0, ENOMEM};
  const Poll interrupted{-1, 0, EINTR};
  struct Case {
    const char* name;
    std::deque<Poll> polls;  // one for each write that would block
    std::string log;
  };
  const Case cases[] = {
      {"writable", {writable}, "blocked poll wrote wrote "},
      {"a device poll can't wait on",
       {device, device, device},
       "blocked poll pause blocked poll pause blocked poll pause wrote wrote "},
      {"an error on the descriptor", {failing}, "blocked poll pause wrote wrote "},
      {"poll failed", {no_memory}, "blocked poll pause wrote wrote "},
      {"poll interrupted", {interrupted, writable}, "blocked poll blocked poll wrote wrote "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayedDescriptor descriptor(std::deque<int>(c.polls.size(), EAGAIN), c.polls);
    EXPECT_EQ(write_twice(descriptor), 0);
    EXPECT_EQ(descriptor.log(), c.log);
    EXPECT_EQ(descriptor.taken(), "result\nmore");
  }
}

TEST(Output, ErrorAfterAPauseKeepsItsMeaningAndDropsTheRest) {
  struct Case {
    int write_error;
    int kept;  // a broken pipe is no error; any other is kept
  };
  for (const Case c : {Case{EPIPE, 0}, Case{EIO, EIO}}) {
    SCOPED_TRACE(c.write_error);
    PlayedDescriptor descriptor({EAGAIN, c.write_error}, {{1, POLLNVAL, 0}});
    EXPECT_EQ(write_twice(descriptor), c.kept);
    EXPECT_EQ(descriptor.log(), "blocked poll pause failed ");
    EXPECT_EQ(descriptor.taken(), "");
  }
}

TEST(OutputFailure, NamesTheSystemError) {
  const rpc::Failure failure = output_failure(ENOSPC);
  EXPECT_EQ(failure.code, "internal");
  EXPECT_EQ(failure.message, "Couldn't write the output: No space left on device (os error 28).");
  EXPECT_EQ(failure.hint, std::nullopt);
}

}  // namespace
}  // namespace driver
