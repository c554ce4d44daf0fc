#include "text/visible.hpp"

#include <cstddef>

#include "rpc/utf8.hpp"

namespace text {
namespace {

constexpr std::string_view replacement = "\xef\xbf\xbd";  // U+FFFD

// The control picture of a C0 control or DEL, U+2400 plus its code (DEL's is U+2421).
std::string picture(unsigned char control) {
  const unsigned char low = control == 0x7f ? 0xa1 : static_cast<unsigned char>(0x80 + control);
  return {'\xe2', '\x90', static_cast<char>(low)};
}

// Whether the byte at `at` stays as it is: tab, line feed, a carriage return before a line feed.
bool kept_control(std::string_view text, std::size_t at) {
  const char c = text[at];
  return c == '\t' || c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

}  // namespace

std::string visible(std::string_view text) {
  // In well-formed UTF-8 each byte below 0x80 is a whole code point and a C1 control is the pair
  // C2 80..C2 9F, so one pass over the bytes sees code points, never parts of them.
  std::string lossy;
  if (!rpc::utf8_valid(text)) {
    lossy = rpc::utf8_lossy(text);
    text = lossy;
  }
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::string shown;
    std::size_t length = 1;
    if ((byte < 0x20 && !kept_control(text, at)) || byte == 0x7f) {
      shown = picture(byte);
    } else if (byte == 0xc2 && static_cast<unsigned char>(text[at + 1]) <= 0x9f) {
      shown = replacement;
      length = 2;
    } else {
      ++at;
      continue;
    }
    out.append(text.substr(done, at - done));
    out += shown;
    at += length;
    done = at;
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace text
