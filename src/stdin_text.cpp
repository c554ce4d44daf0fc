#include "stdin_text.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "util/os_error.hpp"
#include "util/size_limit.hpp"
#include "util/try.hpp"
#include "util/utf8.hpp"

namespace driver {
namespace {

rpc::Failure unreadable(const std::string& error) {
  return {"usage", "Couldn't read stdin: " + error + ".", "Pass the text as UTF-8."};
}

// What a pipe holds at most on Linux and macOS: the room one read from a pipe fills.
constexpr std::size_t ahead = 65536;

// Writes a byte into each page of [data, data + size), so that a read into it takes no fault.
// From a pipe, a read that faulted in its pages would hold up the writer, which refills the pipe
// while these are touched instead.
void touch_pages(char* data, std::size_t size) {
  constexpr std::size_t page = 4096;
  for (std::size_t at = 0; at < size; at += page) data[at] = 0;
}

// Reads descriptor `in` to its end, but no further than one byte past the longest text taken.
// Each read goes straight into the text's free room, which doubles when full, so no byte is
// copied on its way.
std::expected<std::string, rpc::Failure> read_all(int in) {
  constexpr std::size_t first = 65536;
  std::string text;
  for (;;) {
    if (text.size() == text.capacity()) {
      text.reserve(std::min(std::max(text.capacity() * 2, first), util::max_message_size + 1));
    }
    const std::size_t size = text.size();
    ssize_t n = 0;
    text.resize_and_overwrite(text.capacity(), [size, in, &n](char* data, std::size_t room) {
      // Never more than one byte past the longest text, however large the room.
      const std::size_t wanted = std::min(room, util::max_message_size + 1) - size;
      touch_pages(data + size, std::min(wanted, ahead));
      n = ::read(in, data + size, wanted);
      return n > 0 ? size + static_cast<std::size_t>(n) : size;
    });
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(unreadable(util::os_error_text(errno)));
    }
    if (text.size() > util::max_message_size) {
      return std::unexpected(rpc::Failure{"usage", "The text on stdin is larger than 256 MiB.",
                                          "Pipe in a shorter text."});
    }
  }
}

// Unicode's White_Space property.
bool is_white_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0d) || cp == 0x20 || cp == 0x85 || cp == 0xa0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200a) || cp == 0x2028 || cp == 0x2029 || cp == 0x202f ||
         cp == 0x205f || cp == 0x3000;
}

bool blank(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (!is_white_space(util::decode_utf8(text, at))) return false;
  }
  return true;
}

}  // namespace

std::expected<std::string, rpc::Failure> read_stdin_text(std::string_view command,
                                                         bool stdin_is_terminal, int in) {
  const std::string name(command);
  if (stdin_is_terminal) {
    return std::unexpected(rpc::Failure{"usage",
                                        "- reads the text from stdin, but stdin is a terminal.",
                                        "Pipe the text in: echo \"...\" | olvek " + name + " -"});
  }
  OLVEK_TRY(text, read_all(in));
  if (!util::utf8_valid(text)) {
    return std::unexpected(unreadable("stream did not contain valid UTF-8"));
  }
  if (text.ends_with("\r\n")) {
    text.resize(text.size() - 2);
  } else if (text.ends_with('\n')) {
    text.pop_back();
  }
  if (blank(text)) {
    return std::unexpected(
        rpc::Failure{"usage", "No text on stdin.", "Run: olvek " + name + " --help"});
  }
  return text;
}

}  // namespace driver
