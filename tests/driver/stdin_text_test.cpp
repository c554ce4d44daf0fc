#include "stdin_text.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace driver {
namespace {

// The outcome of reading `input` piped in, for `set -`.
std::expected<std::string, rpc::Failure> piped(std::string_view input) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(fds[1]);
  auto text = read_stdin_text("set", false, fds[0]);
  ::close(fds[0]);
  return text;
}

TEST(StdinText, RemovesOneLineEndingOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a", "a"},
      {"a\n", "a"},
      {"a\n\n", "a\n"},
      {"a\r\n", "a"},
      {"a\r\n\r\n", "a\r\n"},
      {"a\r", "a\r"},
      {"  first\nsecond\n", "  first\nsecond"},
  };
  for (const auto& [input, text] : cases) {
    auto got = piped(input);
    ASSERT_TRUE(got) << got.error().message;
    EXPECT_EQ(*got, text);
  }
}

TEST(StdinText, BlankInputIsRefused) {
  for (std::string_view input : {"", "\n", "\r\n", "  \n", "\t \u00a0\u3000\u2028\n"}) {
    auto got = piped(input);
    ASSERT_FALSE(got) << testing::PrintToString(std::string(input));
    EXPECT_EQ(got.error().code, "usage");
    EXPECT_EQ(got.error().message, "No text on stdin.");
    EXPECT_EQ(got.error().hint, "Run: olvek set --help");
  }
  EXPECT_TRUE(piped("\u200b"));  // a zero-width space is not white space
}

TEST(StdinText, NotUtf8) {
  auto got = piped("caf\xe9\n");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, "Couldn't read stdin: stream did not contain valid UTF-8.");
  EXPECT_EQ(got.error().hint, "Pass the text as UTF-8.");
}

TEST(StdinText, ReadErrorNamesTheSystemError) {
  const int folder = ::open("/", O_RDONLY | O_DIRECTORY);
  auto got = read_stdin_text("append", false, folder);
  ::close(folder);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, "Couldn't read stdin: Is a directory (os error 21).");
}

TEST(StdinText, TerminalIsNotRead) {
  auto got = read_stdin_text("append", true, -1);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().message, "- reads the text from stdin, but stdin is a terminal.");
  EXPECT_EQ(got.error().hint, "Pipe the text in: echo \"...\" | olvek append -");
}

}  // namespace
}  // namespace driver
