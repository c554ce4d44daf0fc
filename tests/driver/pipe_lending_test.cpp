#include "pipe_lending.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "output.hpp"
#include "support/posix.hpp"

namespace driver {
namespace {

// A result of `text` alone, in a store of its own, as a session hands it out.
rpc::ResultText result_of(const std::string& text) {
  rpc::ReadStore store;
  store.reserve(text.size());
  std::memcpy(store.free_space(), text.data(), text.size());
  store.commit(text.size());
  return {std::move(store), 0, text.size()};
}

// What `fd` holds now, without waiting for more.
std::string read_some(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

using support::OwnedPipe;

TEST(LendToPipe, LendsToAPipeOpenForWritingOnLinux) {
  OwnedPipe pipe;
  const auto result = result_of(R"({"hits":[]})");
#ifdef __linux__
  EXPECT_EQ(lend_to_pipe(pipe.write, result), result.view().size());
  EXPECT_EQ(read_some(pipe.read), result.view());
#else
  EXPECT_EQ(lend_to_pipe(pipe.write, result), 0u);
#endif
}

TEST(LendToPipe, LeavesAPipesReadEndAlone) {
  // vmsplice on the read end would fill the result's memory from the pipe and lose its bytes.
  OwnedPipe pipe;
  ASSERT_EQ(::write(pipe.write, "abc", 3), 3);
  const auto result = result_of("123");
  EXPECT_EQ(lend_to_pipe(pipe.read, result), 0u);
  EXPECT_EQ(result.view(), "123");
  EXPECT_EQ(read_some(pipe.read), "abc");
}

TEST(LendToPipe, LendsNothingToAFile) {
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  EXPECT_EQ(lend_to_pipe(null, result_of("[]")), 0u);
  ::close(null);
}

TEST(WriteResultBytes, ALongResultFollowsWhatTheOutputHeldBack) {
  // Longer than the Output holds back, so it is lent to the pipe on Linux: the bytes written
  // before it must reach the pipe first.
  OwnedPipe pipe;
  const std::string text = "[\"" + std::string(3 * Output::buffer_size, 'x') + "\"]";
  {
    Output out(pipe.write);
    out.write("held ");
    write_result_bytes(result_of(text), out);
    out.write("\n");
  }
  EXPECT_EQ(read_some(pipe.read), "held " + text + "\n");
}

TEST(WriteResultBytes, WritesToAWriterOfAnyKind) {
  StringWriter out;
  write_result_bytes(result_of(R"({"ok":true})"), out);
  EXPECT_EQ(out.text(), R"({"ok":true})");
}

}  // namespace
}  // namespace driver
